// The whole game played through in-process: start-up as the program does it
// on a display of its own, then the sample episode from its first level to
// its ending the way the game leads (the secret exit of E1M3 takes in
// E1M9), every level from its start with scripted input (walking, turning,
// firing, using, changing weapons) and music playing, the intermission
// after each level and the finale after the last, a saved game written
// midway; then the same with four split-screen players. A level's exits are
// shut while it is played and opened to leave it: the first player is put
// before one and goes through. One tic per loop step, as fast as it runs.
// Under the sanitizers nothing may fault; every kept object pointer must
// point at a live object or one still held; zone memory must not grow from
// one visit of a level to the next.
//
// VANTOR_SOAK_TICS sets the tics per level (a short run by default). Each
// test starts the program, so each runs in a process of its own (as ctest
// runs them).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/s_sound.h"
#include "core/w_wad.h"
#include "front/f_finale.h"
#include "ingame.h"
#include "platform/i_music.h"
#include "play/p_tick.h"
#include "savefile.h"

using namespace ingame;

namespace {

// Input of a restless player: runs forward and back, strafes, turns, fires
// in bursts, uses what is in front and cycles through the weapons.
// While `leaving`, every player walks straight on, pressing use: the one
// put before the level's exit leaves by it.
uint32_t turning[4];
bool leaving = false;
void scriptedCommand(TicCommand* cmd, int, int screen) {
  *cmd = TicCommand{};
  const int t = static_cast<int>(gametic) + screen * 37;
  const Player& p = players[consoleplayer[screen]];
  if (leaving && p.mo) {
    cmd->forwardmove = 25;
    cmd->angleturn = static_cast<int16_t>(p.mo->angle >> 16);
    if (t % 2) cmd->buttons |= BT_USE;
    return;
  }
  cmd->forwardmove = static_cast<int8_t>((t / 70) % 4 == 3 ? -25 : 40);
  cmd->sidemove = static_cast<int8_t>((t / 45) % 2 ? 20 : -20);
  turning[screen] += ((t / 105) % 2 ? 1u : static_cast<uint32_t>(-1)) * (400u << 16);
  cmd->angleturn = static_cast<int16_t>(turning[screen] >> 16);
  if (t % 60 < 12) cmd->buttons |= BT_ATTACK;
  if (t % 25 == 0) cmd->buttons |= BT_USE;
  if (t % 300 == 150) cmd->buttons |= BT_JUMP;
  if (t % 400 == 0) cmd->buttons |= static_cast<uint16_t>(BT_CHANGE | (((t / 400) % 9) << BT_WEAPONSHIFT));
}

bool HasFatalFailure() { return ::testing::Test::HasFatalFailure(); }

// The episode in the order the game leads through it when E1M3 is left by
// its secret exit.
const std::vector<int> kOrder = {1, 2, 3, 9, 4, 5, 6, 7, 8};

// The saved game written midway: a file of the saved-game format whose
// chunks are all there and whole, of the level being played, with every
// object reference of the player records naming an object record.
void checkSavedGame(const std::string& dir, int map) {
  std::vector<std::string> saves;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.path().extension() == ".vsv") saves.push_back(e.path().string());
  ASSERT_EQ(saves.size(), 1u) << "one saved game written";
  std::ifstream in(saves[0], std::ios::binary);
  const std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(f.size(), savefile::HEADER);
  EXPECT_EQ(savefile::text(f, 108, 32), "soak midway");
  std::string error;
  const std::vector<savefile::Chunk> cs = savefile::chunks(f, error);
  ASSERT_EQ(error, "");
  std::vector<std::string> tags;
  for (const savefile::Chunk& c : cs) tags.push_back(c.tag);
  ASSERT_EQ(tags, (std::vector<std::string>{"gWAD", "cVAR", "gLVL", "pLCL", "mOBJ"}));
  EXPECT_EQ(savefile::text(f, savefile::find(cs, "gLVL")->body + 8, 8), "E1M" + std::to_string(map));
  const savefile::Chunk* mobj = savefile::find(cs, "mOBJ");
  ASSERT_EQ(mobj->length % savefile::OBJECTRECORD, 0u);
  std::set<int64_t> ids;
  for (size_t at : savefile::objects(*mobj)) ids.insert(savefile::i64(f, at));
  EXPECT_GT(ids.size(), 10u) << "the level's things";
  const size_t p0 = savefile::find(cs, "pLCL")->body + 2;
  const int64_t body = savefile::i64(f, p0);
  EXPECT_TRUE(ids.count(body)) << "the player's body is among the objects";
}

