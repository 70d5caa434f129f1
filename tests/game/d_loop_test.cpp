// The tic scheduler and the main loop driven by a hand-moved clock, with
// recording tickers, drawers and tic-command builders; the game event ring
// and the responder chain with recording responders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glib.h>

#include "core/command.h"
#include "core/console.h"
#include "game/d_clisrv.h"
#include "game/d_event.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "harness.h"
#include "front/m_menu.h"
#include "front/m_menufn.h"
#include "render/r_main.h"

namespace {

// ---- A clock the test moves, and recorders ---------------------------------

Tic fake_tics = 0;
int rests = 0;
Tic last_rest = 0;
int ticks_run = 0;
int frames = 0;
int buffer_runs = 0;
std::vector<std::pair<int, int>> built;  // (screen, slot) per command made
void (*on_buffer)() = nullptr;

Tic fakeTics() { return fake_tics; }
uint64_t fakeMilliseconds() { return fake_tics * 1000 / 35; }
void fakeRest(Tic until) {
  rests++;
  last_rest = until;
}
void countTicker() { ticks_run++; }
void countFrame() { frames++; }
void countBuffer() {
  buffer_runs++;
  if (on_buffer) on_buffer();
}
void recordCommand(TicCommand* cmd, int, int screen) {
  // The slot is found back from the ring position the scheduler handed out.
  const int slot = static_cast<int>(cmd - &netcmds[maketic % BACKUPTICS][0]);
  built.emplace_back(screen, slot);
}

struct Scheduler : testing::Test {
  LoopHooks saved = d_loop;
  void SetUp() override {
    d_loop = {fakeTics, fakeMilliseconds, fakeRest, countTicker, countFrame, recordCommand, countBuffer};
    D_ResetTics();
    fake_tics = 1000;
    rests = ticks_run = frames = buffer_runs = 0;
    built.clear();
    on_buffer = nullptr;
    for (auto& p : playeringame) p = 0;
    playeringame[0] = 1;
    for (int i = 0; i < 4; i++) consoleplayer[i] = i;
    cv_splitscreen.value = 0;
    dedicated = 0;
    singletics = 0;
    advancedemo = 0;
    gamestate = GS_NULL;
    d_looptime = fake_tics;
    d_nextidledraw = UINT64_MAX;
    NetUpdate();  // the first reading becomes the base
  }
  void TearDown() override {
    d_loop = saved;
    dedicated = 0;
  }
};

TEST_F(Scheduler, NoClockStepMakesNoTicAndRunsNoCommandBuffer) {
  TryRunTics(0);
  TryRunTics(0);
  EXPECT_EQ(buffer_runs, 0);
  EXPECT_EQ(ticks_run, 0);
  EXPECT_EQ(maketic, 0u);
  EXPECT_EQ(gametic, 0u);
}

TEST_F(Scheduler, EachClockStepRunsOneTic) {
  for (int i = 1; i <= 3; i++) {
    fake_tics++;
    TryRunTics(1);
    EXPECT_EQ(gametic, static_cast<Tic>(i));
    EXPECT_EQ(buffer_runs, i);
  }
  EXPECT_EQ(ticks_run, 3);
}

TEST_F(Scheduler, LongFrameRunsExactlyOneTic) {
  // Several seconds pass (a long load): game time falls behind instead of
  // catching up, so a single input step makes a single tic.
  fake_tics += 350;
  TryRunTics(350);
  EXPECT_EQ(ticks_run, 1);
  EXPECT_EQ(buffer_runs, 1);
}

TEST_F(Scheduler, EveryInputStepThatSeesTheClockMoveMakesOneTic) {
  // The display and the renderer call the input step between runner passes;
  // each call that sees a new clock step makes a command, a call that sees
  // none makes nothing, and the next pass runs them all.
  fake_tics++;
  NetUpdate();
  NetUpdate();
  fake_tics++;
  NetUpdate();
  EXPECT_EQ(maketic, 2u);
  EXPECT_EQ(ticks_run, 0);
  fake_tics++;
  TryRunTics(3);
  EXPECT_EQ(ticks_run, 3);
  EXPECT_EQ(gametic, neededtic);
}

TEST_F(Scheduler, ClockGoingBackNeverUndoesCountedTics) {
  fake_tics += 10;
  TryRunTics(1);
  const Tic made = maketic;
  fake_tics -= 7;  // the 32-bit reading went back
  NetUpdate();
  EXPECT_EQ(maketic, made);
  fake_tics++;
  NetUpdate();
  EXPECT_EQ(maketic, made + 1);
}

TEST_F(Scheduler, DedicatedMakesNoTics) {
  dedicated = 1;
  for (int i = 0; i < 5; i++) {
    fake_tics++;
    TryRunTics(1);
  }
  EXPECT_EQ(maketic, 0u);
  EXPECT_EQ(ticks_run, 0);
  EXPECT_EQ(buffer_runs, 5);
}

TEST_F(Scheduler, SingleTicsRunsTheBufferWithoutAClockStep) {
  singletics = 1;
  TryRunTics(0);
  EXPECT_EQ(buffer_runs, 1);
  EXPECT_EQ(ticks_run, 0);
  // Tics still follow the clock, but every loop iteration redraws, at
  // once: a timed demo draws as fast as it can, never resting for a tic.
  for (int i = 0; i < 3; i++) D_BrakLoopIteration();
  EXPECT_EQ(ticks_run, 0);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(buffer_runs, 4);
  EXPECT_EQ(rests, 0);
}

TEST_F(Scheduler, CommandsOnlyForLocalScreensInGame) {
  struct Case {
    int splitscreen;
    std::vector<int> ingame;
    std::vector<std::pair<int, int>> expected;
  } cases[] = {
      {0, {0, 1, 2, 3}, {{0, 0}}},
      {1, {0, 1}, {{0, 0}, {1, 1}}},
      {2, {0, 1, 2, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {2, {0, 2}, {{0, 0}, {2, 2}}},
      {3, {0, 1, 2, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
  };
  for (const Case& c : cases) {
    for (auto& p : playeringame) p = 0;
    for (int s : c.ingame) playeringame[s] = 1;
    cv_splitscreen.value = c.splitscreen;
    built.clear();
    fake_tics++;
    TryRunTics(1);
    EXPECT_EQ(built, c.expected) << "splitscreen " << c.splitscreen;
  }
}

TEST_F(Scheduler, MapStartedByAConsoleLineStaysOverAPendingTitleStep) {
  D_StartTitle();
  ASSERT_EQ(advancedemo, 1);
  on_buffer = [] { gamestate = GS_LEVEL; };  // the queued "map" line loads a level
  fake_tics++;
  TryRunTics(1);
  EXPECT_EQ(gamestate, GS_LEVEL);
  EXPECT_EQ(advancedemo, 0);
  EXPECT_EQ(ticks_run, 1);
}

TEST_F(Scheduler, PendingTitleStepRunsInsteadOfTics) {
  D_StartTitle();
  fake_tics++;
  TryRunTics(1);
  EXPECT_EQ(gamestate, GS_DEMOSCREEN);
  EXPECT_EQ(advancedemo, 0);
  EXPECT_EQ(ticks_run, 0);
  fake_tics++;
  TryRunTics(1);
  EXPECT_EQ(ticks_run, 2);  // both commands made so far
}

TEST_F(Scheduler, LoopRedrawsAfterANewTicAndWhenTicsStop) {
  fake_tics++;
  D_BrakLoopIteration();
  EXPECT_EQ(ticks_run, 1);
  EXPECT_EQ(frames, 1);

  // The clock stands still: nothing to run, nothing to draw, and the loop
  // rests once, until the next tic is due, instead of spinning.
  rests = 0;
  D_BrakLoopIteration();
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(rests, 1);
  EXPECT_EQ(last_rest, 1002u);

  // The clock moves but no tic is made: after more than two clock steps
  // without one, every iteration redraws.
  dedicated = 1;
  std::vector<int> drawn;
  for (int i = 0; i < 4; i++) {
    fake_tics++;
    const int before = frames;
    D_BrakLoopIteration();
    drawn.push_back(frames - before);
  }
  EXPECT_EQ(drawn, (std::vector<int>{0, 0, 1, 1}));
  const int before = frames;
  D_BrakLoopIteration();  // even without a clock step
  EXPECT_EQ(frames, before + 1);
}

// ---- The event ring ---------------------------------------------------------

std::vector<std::string> offered;
int used_by = -1;  // index in the chain of the responder that uses events

int respond(int index, const char* name) {
  offered.push_back(name);
  return index == used_by;
}
int conexResponder(InputEvent*) { return respond(0, "conex"); }
int menuResponder(InputEvent*) { return respond(1, "menu"); }
int consoleResponder(InputEvent*) { return respond(2, "console"); }
std::vector<int> game_codes;
int gameResponder(InputEvent* ev) {
  game_codes.push_back(ev->code);
  return respond(3, "game");
}

struct Events : testing::Test {
  ResponderChain saved = d_responders;
  void SetUp() override {
    d_responders = {conexResponder, menuResponder, consoleResponder, gameResponder};
    eventhead = eventtail = 0;
    shiftdown = 0;
    menuactive = 0;
    offered.clear();
    game_codes.clear();
    used_by = -1;
  }
  void TearDown() override {
    d_responders = saved;
    menuactive = 0;
  }
  static void post(int type, int code) {
    InputEvent ev{type, code, 0, 0, 0};
    D_PostEvent(&ev);
  }
};

TEST_F(Events, FullRingDropsTheNewestAndKeepsThePendingInOrder) {
  for (int i = 1; i <= MAXEVENTS + 5; i++) post(ev_keydown, i);
  D_ProcessEvents();
  ASSERT_EQ(game_codes.size(), static_cast<size_t>(MAXEVENTS - 1));
  for (int i = 0; i < MAXEVENTS - 1; i++) EXPECT_EQ(game_codes[i], i + 1);
  // The ring works on after the overflow.
  post(ev_keydown, 500);
  game_codes.clear();
  D_ProcessEvents();
  EXPECT_EQ(game_codes, std::vector<int>{500});
}

TEST_F(Events, ChainOrderAndItsStops) {
  struct Case {
    int menu;
    int used;
    std::vector<std::string> expected;
  } cases[] = {
      {0, -1, {"conex", "menu", "console", "game"}},
      {0, 0, {"conex"}},
      {0, 1, {"conex", "menu"}},
      {0, 2, {"conex", "menu", "console"}},
      {1, -1, {"menu", "console", "game"}},  // an open menu hides the extended console
      {1, 1, {"menu"}},
  };
  for (const Case& c : cases) {
    menuactive = c.menu;
    used_by = c.used;
    offered.clear();
    post(ev_keydown, 'a');
    D_ProcessEvents();
    EXPECT_EQ(offered, c.expected) << "menu " << c.menu << " used by " << c.used;
  }
}

TEST_F(Events, ShiftStateFollowsEveryEventWhoeverUsesIt) {
  used_by = 0;
  post(ev_keydown, KEY_SHIFT);
  D_ProcessEvents();
  EXPECT_EQ(shiftdown, 1);
  post(ev_keyup, KEY_SHIFT);
  D_ProcessEvents();
  EXPECT_EQ(shiftdown, 0);
}

// ---- The game responder -----------------------------------------------------

std::vector<std::string> game_asked;
int game_used = -1;
int ask(int index, const char* name) {
  game_asked.push_back(name);
  return index == game_used;
}
int cheatR(InputEvent*) { return ask(0, "cheat"); }
int hudR(InputEvent*) { return ask(1, "hud"); }
int stR(InputEvent*) { return ask(2, "statusbar"); }
int amR(InputEvent*) { return ask(3, "automap"); }
int finaleR(InputEvent*) { return ask(4, "finale"); }
void controlsR(InputEvent*) { game_asked.push_back("controls"); }
int menus_opened = 0;
void openMenu() { menus_opened++; }

int pauses = 0;
void countPause() { pauses++; }

struct GameResponder : testing::Test {
  GameResponders saved = g_responders;
  harness::ConsoleCapture console;
  static void SetUpTestSuite() {
    COM_Init();
    COM_AddCommand("pause", countPause);
  }
  void SetUp() override {
    g_responders = {cheatR, hudR, stR, amR, finaleR, controlsR, openMenu};
    game_asked.clear();
    game_used = -1;
    menus_opened = 0;
    pauses = 0;
    gamestate = GS_LEVEL;
    gameaction = ga_nothing;
    multiplayer = 0;
    singledemo = demoplayback = 0;
    cv_deathmatch.value = 0;
    for (auto& p : playeringame) p = 0;
    for (int i = 0; i < 4; i++) consoleplayer[i] = displayplayer[i] = 0;
    for (int i = 0; i < 32; i++) g_snprintf(player_names[i], MAXPLAYERNAME, "Player %i", i + 1);
  }
  void TearDown() override { g_responders = saved; }
  static int send(int type, int code) {
    InputEvent ev{type, code, 0, 0, 0};
    return G_Responder(&ev);
  }
};

TEST_F(GameResponder, LevelAsksInOrderThenRecordsForTheControls) {
  EXPECT_TRUE(send(ev_keydown, 'w'));
  EXPECT_EQ(game_asked, (std::vector<std::string>{"cheat", "hud", "statusbar", "automap", "controls"}));

  game_asked.clear();
  game_used = 2;
  EXPECT_TRUE(send(ev_keydown, 'w'));
  EXPECT_EQ(game_asked, (std::vector<std::string>{"cheat", "hud", "statusbar"}));

  // Two local screens: typed cheats are not watched.
  game_asked.clear();
  game_used = -1;
  multiplayer = 1;
  send(ev_keydown, 'w');
  EXPECT_EQ(game_asked, (std::vector<std::string>{"hud", "statusbar", "automap", "controls"}));
}

TEST_F(GameResponder, WhatCountsAsUsed) {
  struct Case {
    int type;
    int used;
  } cases[] = {{ev_keydown, 1}, {ev_keyup, 0}, {ev_mouse, 1}, {ev_joystick, 1}, {ev_mouse2, 0}};
  for (const Case& c : cases) EXPECT_EQ(send(c.type, 'x'), c.used) << "type " << c.type;
}

TEST_F(GameResponder, FinaleAsksOnlyTheFinale) {
  gamestate = GS_FINALE;
  send(ev_keydown, 'x');
  EXPECT_EQ(game_asked, (std::vector<std::string>{"finale", "controls"}));
}

TEST_F(GameResponder, TitlePagesOpenTheMenuOnAKeyPress) {
  gamestate = GS_DEMOSCREEN;
  EXPECT_TRUE(send(ev_keydown, 'x'));
  EXPECT_EQ(menus_opened, 1);
  EXPECT_FALSE(send(ev_keyup, 'x'));
  EXPECT_FALSE(send(ev_mouse, 0));
  EXPECT_EQ(menus_opened, 1);
  EXPECT_TRUE(game_asked.empty());
  // A pending game action lets the key go on as an ordinary one.
  gameaction = ga_completed;
  send(ev_keydown, 'x');
  EXPECT_EQ(menus_opened, 1);
  EXPECT_EQ(game_asked, std::vector<std::string>{"controls"});
}

TEST_F(GameResponder, F12StepsTheFirstViewThroughThePlayersInGame) {
  playeringame[0] = playeringame[2] = playeringame[5] = 1;
  std::vector<int> seen;
  for (int i = 0; i < 4; i++) {
    EXPECT_TRUE(send(ev_keydown, KEY_F12));
    seen.push_back(displayplayer[0]);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 5, 0, 2}));
  EXPECT_NE(console.text().find("Viewpoint : Player 6\n"), std::string::npos);
  EXPECT_TRUE(game_asked.empty());

  // Alone: the view comes back to the own player.
  for (auto& p : playeringame) p = 0;
  playeringame[0] = 1;
  send(ev_keydown, KEY_F12);
  EXPECT_EQ(displayplayer[0], 0);

  // In deathmatch F12 is an ordinary key.
  cv_deathmatch.value = 1;
  playeringame[2] = 1;
  send(ev_keydown, KEY_F12);
  EXPECT_EQ(displayplayer[0], 0);
  EXPECT_EQ(game_asked.back(), "controls");
}

TEST_F(GameResponder, PauseKeyQueuesThePauseCommandUnlessSomethingUsedIt) {
  send(ev_keydown, KEY_PAUSE);
  COM_BufExecute();
  EXPECT_EQ(pauses, 1);
  game_used = 1;  // the heads-up display takes it
  send(ev_keydown, KEY_PAUSE);
  COM_BufExecute();
  EXPECT_EQ(pauses, 1);
}

// ---- The real program ---------------------------------------------------------

// A level started by a "+" line must not be replaced by the title pages the
// start-up queued before it. A second later the program is still in that
// level: "kill" works only in a level, and the screen is not the title page.
TEST(MainLoopProgram, PlusMapStaysInTheLevel) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const std::string base = harness::buildDir() + "/vantorsample.wad";
  const std::map<std::string, std::string> isolated = {{"BRAKWADDIR", ""}, {"BRAKWADPATH", ""}};
  struct Run {
    harness::RunResult r;
    std::string shot;
  };
  auto run = [&](const std::vector<std::string>& extra) {
    harness::TempDir dir;
    dir.write("autoexec.cfg", "wait 35\nscreenshot\nwait 1\nkill\nwait 1\nquit\n");
    std::vector<std::string> args = {"-iwad", base, "-width", "320", "-height", "200"};
    args.insert(args.end(), extra.begin(), extra.end());
    Run out{harness::runVantor(args, dir.path, isolated, 120), {}};
    if (g_file_test(dir.file("BRAK0000.pcx").c_str(), G_FILE_TEST_EXISTS)) out.shot = dir.read("BRAK0000.pcx");
    return out;
  };
  const char* outside = "The Kill command cannot be used outside a game.";

  const Run level = run({"+map", "E1M1"});
  EXPECT_EQ(level.r.status, 0) << level.r.out << level.r.err;
  EXPECT_NE(level.r.out.find("screen shot BRAK0000.pcx saved"), std::string::npos) << level.r.out;
  EXPECT_EQ(level.r.out.find(outside), std::string::npos) << level.r.out;

  // The same probe on the title pages shows that it tells the two apart.
  const Run title = run({});
  EXPECT_EQ(title.r.status, 0) << title.r.out << title.r.err;
  EXPECT_NE(title.r.out.find(outside), std::string::npos) << title.r.out;
  ASSERT_FALSE(level.shot.empty());
  ASSERT_FALSE(title.shot.empty());
  EXPECT_NE(level.shot, title.shot);
}

}  // namespace

namespace {

TEST(NetGame, QuittingGreysTheMainMenusEndGame) {
  MenuItem& endgame = M_MainMenu()->items[1];
  M_SetEndGameGreyed(0);
  ASSERT_EQ(endgame.flags & IT_GRAYED, 0u);
  D_QuitNetGame();
  EXPECT_NE(endgame.flags & IT_GRAYED, 0u);
  D_QuitNetGame();  // already greyed: stays so
  EXPECT_NE(endgame.flags & IT_GRAYED, 0u);
}

}  // namespace
