// The intermission: the counts and their tics, the three presses that fill
// the counts, show the next location and leave, the deathmatch wait, and
// how times are drawn.
#include "front/wi_stuff.h"

#include <gtest/gtest.h>

#include <string>

#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "harness.h"
#include "memscreens.h"
#include "wadwriter.h"

namespace {

using harness::MemoryScreens;
using wadwriter::makeSolidPatch;

// Single-colour pictures stand in for the lumps, so a test can tell from a pixel's colour which
// picture was drawn there. The fixture loads them once and resets the globals and the level's
// result before each test. Tests then call WI_Start, set the fire button, run WI_Ticker tic by tic
// and read the module's counters and states, or the screen where drawing matters.
constexpr uint8_t kDigit = 10;  // + digit
constexpr uint8_t kColon = 30;
constexpr uint8_t kSucks = 31;

struct Intermission : testing::Test {
  static void SetUpTestSuite() {
    // Static, like the path below, so both outlive this function and last while the tests run.
    static harness::TempDir dir;
    wadwriter::Archive a;
    a.magic = "IWAD";
    a.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::Bytes(768, 0)));
    a.add("BRDR_MM", makeSolidPatch(1, 1, 1));
    for (int d = 0; d < 10; d++) a.add("WINUM" + std::to_string(d), makeSolidPatch(4, 6, kDigit + d));
    a.add("WICOLON", makeSolidPatch(2, 6, kColon));
    a.add("WISUCKS", makeSolidPatch(20, 6, kSucks));
    a.add("WIPCNT", makeSolidPatch(4, 6, 32));
    a.add("WIMINUS", makeSolidPatch(3, 1, 33));
    const wadwriter::Bytes b = a.bytes();
    dir.write("wi.wad", std::string(b.begin(), b.end()));
    static std::string path = dir.file("wi.wad");
    const char* paths[] = {path.c_str(), nullptr};
    Z_Init();
    W_InitMultipleFiles(paths);
  }

  IntermissionInfo info{};
  void SetUp() override {
    for (auto& p : playeringame) p = 0;
    for (auto& p : players) p = Player{};
    playeringame[0] = 1;
    consoleplayer[0] = 0;
    multiplayer = 0;
    CV_SetValue(&cv_deathmatch, 0);
    gamemode = shareware;
    gameaction = ga_nothing;
    paused = 0;
    info = {};
    info.totalkills = 10;
    info.totalitems = 4;
    info.totalsecret = 3;
    info.partime = 90 * TICRATE;
    info.nextmap = 1;
    // Against the totals above: 5 of 10 kills is 50%, 3 of 4 items 75%, 1 of 3 secrets 33%. The
    // time is in tics and is shown as 100 seconds.
    info.players[0] = {1, 5, 3, 1, 100 * TICRATE, {}, 0};
  }
  static void tick(int n) {
    for (int i = 0; i < n; i++) WI_Ticker();
  }
  // Only sets the button; a press or release counts once a WI_Ticker call has seen it.
  static void press(bool down) { players[0].cmd.buttons = down ? BT_ATTACK : 0; }
};

TEST_F(Intermission, CountsReachTheirValuesAtTheirTics) {
  MemoryScreens m(320, 200);
  WI_Start(&info);
  tick(35);  // the first pause
  EXPECT_EQ(sp_state, 2);
  tick(25);
  // The values fit a count that starts at -1 and gains 2 a tic: 25 tics give 49, and the 26th
  // would give 51 but stops at the target, 50.
  EXPECT_EQ(cnt_kills[0], 49);
  tick(1);
  EXPECT_EQ(cnt_kills[0], 50);
  tick(35 + 38);
  EXPECT_EQ(cnt_items[0], 75);
  tick(35 + 17);
  EXPECT_EQ(cnt_secret[0], 33);  // an odd target still ends the count
  tick(35 + 34);
  // Here the step fits 3 a tic: 33 tics give 98, and the 34th stops at 100. Par has already
  // stopped at 90.
  EXPECT_EQ(cnt_time, 100);
  EXPECT_EQ(cnt_par, 90);
  tick(35);
  EXPECT_EQ(sp_state, 10);
  EXPECT_EQ(wi_state, 0);  // the count waits for a press
}

TEST_F(Intermission, ThreePressesFillShowTheLocationAndLeaveOnce) {
  MemoryScreens m(320, 200);
  info.totalkills = 0;  // a level without monsters counts against 1
  WI_Start(&info);
  tick(3);
  press(true);
  tick(1);
  EXPECT_EQ(sp_state, 10);
  // 5 kills against a total taken as 1 give 500%.
  EXPECT_EQ(cnt_kills[0], 500);
  EXPECT_EQ(cnt_time, 100);
  tick(5);  // held: no second press
  EXPECT_EQ(wi_state, 0);
  press(false);
  // This tic lets the ticker see the release; without it the next press would look like the old
  // one still held.
  tick(1);
  press(true);
  tick(1);
  EXPECT_EQ(wi_state, 1);
  WI_Drawer();
  press(false);
  tick(1);
  press(true);
  tick(1);
  EXPECT_EQ(wi_state, -1);
  press(false);
  // Leaving takes ten tics after the last press, so nine must not yet ask for the next level.
  tick(9);
  EXPECT_EQ(gameaction, ga_nothing);
  tick(1);
  EXPECT_EQ(gameaction, ga_worlddone);
  // Cleared so that a second request would show up.
  gameaction = ga_nothing;
  tick(50);
  EXPECT_EQ(gameaction, ga_nothing);  // G_NextLevel was asked once
}

TEST_F(Intermission, DeathmatchWaitsSevenHundredTicsWhateverIsPressed) {
  MemoryScreens m(320, 200);
  CV_SetValue(&cv_deathmatch, 1);
  playeringame[1] = 1;
  multiplayer = 1;
  WI_Start(&info);
  for (int i = 0; i < 699; i++) {
    // Odd tics press and even tics release, which makes 349 separate presses.
    press(i % 2);
    WI_Ticker();
  }
  EXPECT_EQ(wi_state, 0);
  WI_Drawer();
  tick(1);
  EXPECT_EQ(wi_state, -1);
  tick(10);
  EXPECT_EQ(gameaction, ga_worlddone);
  CV_SetValue(&cv_deathmatch, 0);
}

TEST_F(Intermission, TimesShowSecondsAColonMinutesOrTheOverAnHourPicture) {
  MemoryScreens m(320, 200);
  WI_Start(&info);
  struct Case {
    int seconds;
    std::vector<std::pair<int, int>> digits;  // digit, left edge
    int colon;                               // left edge, -1 none
    bool sucks;
  };
  const Case cases[] = {
      {45, {{4, 92}, {5, 96}}, 90, false},
      {65, {{0, 82}, {1, 86}, {0, 92}, {5, 96}}, 90, false},
      {3600, {}, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    m.fill(0, 0);
    WI_drawTime(100, 168, c.seconds);
    long drawn = 0;
    for (auto [digit, left] : c.digits) {
      EXPECT_EQ(m.at(left, 168), kDigit + digit) << left;
      drawn += 24;
    }
    long all = 0;
    for (int d = 0; d < 10; d++) all += m.count(kDigit + d);
    // Each digit covers 4 x 6 = 24 pixels, so an equal total rules out stray digits elsewhere.
    EXPECT_EQ(all, drawn);
    EXPECT_EQ(m.count(kColon) > 0, c.colon >= 0);
    if (c.colon >= 0) {
      EXPECT_EQ(m.find(kColon).x1, c.colon);
    }
    EXPECT_EQ(m.count(kSucks) > 0, c.sucks);
  }
}

}  // namespace
