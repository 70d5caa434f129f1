// The whole program in-process for play-through tests: start-up as the
// program does it on a display of its own, a clock that moves only when the
// main loop rests (so every tic runs, as fast as the machine goes), key
// presses through the real event queue, console lines, and the checks that
// hold after any tic: kept object pointers valid, zone memory held.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/m_argv.h"
#include "core/z_zone.h"
#include "fixtures.h"
#include "game/d_clisrv.h"
#include "game/d_event.h"
#include "game/d_main.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "harness.h"
#include "p_arena.h"
#include "platform/i_system.h"
#include "platform/i_video.h"
#include "play/p_map.h"
#include "play/p_maputl.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "render/r_defs.h"
#include "render/r_point.h"

namespace ingame {

// Each rest passes the time it asks for: waits end at once, at the first
// millisecond of the tic waited for.
inline uint64_t clock_ms = 0;
inline Tic fakeTics() { return clock_ms * TICRATE / 1000; }
inline uint64_t fakeMilliseconds() { return clock_ms; }
inline void fakeRest(Tic until) {
  const uint64_t due = (until * 1000 + TICRATE - 1) / TICRATE;
  clock_ms = due > clock_ms ? due : clock_ms + 1;
}

// Runs the main loop for `tics` tics of the clock.
inline void step(int tics) {
  const Tic target = fakeTics() + static_cast<Tic>(tics);
  while (fakeTics() < target) D_BrakLoopIteration();
}

inline void run(const std::string& line) { COM_BufAddText((line + "\n").c_str()); }

// A key pressed for `held` tics and let go, as the platform posts it.
inline void press(int key, int held = 2) {
  InputEvent e{ev_keydown, key, 0, 0, key < 128 ? key : 0};
  D_PostEvent(&e);
  step(held);
  e.type = ev_keyup;
  e.character = 0;
  D_PostEvent(&e);
  step(1);
}

// Zone units held by anything that is not purgeable.
inline uint64_t heldUnits() {
  uint64_t units = 0;
  for (const ZonePartition* p = ZP_FirstPartition(l_MainZone); p; p = ZP_NextPartition(l_MainZone, p))
    if (p->used && p->tag < PU_PURGELEVEL) units += p->count;
  return units;
}

// Every kept object pointer names a live object or one still held, and
// every player in game has a live body.
inline void checkPointers() {
  const std::string fault = arena::pointerFault();
  ASSERT_TRUE(fault.empty()) << fault;
  for (int i = 0; i < MAXPLAYERS; ++i) {
    if (!playeringame[i] || !players[i].mo) continue;
    ASSERT_FALSE(P_MobjRemoved(players[i].mo)) << "player " << i << " has no live body";
  }
}

// ---- The levels' own exits

// Line types that end the level: switched, walked over and shot, normal
// and secret.
inline bool exitSpecial(int special, bool secret) {
  return secret ? special == 51 || special == 124 || special == 198 : special == 11 || special == 52 || special == 197;
}
inline bool walkedExit(int special) { return special == 52 || special == 124; }

inline std::vector<Line*> exitLines(bool secret) {
  std::vector<Line*> out;
  for (int i = 0; i < numlines; ++i)
    if (exitSpecial(lines[i].special, secret)) out.push_back(&lines[i]);
  return out;
}

// Puts `mo` in front of the middle of `line` (on its front side, where a
// switch faces), facing it, close enough to use it or to walk over it.
inline bool standBefore(MapObject* mo, const Line* line) {
  const double dx = line->dx / 65536.0, dy = line->dy / 65536.0;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!mo || length <= 0) return false;
  const double mx = line->v1->x / 65536.0 + dx / 2, my = line->v1->y / 65536.0 + dy / 2;
  for (const double away : {24.0, 32.0, 40.0, 48.0}) {
    const Fixed x = static_cast<Fixed>((mx + dy / length * away) * 65536.0);
    const Fixed y = static_cast<Fixed>((my - dx / length * away) * 65536.0);
    if (P_PointOnLineSide(x, y, line) != 0 || !P_TeleportMove(mo, x, y)) continue;
    mo->momx = mo->momy = mo->momz = 0;
    mo->angle = R_PointToAngle2(x, y, static_cast<Fixed>(mx * 65536.0), static_cast<Fixed>(my * 65536.0));
    if (mo->player) {
      mo->player->viewz = mo->z + mo->player->viewheight;
      // Commands carry the view angle of their screen.
      for (int screen = 0; screen < 4; ++screen)
        if (&players[consoleplayer[screen]] == mo->player) localangle[screen] = mo->angle;
    }
    return true;
  }
  return false;
}

// The program's surroundings for one test: a private display, a scratch
// home and working directory, no archive search paths, and a command line
// on the sample game and the resource archive (plus `extra`). start() runs
// the program's start-up with the clock above in the loop; the destructor
// shuts the library down before the display goes.
struct Session {
  harness::PrivateDisplay display;
  harness::TempDir dir;
  harness::Environment environment;
  std::vector<std::string> args;
  std::vector<char*> argv;
  std::string cwd = std::filesystem::current_path().string();
  bool started = false;

  explicit Session(const std::vector<std::string>& extra) {
    environment.set("DISPLAY", display.name);
    environment.set("HOME", dir.path);
    environment.set("BRAKWADDIR", "");
    environment.set("BRAKWADPATH", "");
    args = {"vantor", "-iwad", harness::buildDir() + "/vantorsample.wad", "-vantorwad",
            harness::buildDir() + "/vantor.wad", "-nosound", "-nocd", "-width", "320", "-height", "200"};
    args.insert(args.end(), extra.begin(), extra.end());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
  }
  ~Session() {
    if (started) {
      // The library goes before the display it is connected to.
      I_ShutdownGraphics();
      I_SystemPostExit();
    }
    myargc = 0;
    myargv = nullptr;
    if (chdir(cwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << cwd;
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Fatal errors are to be caught as harness::FatalError meanwhile.
  void start(void (*buildcmd)(TicCommand*, int, int) = nullptr) {
    ASSERT_FALSE(display.name.empty()) << "no virtual display could be started";
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    myargc = static_cast<int>(args.size());
    myargv = argv.data();
    clock_ms = 0;
    ASSERT_TRUE(I_StartupPlatform());
    started = true;
    D_BrakMain();
    d_loop.tics = fakeTics;
    d_loop.milliseconds = fakeMilliseconds;
    d_loop.rest = fakeRest;
    if (buildcmd) d_loop.buildcmd = buildcmd;
  }
};

}  // namespace ingame
