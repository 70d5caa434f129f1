// The whole game played through in-process: start-up as the program does it
// on a display of its own, then every level of the sample from its start
// with scripted input (walking, turning, firing, using, changing weapons),
// the intermission after each, a saved game midway, and a second round with
// four split-screen players. One tic per loop step, as fast as it runs.
// Under the sanitizers nothing may fault; every kept object pointer must
// point at a live object or one still held; zone memory must not grow from
// one visit of a level to the next.
//
// VANTOR_SOAK_TICS sets the tics per level (a short run by default).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/m_argv.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "fixtures.h"
#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "harness.h"
#include "p_arena.h"
#include "platform/i_system.h"
#include "platform/i_video.h"
#include "play/p_mobj.h"
#include "play/p_tick.h"

namespace {

// A clock that moves only when the loop rests: each rest passes the time
// it asks for, so waits end at once and every tic is run.
uint64_t clock_ms = 0;
Tic fakeTics() { return clock_ms * TICRATE / 1000; }
uint64_t fakeMilliseconds() { return clock_ms; }
void fakeRest(uint32_t ms) { clock_ms += ms ? ms : 1; }

// Input of a restless player: runs forward and back, strafes, turns, fires
// in bursts, uses what is in front and cycles through the weapons.
uint32_t turning[4];
void scriptedCommand(TicCommand* cmd, int, int screen) {
  *cmd = TicCommand{};
  const int t = static_cast<int>(gametic) + screen * 37;
  cmd->forwardmove = static_cast<int8_t>((t / 70) % 4 == 3 ? -25 : 40);
  cmd->sidemove = static_cast<int8_t>((t / 45) % 2 ? 20 : -20);
  turning[screen] += ((t / 105) % 2 ? 1u : static_cast<uint32_t>(-1)) * (400u << 16);
  cmd->angleturn = static_cast<int16_t>(turning[screen] >> 16);
  if (t % 60 < 12) cmd->buttons |= BT_ATTACK;
  if (t % 25 == 0) cmd->buttons |= BT_USE;
  if (t % 300 == 150) cmd->buttons |= BT_JUMP;
  if (t % 400 == 0) cmd->buttons |= static_cast<uint16_t>(BT_CHANGE | (((t / 400) % 9) << BT_WEAPONSHIFT));
}

void step(int tics) {
  const Tic target = fakeTics() + static_cast<Tic>(tics);
  while (fakeTics() < target) D_BrakLoopIteration();
}

void run(const std::string& line) { COM_BufAddText((line + "\n").c_str()); }

// Zone units held by anything that is not purgeable.
uint64_t heldUnits() {
  uint64_t units = 0;
  for (uint32_t i = 0; i < l_MainZone->numpartitions; ++i) {
    const ZonePartition& p = l_MainZone->partitions[i];
    if (p.used && p.tag < PU_PURGELEVEL) units += p.count;
  }
  return units;
}

// Every kept object pointer names a live object or one still held, and
// every player in game has a live body.
void checkPointers() {
  const std::string fault = arena::pointerFault();
  ASSERT_TRUE(fault.empty()) << fault;
  for (int i = 0; i < MAXPLAYERS; ++i) {
    if (!playeringame[i] || !players[i].mo) continue;
    ASSERT_FALSE(P_MobjRemoved(players[i].mo)) << "player " << i << " has no live body";
  }
}

bool HasFatalFailure() { return ::testing::Test::HasFatalFailure(); }

// Plays one level from its start, then leaves it through the intermission.
void playLevel(const std::string& map, int tics, bool save) {
  run("map " + map);
  step(5);
  ASSERT_EQ(gamestate, GS_LEVEL) << map;
  ASSERT_EQ(gamemap, std::atoi(map.c_str() + 3)) << map;
  for (int done = 0; done < tics; done += 250) {
    step(250);
    checkPointers();
    if (HasFatalFailure()) return;
    if (save && done == tics / 2 / 250 * 250) run("save 0 \"soak midway\"");
  }
  run("exitlevel");
  // The intermission, hurried along by the fire and use presses.
  bool left = false;
  for (int i = 0; i < 420; ++i) {
    step(1);
    left |= gamestate != GS_LEVEL;
  }
  EXPECT_TRUE(left) << "the level did not end";
}

// Starts the game and plays it through; fatal errors arrive as exceptions.
void playThrough(int tics) {
  ASSERT_TRUE(I_StartupPlatform());
  D_BrakMain();
  d_loop.tics = fakeTics;
  d_loop.milliseconds = fakeMilliseconds;
  d_loop.rest = fakeRest;
  d_loop.buildcmd = scriptedCommand;

  std::vector<std::string> maps;
  for (int m = 1; m <= 9; ++m) {
    const std::string name = "E1M" + std::to_string(m);
    if (W_CheckNumForName(name.c_str()) >= 0) maps.push_back(name);
  }
  ASSERT_FALSE(maps.empty());

  uint64_t firstvisit = 0;
  for (size_t i = 0; i < maps.size(); ++i) {
    SCOPED_TRACE(maps[i]);
    playLevel(maps[i], tics, i == 0);
    if (HasFatalFailure()) return;
  }
  // The first level again: what it holds now is what it held the first time.
  run("map " + maps[0]);
  step(5);
  firstvisit = heldUnits();
  playLevel(maps[0], 250, false);
  run("map " + maps[0]);
  step(5);
  EXPECT_LE(heldUnits(), firstvisit + 64) << "zone memory grows from one visit of a level to the next";

  run("splitscreen 3");
  for (const std::string& map : maps) {
    SCOPED_TRACE(map + " split four ways");
    playLevel(map, tics / 2, false);
    if (HasFatalFailure()) return;
  }
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(playeringame[consoleplayer[i]]) << "screen " << i;
}

}  // namespace

TEST(GameSoak, EveryLevelAloneThenWithFourSplitScreenPlayers) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  harness::PrivateDisplay display;
  ASSERT_FALSE(display.name.empty()) << "no virtual display could be started";
  harness::TempDir dir;
  harness::Environment environment;
  environment.set("DISPLAY", display.name);
  environment.set("HOME", dir.path);
  environment.set("BRAKWADDIR", "");
  environment.set("BRAKWADPATH", "");
  ASSERT_EQ(chdir(dir.path.c_str()), 0);

  const char* env = std::getenv("VANTOR_SOAK_TICS");
  const int tics = env ? std::max(250, std::atoi(env)) : 1500;
  const std::string base = harness::buildDir() + "/vantorsample.wad";
  const std::string resource = harness::buildDir() + "/vantor.wad";
  std::vector<std::string> args = {"vantor", "-iwad", base, "-vantorwad", resource, "-nosound", "-nomusic",
                                   "-nocd", "-width", "320", "-height", "200"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  myargc = static_cast<int>(args.size());
  myargv = argv.data();

  harness::FatalTrap trap;
  try {
    playThrough(tics);
  } catch (const harness::FatalError& e) {
    ADD_FAILURE() << "fatal error: " << e.what();
  }
  // The library goes before the display it is connected to.
  I_ShutdownGraphics();
  I_SystemPostExit();
}
