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

// Writes the archive over the same open scratch file each time: no opening,
// and no truncating unless the size changed.
bool Rewrite(const std::string& path, const wadwriter::Bytes& bytes) {
  static int fd = -1;
  static off_t written = -1;
  if (fd < 0 && (fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600)) < 0) return false;
  const off_t size = static_cast<off_t>(bytes.size());
  if (pwrite(fd, bytes.data(), bytes.size(), 0) != size) return false;
  if (size != written && ftruncate(fd, size) != 0) return false;
  written = size;
  return true;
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

// Console lines go to the standard output too, flushed one by one: into a
// stream that keeps nothing, so that a line costs no system call.
void DiscardStandardOutput() {
  static const cookie_io_functions_t discard = {
      nullptr, [](void*, const char*, size_t size) { return static_cast<ssize_t>(size); }, nullptr, nullptr};
  if (FILE* sink = fopencookie(nullptr, "w", discard)) stdout = sink;
}

}  // namespace

// Input: 24 bytes of three names (8 each, not terminated), then the lump.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzscratch::file("colormaps.wad");
  if (!l_MainZone) {
    DiscardStandardOutput();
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
  if (!Rewrite(path, archive.bytes())) return 0;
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
