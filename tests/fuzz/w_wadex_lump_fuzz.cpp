// Single-lump files and patch files of any content and name through both
// archive layers. The extended layer must give one entry named after the
// file holding exactly its bytes; the classic layer must hand a patch file
// on, and read any other file as an archive or refuse it. Nothing may be
// left in the zone afterwards.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/i_system.h"
#include "core/w_wad.h"
#include "core/w_wadex.h"
#include "core/z_zone.h"
#include "scratch.h"

namespace {

void Trap(const char* message) {
  fprintf(stderr, "unexpected fatal error: %s\n", message);
  abort();
}

std::string dir;

// File names the first byte chooses from, with the entry name each gives.
struct Name {
  const char* file;
  const char* entry;
};
const Name c_Names[] = {
    {"ENBRAK.lmp", "ENBRAK"},   {"patch.deh", "DEHACKED"},  {"MixedCase.DEH", "DEHACKED"},
    {"noextension", "NOEXTENSION"}, {".lmp", ""},           {"two.dots.lmp", "TWO.DOTS"},
    {"longer than eight.txt", "LONGER THAN EIGHT"},         {"x.dehx", "DEHACKED"},
};
constexpr size_t NUM_NAMES = sizeof c_Names / sizeof c_Names[0];


bool Init() {
  for (const Name& n : c_Names) fuzzscratch::file(n.file);
  dir = fuzzscratch::dir();
  l_MainZone = ZP_NewZone(64u << 20);
  WX_Init();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Init();
  (void)ready;
  if (size == 0) return 0;
  I_SetErrorHook(Trap);
  const Name& name = c_Names[data[0] % NUM_NAMES];
  const std::string path = dir + "/" + name.file;
  data++;
  size--;
  if (!fuzzscratch::write(path, data, size)) return 0;

  WXWad* wad = WX_LoadWAD(path.c_str());
  if (!wad || wad->numentries != 1) abort();
  WXEntry* entry = WX_GetNumEntry(wad, 0);
  if (std::strcmp(entry->name, name.entry) != 0 || entry->size != size) abort();
  if (WX_GetNumEntry(wad, -2) != entry + 1 || WX_RoveEntry(entry, 1) != entry + 1 || WX_RoveEntry(entry, 2))
    abort();
  const auto* bytes = static_cast<const uint8_t*>(WX_CacheEntry(entry));
  if (!bytes || (size && std::memcmp(bytes, data, size) != 0)) abort();
  WX_UseEntry(entry, 0);
  const bool patch = wad->format == WXF_DEH;
  WX_UnLoadWAD(wad);

  // The classic layer also loads the file into the extended layer's stack.
  const int result = W_LoadWadFile(path.c_str());
  if (patch != (result == WADRESULT_REROUTED)) abort();
  if (result >= 0) {
    for (int lump = 0; lump < W_GetWadForNum(0)->numlumps; lump++)
      if (W_LumpLength(lump) > 0 && !W_CacheLumpNum(lump, PU_CACHE)) abort();
  }
  W_Shutdown();
  while (l_FirstWAD) WX_UnLoadWAD(l_FirstWAD);
  if (l_FirstVWAD) abort();
  if (l_MainZone->freeunits != l_MainZone->totalunits) abort();  // something leaked
  return 0;
}
