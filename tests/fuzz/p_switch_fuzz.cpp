// Damaged "ANIMATED" and "SWITCHES" lumps beside a small set of textures and
// flats: reading them must end in a clear fatal error or in tables whose
// every entry names real pictures, and stepping the animations must stay
// inside the texture table.
#include <cstdint>
#include <string>

#include "core/w_wad.h"
#include "core/z_zone.h"
#include "platform/i_system.h"
#include "play/p_specials.h"
#include "play/p_switch.h"
#include "play/p_tick.h"
#include "render/r_data.h"
#include "scratch.h"
#include "mapwriter.h"
#include "wadwriter.h"

namespace {

struct Fatal {};
void ThrowFatal(const char*) { throw Fatal{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzscratch::file("anims.wad");
  if (!l_MainZone) l_MainZone = ZP_NewZone(64u << 20);
  I_SetErrorHook(ThrowFatal);
  if (size < 2) return 0;
  // The first two bytes split the rest into the two lumps.
  size_t split = static_cast<size_t>(data[0] | (data[1] << 8));
  data += 2;
  size -= 2;
  if (split > size) split = size;

  wadwriter::Archive archive;
  archive.magic = "IWAD";
  wadwriter::addTextures(archive, {"ANIM1", "ANIM2", "ANIM3", "SW1A", "SW2A"}, 8, 8);
  archive.marker("F_START");
  for (const char* f : {"FA1", "FA2", "FA3"}) archive.add(f, wadwriter::makeFlat(5, 8));
  archive.marker("F_END");
  archive.add("ANIMATED", wadwriter::Bytes(data, data + split));
  archive.add("SWITCHES", wadwriter::Bytes(data + split, data + size));
  if (!archive.write(path)) return 0;

  W_Shutdown();
  if (W_LoadWadFile(path.c_str()) < 0) return 0;
  try {
    R_LoadTextures();
    P_InitPicAnims();
    for (PicAnim* a = anims; a < lastanim; ++a) {
      if (a->numpics < 2 || a->speed < 1) __builtin_trap();
      if (a->istexture && (a->basepic < 0 || a->picnum >= numtextures)) __builtin_trap();
    }
    P_SetupLevelFlatAnims();
    P_InitSwitchList();
    for (int i = 0; i < 2 * numswitches; ++i)
      if (switchlist[i] <= 0 || switchlist[i] >= numtextures) __builtin_trap();
    for (leveltime = 0; leveltime < 40; leveltime += 7) P_UpdateSpecials();
  } catch (const Fatal&) {
  }
  Z_FreeTags(PU_PURGELEVEL, PU_MAXPURGELEVEL);
  return 0;
}
