// End-text lumps of any size and content, read as the shutdown reads them
// (a single-lump file through the extended layer, cut or padded to one
// screen) and written for any terminal width, with and without colours.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/i_system.h"
#include "platform/i_util.h"
#include "core/w_wadex.h"
#include "core/z_zone.h"
#include "scratch.h"

namespace {

void Trap(const char* message) {
  fprintf(stderr, "unexpected fatal error: %s\n", message);
  abort();
}

std::string path;
FILE* sink = nullptr;

bool Init() {
  path = fuzzscratch::file("ENBRAK.lmp");
  sink = fopen("/dev/null", "w");
  if (!sink) abort();
  l_MainZone = ZP_NewZone(16u << 20);
  WX_Init();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Init();
  (void)ready;
  if (size < 3) return 0;
  I_SetErrorHook(Trap);
  // Two bytes of terminal width (the top of the range stands for "no
  // terminal") and one of colour choice, then the lump.
  unsigned columns = static_cast<unsigned>(data[0]) | static_cast<unsigned>(data[1]) << 8;
  if (columns >= 0xff00) columns = 0x7fffffff;
  const bool ansi = data[2] & 1;
  data += 3;
  size -= 3;
  if (!fuzzscratch::write(path, data, size)) abort();

  WXWad* wad = WX_LoadWAD(path.c_str());
  if (!wad) abort();
  WX_VirtualPushPop(wad, 0, 1);
  WXEntry* entry = WX_EntryForName(nullptr, "ENBRAK", 0);
  if (!entry) abort();
  if (const auto* bytes = static_cast<const uint8_t*>(WX_CacheEntry(entry))) {
    uint8_t screen[ENDTEXT_SIZE] = {};
    const uint32_t length = WX_GetEntrySize(entry);
    std::memcpy(screen, bytes, length < ENDTEXT_SIZE ? length : ENDTEXT_SIZE);
    WX_UseEntry(entry, 0);
    I_WriteEndTxt(sink, screen, columns, ansi);
  }
  WX_UnLoadWAD(wad);
  if (l_FirstWAD || l_FirstVWAD) abort();
  if (l_MainZone->freeunits != l_MainZone->totalunits) abort();
  return 0;
}
