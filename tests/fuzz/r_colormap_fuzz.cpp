// Colormaps from a level: three side texture names of a colormap line and
// a colormap lump come from the input. Building must give a map whose 34
// light tables can be read, refuse the lump with a message, or end in a
// clear fatal error.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "platform/i_system.h"
#include "render/r_colormap.h"
#include "render/r_data.h"
#include "scratch.h"
#include "wadwriter.h"

namespace {

struct Fatal {};
void ThrowFatal(const char*) { throw Fatal{}; }

void Read(int n) {
  if (n < 0) return;
  if (n >= num_extra_colormaps) std::abort();
  // Copied whole: the address sanitizer checks every byte of both sides.
  // The copy is kept as if read, or the compiler would leave it out.
  static uint8_t copy[EXTRACOLORMAPTABLES * 256];
  std::memcpy(copy, extra_colormaps[n].colormap, sizeof copy);
  asm volatile("" : : "r"(copy) : "memory");
  (void)R_ColormapNameForNum(n);
}

// The game builds colormaps with its palette loaded: a full palette lump of
// our own colours is read once, through the game's loader.
bool LoadPalette() {
  const std::string path = fuzzscratch::file("colormap-palette.wad");
  wadwriter::Archive archive;
  archive.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::makeBasePalette()));
  if (!archive.write(path) || W_LoadWadFile(path.c_str()) < 0) std::abort();
  V_SetPaletteLump("PLAYPAL");
  if (!pLocalPalette) std::abort();
  return true;
}

}  // namespace

// Input: 24 bytes of three names (8 each, not terminated), then the lump.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzscratch::file("colormaps.wad");
  if (!l_MainZone) {
    fuzzscratch::discardStandardOutput();
    l_MainZone = ZP_NewZone(64u << 20);
  }
  static const bool palette = LoadPalette();
  (void)palette;
  I_SetErrorHook(ThrowFatal);
  if (size < 24) return 0;
  char names[3][8];
  std::memcpy(names, data, 24);
  wadwriter::Archive archive;
  archive.marker("C_START");
  archive.add("FUZZMAP", wadwriter::Bytes(data + 24, data + size));
  archive.marker("C_END");
  static fuzzscratch::RewrittenFile file;
  const wadwriter::Bytes bytes = archive.bytes();
  if (!file.put(path, bytes.data(), bytes.size())) return 0;
  W_Shutdown();
  if (W_LoadWadFile(path.c_str()) < 0) return 0;
  try {
    // No marker ranges are recorded: the lump is found by name, as one of
    // an archive without them.
    R_ClearColormaps();
    Read(R_ColormapNumForName("FUZZMAP"));
    // Names as a level gives them: at most eight characters.
    const int a = R_CreateColormap(names[0], names[1], names[2]);
    Read(a);
    if (R_CreateColormap(names[0], names[1], names[2]) != a) std::abort();
  } catch (const Fatal&) {
  }
  Z_FreeTags(PU_LEVEL, PU_LEVEL);
  return 0;
}