// Music is playing: the library's synthesiser started, and the song of
// `lump` plays (the sample has a song for every level, the title, the
// intermission and the story).
void checkMusic(const char* lump) {
  EXPECT_TRUE(l_MusicOK);
  EXPECT_NE(l_AllegroDriver.data, nullptr) << "the library's MIDI driver did not start";
  EXPECT_GE(W_CheckNumForName(lump), 0) << "the sample has no " << lump;
  EXPECT_NE(l_CurrentSong, 0) << lump << " is not playing";
}

// Leaves the finale text for the end picture with a few key presses.
void finishFinale() {
  for (int i = 0; i < 40 && !(gamestate == GS_FINALE && finalestage == 1); ++i) {
    press(' ');
    step(60);
  }
  EXPECT_EQ(gamestate, GS_FINALE);
  EXPECT_EQ(finalestage, 1) << "the end picture";
}

// Steps through the intermission (the scripted fire and use presses hurry
// it) until the next level runs or the finale starts.
bool throughIntermission(int next) {
  for (int i = 0; i < 3000; ++i) {
    step(1);
    if (gamestate == GS_INTERMISSION && i == 10) checkMusic("D_INTER");
    if (gamestate == GS_FINALE) return next == 0;
    if (gamestate == GS_LEVEL && gamemap == next) return true;
  }
  return false;
}

// Keeps a level's exits shut while the soak plays it (the restless player
// finds them in the short levels), sets them up again when the level
// restarts after a death, and opens them for the way out.
struct ShutExits {
  std::vector<std::pair<Line*, int16_t>> held;
  const Line* level = nullptr;
  Tic started = 0;
  // Call after every tic.
  void keep() {
    if (gamestate != GS_LEVEL) return;
    if (lines == level && leveltime >= started) {
      started = leveltime;
      return;
    }
    level = lines;
    started = leveltime;
    held.clear();
    for (int i = 0; i < numlines; ++i)
      if (exitSpecial(lines[i].special, false) || exitSpecial(lines[i].special, true)) {
        held.emplace_back(&lines[i], lines[i].special);
        lines[i].special = 0;
      }
  }
  void open() {
    if (lines == level)
      for (auto& [line, special] : held) line->special = special;
    held.clear();
    level = nullptr;
  }
};

// Leaves the level by its own exit (the secret one when asked): the first
// player, alive again if need be, is put before an exit switch or line and
// walks on, pressing use.
void leaveByTheExit(ShutExits& exits, bool secret) {
  Player& p = players[consoleplayer[0]];
  for (int i = 0; i < 350 && p.playerstate != PST_LIVE; ++i) {
    step(1);
    exits.keep();
  }
  ASSERT_EQ(p.playerstate, PST_LIVE) << "the player did not come back to life";
  exits.open();
  const std::vector<Line*> ways = exitLines(secret);
  ASSERT_FALSE(ways.empty()) << "the level has no exit";
  bool placed = false;
  for (Line* line : ways) placed = placed || standBefore(p.mo, line);
  ASSERT_TRUE(placed) << "no room before the exit";
  leaving = true;
  for (int i = 0; i < 70 && gamestate == GS_LEVEL; ++i) step(1);
  leaving = false;
  ASSERT_NE(gamestate, GS_LEVEL) << "the exit did not end the level";
}

// Zone units held at the start of each level.
using Held = std::map<int, uint64_t>;

