// Level information and level scripts from a map's marker lump: the input
// is the marker's text. The level is set up, its scripts preprocessed and
// run with a statement budget, children started and waits resumed. A
// malformed text may end in a fatal error, never in a crash or a hang. The
// budget is lowered to 5,000 statements a run: a runaway input ends the
// same way after a fiftieth of the work (the script tests end one at the
// game's own budget).
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "core/command.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "mapwriter.h"
#include "platform/i_system.h"
#include "play/p_setup.h"
#include "script/t_parse.h"
#include "script/t_script.h"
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
  a.add("INC", "int inc = 1; wait(1);");
  return a;
}

wadwriter::Map room() {
  wadwriter::Map m;
  const int s = m.addSector({0, 128, "FLOOR", "CEIL", 160, 0, 3});
  m.addRect(s, 0, 0, 256, 256);
  m.addThing(64, 64, 2035);
  m.addThing(192, 192, 2014);
  return m;
}

// The room's lumps, built once: only the marker's text changes.
const wadwriter::MapLumps& roomLumps() {
  static const wadwriter::MapLumps lumps = wadwriter::buildMapLumps(room());
  return lumps;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);
  I_SetErrorHook(throwFatal);
  Z_Init();
  gamemode = 2;
  COM_Init();
  T_Init();
  T_AddCommands();
  statement_budget = 5000;
  archivePath = fuzzscratch::file("level.wad");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const wadwriter::Archive base = resources();
  wadwriter::Archive a = base;
  wadwriter::addMapLumps(a, "MAP01", roomLumps(), std::string_view(reinterpret_cast<const char*>(data), size));
  if (!a.write(archivePath)) return 0;
  W_Shutdown();
  COM_TestReset();
  try {
    if (P_SetupLevel(1, 1, 0, archivePath.c_str())) {
      for (int n = 0; n < 4; n++) T_RunScript(n);
      for (int tic = 0; tic < 40; tic++) T_DelayedScripts();
    }
  } catch (const Fatal&) {
  }
  COM_TestReset();
  return 0;
}
