// Level set-up over a whole map: the input holds the ten map lumps (THINGS
// to BLOCKMAP), each as a little-endian 32-bit length and its bytes. A
// malformed map may end in a fatal error, never in a crash or a hang.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "game/d_main.h"
#include "platform/i_system.h"
#include "mapwriter.h"
#include "play/p_setup.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "scratch.h"

namespace {

struct Fatal {};

[[noreturn]] void throwFatal(const char*) { throw Fatal{}; }

std::string archivePath;

wadwriter::Archive resources() {
  wadwriter::Archive a;
  wadwriter::addTextures(a, {"WALL", "SKY1"}, 8, 8);
  a.marker("F_START");
  for (const char* f : {"FLOOR", "CEIL", "F_SKY1"}) a.add(f, wadwriter::makeFlat(4, 8));
  a.marker("F_END");
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  I_SetErrorHook(throwFatal);
  Z_Init();
  gamemode = 2;
  archivePath = fuzzscratch::file("level.wad");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wadwriter::MapLumps l;
  wadwriter::unpackMapLumps(data, size, l);
  wadwriter::Archive a = resources();
  wadwriter::addMapLumps(a, "MAP01", l);
  if (!a.write(archivePath)) return 0;
  W_Shutdown();
  try {
    P_SetupLevel(1, 1, 0, archivePath.c_str());
  } catch (const Fatal&) {
  }
  return 0;
}