Held revisitEveryLevel() {
  Held held;
  for (int map : kOrder) {
    run("map E1M" + std::to_string(map));
    step(5);
    EXPECT_EQ(gamestate, GS_LEVEL);
    EXPECT_EQ(gamemap, map);
    held[map] = heldUnits();
    checkPointers();
  }
  return held;
}

// Plays the episode from E1M1 to its end picture.
void playTheEpisode(int tics, const std::string& savedir) {
  run("map E1M1");
  step(5);
  for (size_t i = 0; i < kOrder.size(); ++i) {
    const int map = kOrder[i];
    SCOPED_TRACE("E1M" + std::to_string(map));
    ASSERT_EQ(gamestate, GS_LEVEL);
    ASSERT_EQ(gamemap, map);
    ASSERT_LT(static_cast<int64_t>(leveltime), 40) << "the level starts from its beginning";
    checkMusic(("D_E1M" + std::to_string(map)).c_str());
    ShutExits exits;
    exits.keep();
    for (int done = 0; done < tics; done += 250) {
      for (int t = 0; t < 250; ++t) {
        step(1);
        exits.keep();
      }
      ASSERT_EQ(gamestate, GS_LEVEL);
      ASSERT_EQ(gamemap, map);
      checkPointers();
      if (HasFatalFailure()) return;
      if (!savedir.empty() && i == 0 && done == tics / 2 / 250 * 250) {
        run("save 0 \"soak midway\"");
        step(2);
        checkSavedGame(savedir, map);
      }
    }
    leaveByTheExit(exits, map == 3);
    if (HasFatalFailure()) return;
    const int next = i + 1 < kOrder.size() ? kOrder[i + 1] : 0;
    ASSERT_TRUE(throughIntermission(next)) << "the level did not lead on to the next: game state " << gamestate
                                           << ", E1M" << int{gamemap} << ", tic " << leveltime;
  }
  finishFinale();
}

double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

int soakTics() {
  const char* env = std::getenv("VANTOR_SOAK_TICS");
  return env ? std::max(250, std::atoi(env)) : 1500;
}

// Each test runs the program's start-up once in its process.
bool startedBefore() {
  static bool started = false;
  const bool before = started;
  started = true;
  return before;
}

void playThrough(int screens) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (startedBefore()) GTEST_SKIP() << "the program starts once a process: run each test alone (as ctest does)";
  Session session({});
  harness::FatalTrap trap;
  const auto began = std::chrono::steady_clock::now();
  const int tics = soakTics();
  try {
    session.start(scriptedCommand);
    if (HasFatalFailure()) return;
    for (int map : kOrder) ASSERT_GE(W_CheckNumForName(("E1M" + std::to_string(map)).c_str()), 0);
    if (screens > 1) run("splitscreen " + std::to_string(screens - 1));
    playTheEpisode(tics, screens == 1 ? session.dir.path : "");
    if (HasFatalFailure()) return;
    for (int i = 0; i < screens; ++i) EXPECT_TRUE(playeringame[consoleplayer[i]]) << "screen " << i;

    // Every level again, twice, with play between: what each holds at its
    // start the second time is what it held the first time.
    const Held first = revisitEveryLevel();
    step(500);
    const Held second = revisitEveryLevel();
    for (int map : kOrder)
      EXPECT_LE(second.at(map), first.at(map) + 64)
          << "zone memory grows from one visit of E1M" << map << " to the next";
  } catch (const harness::FatalError& e) {
    ADD_FAILURE() << "fatal error: " << e.what();
  }
  std::printf("soak: %d screen(s), %d tics a level, %zu levels, %.1f s\n", screens, tics, kOrder.size(),
              secondsSince(began));
}

}  // namespace

TEST(GameSoak, TheEpisodeFromItsFirstLevelToItsEnding) { playThrough(1); }

TEST(GameSoak, TheEpisodeWithFourSplitScreenPlayers) { playThrough(4); }
