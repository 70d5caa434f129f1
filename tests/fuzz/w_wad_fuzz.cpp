// Damaged archives through the classic layer: the input is the whole file.
// Loading must refuse it or give a directory whose every lump can be looked
// up, read and cached; nothing may be left in the zone afterwards.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzscratch::file("given.wad");
  static const std::string again = fuzzscratch::file("again.wad");
  if (!l_MainZone) {
    l_MainZone = ZP_NewZone(64u << 20);
    WX_Init();
  }
  I_SetErrorHook(Trap);
  if (!fuzzscratch::write(path, data, size) || !fuzzscratch::write(again, data, size)) return 0;

  const int result = W_LoadWadFile(path.c_str());
  if (result >= 0) {
    WadFile* wad = W_GetWadForNum(0);
    for (int lump = 0; lump < wad->numlumps; lump++) {
      const LumpInfo* info = W_GetEntry(lump);
      char name[9] = {};
      for (int i = 0; i < 8 && info->name[i]; i++) name[i] = info->name[i];
      const int found = W_CheckNumForName(name);
      const int first = W_CheckNumForNameFirst(name);
      if (found < first || W_CheckNumForNamePwadPtr(name, wad, lump) < lump) abort();
      if (W_GetNumForEntry(info) != lump) abort();
      const int length = W_LumpLength(lump);
      const auto* bytes = static_cast<const uint8_t*>(W_CacheLumpNum(lump, PU_CACHE));
      if ((length > 0) != (bytes != nullptr)) abort();
      uint8_t header[8];
      if (length >= 8 && !W_ReadLumpHeader(lump, header, sizeof header)) abort();
      // Asking for more than the lump holds never reads the next lump.
      if (length < 8 && W_ReadLumpHeader(lump, header, static_cast<size_t>(length) + 1)) abort();
      if (!W_CacheRawAsPic(lump, 1, 1, PU_CACHE)) abort();
      if (W_CacheAsConvertableType(lump, PU_STATIC, 1) != (length > 0 ? W_CacheLumpNum(lump, PU_CACHE) : nullptr))
        abort();
    }
    // A second copy: the newest archive answers for every name it holds,
    // the oldest for the first lookup.
    if (W_LoadWadFile(again.c_str()) != 1) abort();
    for (int lump = 0; lump < wad->numlumps; lump++) {
      char name[9] = {};
      for (int i = 0; i < 8 && wad->lumps[lump].name[i]; i++) name[i] = wad->lumps[lump].name[i];
      if (W_CheckNumForName(name) < wad->numlumps || W_CheckNumForNameFirst(name) >= wad->numlumps) abort();
      if (W_CheckNumForNamePwad(name, 1, 0) != W_CheckNumForNamePwadPtr(name, wad, 0) + wad->numlumps) abort();
    }
  }
  W_Shutdown();
  while (l_FirstWAD) WX_UnLoadWAD(l_FirstWAD);
  if (l_MainZone->freeunits != l_MainZone->totalunits) abort();  // something leaked
  return 0;
}
