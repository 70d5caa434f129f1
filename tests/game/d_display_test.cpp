// The frame display with recording view and frame drawers on a memory
// screen: one, two stacked and four quadrant views, black unused areas,
// the full-screen overhead map, and when a wipe starts and a frame shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "front/am_map.h"
#include "core/command.h"
#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/g_game.h"
#include "front/m_menu.h"
#include "platform/i_util.h"
#include "play/p_mobj.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/screen.h"
#include "harness.h"
#include "core/w_wad.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace {

constexpr int W = 320, H = 200;

struct View {
  int player;
  std::string table;  // which row table the view was drawn through
  int windowy;
  bool operator==(const View&) const = default;
};
std::ostream& operator<<(std::ostream& os, const View& v) {
  return os << "{" << v.player << " " << v.table << " y" << v.windowy << "}";
}

std::vector<View> views;
int presented = 0;
int wipes_started = 0;
uint8_t** rows[7];  // ylookup, ylookup1, ylookup2, ylookup4[0..3]

std::string tableName(uint8_t** t) {
  static const char* names[] = {"ylookup", "ylookup1", "ylookup2", "quad0", "quad1", "quad2", "quad3"};
  for (int i = 0; i < 7; i++)
    if (t == rows[i]) return names[i];
  return "?";
}

void recordView(Player* p) {
  std::string table = tableName(activeylookup);
  // The bottom view of two is drawn through ylookup loaded from ylookup2.
  if (table == "ylookup" && ylookup[0] == ylookup2[0]) table = "ylookup<-ylookup2";
  views.push_back({static_cast<int>(p - players), table, viewwindowy});
}
void countPresent() { presented++; }
void countWipe() { wipes_started++; }
int wipeAtOnce(int, int, int, int, int, int) { return 1; }
void nothing() {}
Tic frozen() { return 500; }
void noRest(Tic) {}
// A clock that moves only while the display rests: each rest ends on the
// tic it waits for (or one later, when that tic has come already).
Tic rest_clock = 0;
std::vector<Tic> rests_asked;
Tic restClock() { return rest_clock; }
void restToTic(Tic until) {
  rests_asked.push_back(until);
  rest_clock = until > rest_clock ? until : rest_clock + 1;
}
int wipe_steps_left = 0;
int wipeInSteps(int, int, int, int, int, int) { return --wipe_steps_left <= 0; }

struct Display : testing::Test {
  // Leaving a level loads palette 0: an archive with a palette is loaded.
  static void SetUpTestSuite() {
    static harness::TempDir dir;
    wadwriter::Archive a;
    a.magic = "IWAD";
    a.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::Bytes(768, 0)));
    a.add("M_PAUSE", wadwriter::makeSolidPatch(10, 5, 7));
    const wadwriter::Bytes b = a.bytes();
    dir.write("pal.wad", std::string(b.begin(), b.end()));
    static std::string path = dir.file("pal.wad");
    const char* paths[] = {path.c_str(), nullptr};
    Z_Init();
    W_InitMultipleFiles(paths);
  }

  std::vector<uint8_t> memory = std::vector<uint8_t>(static_cast<size_t>(W) * H * 4, 0xAA);
  std::vector<std::vector<uint8_t*>> tables;
  MapObject body{};
  DisplayHooks saved = d_drawers;
  LoopHooks savedloop = d_loop;
  VideoInfo savedvid = vid;
  uint8_t* savedscreens[5];

  void SetUp() override {
    std::memcpy(savedscreens, screens, sizeof screens);
    // With the clock frozen a wipe would never reach its time limit: it
    // ends on its first step.
    d_drawers = {recordView, nothing, countPresent, countWipe, wipeAtOnce};
    d_loop.tics = frozen;  // the display's input step sees no clock step
    d_loop.rest = noRest;
    vid.width = W;
    vid.height = H;
    vid.recalc = 0;
    SCR_SetScaleFields(false);
    for (int i = 0; i < 4; i++) screens[i] = memory.data() + static_cast<size_t>(i) * W * H;
    tables.assign(7, std::vector<uint8_t*>(H));
    for (int t = 0; t < 7; t++) {
      for (int r = 0; r < H; r++) tables[t][r] = screens[0] + (t * 1000 + r);  // distinct per table
      rows[t] = tables[t].data();
    }
    ylookup = rows[0];
    ylookup1 = rows[1];
    ylookup2 = rows[2];
    for (int i = 0; i < 4; i++) ylookup4[i] = rows[3 + i];
    std::memcpy(ylookup, ylookup1, H * sizeof(uint8_t*));
    scaledviewwidth = W;
    viewheight = H / 2;
    viewwindowx = viewwindowy = 0;
    setsizeneeded = 0;
    setmodeneeded = 0;
    automapactive = automapoverlay = 0;
    for (auto& p : playeringame) p = 0;
    for (auto& p : players) p.mo = nullptr;
    for (int i = 0; i < 4; i++) displayplayer[i] = i;
    cv_splitscreen.value = 0;
    cv_screenslink.value = 2;
    gamestate = GS_LEVEL;
    gametic = 1;
    D_ResetDisplay();
    wipegamestate = GS_LEVEL;
    views.clear();
    presented = wipes_started = 0;
  }
  void TearDown() override {
    d_drawers = saved;
    d_loop = savedloop;
    vid = savedvid;
    std::memcpy(screens, savedscreens, sizeof screens);
    for (auto& p : players) p.mo = nullptr;
  }
  void join(int slot, bool withBody = true) {
    playeringame[slot] = 1;
    players[slot].mo = withBody ? &body : nullptr;
  }
  // Whether every pixel of the rectangle of screen 0 holds `value`.
  bool filled(int x, int y, int w, int h, uint8_t value) const {
    for (int r = y; r < y + h; r++)
      for (int c = x; c < x + w; c++)
        if (screens[0][r * W + c] != value) return false;
    return true;
  }
};

TEST_F(Display, OneView) {
  join(0);
  join(1);
  D_Display();
  EXPECT_EQ(views, (std::vector<View>{{0, "ylookup", 0}}));
  EXPECT_EQ(presented, 1);

  // No body yet: nothing is drawn, the frame still shows.
  players[0].mo = nullptr;
  views.clear();
  D_Display();
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(presented, 2);
}

TEST_F(Display, TwoStackedViews) {
  cv_splitscreen.value = 1;
  join(0);
  join(1);
  D_Display();
  EXPECT_EQ(views, (std::vector<View>{{1, "ylookup<-ylookup2", H / 2}, {0, "ylookup", 0}}));
  EXPECT_EQ(ylookup[0], ylookup1[0]) << "the top view's rows are put back";
  EXPECT_EQ(viewwindowy, 0);
  EXPECT_TRUE(filled(0, 0, W, H, 0xAA));

  // The second player is absent: the bottom half is black.
  playeringame[1] = 0;
  views.clear();
  D_Display();
  EXPECT_EQ(views, (std::vector<View>{{0, "ylookup", 0}}));
  EXPECT_TRUE(filled(0, H / 2, W, H / 2, 0));
  EXPECT_TRUE(filled(0, 0, W, H / 2, 0xAA));
}

TEST_F(Display, FourQuadrants) {
  struct Case {
    int splitscreen;
    std::vector<int> ingame;
    std::vector<View> drawn;
    std::vector<int> black;  // quadrants filled with colour 0
  } cases[] = {
      {3, {0, 1, 2, 3}, {{0, "quad0", 0}, {1, "quad1", 0}, {2, "quad2", 0}, {3, "quad3", 0}}, {}},
      {2, {0, 1, 2, 3}, {{0, "quad0", 0}, {1, "quad1", 0}, {2, "quad2", 0}}, {3}},
      {3, {0, 1, 3}, {{0, "quad0", 0}, {1, "quad1", 0}, {3, "quad3", 0}}, {2}},
      {2, {0}, {{0, "quad0", 0}}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::memset(screens[0], 0xAA, static_cast<size_t>(W) * H);
    for (auto& p : playeringame) p = 0;
    for (int s : c.ingame) join(s);
    cv_splitscreen.value = c.splitscreen;
    views.clear();
    D_Display();
    EXPECT_EQ(views, c.drawn) << "splitscreen " << c.splitscreen;
    for (int q = 0; q < 4; q++) {
      const bool black = std::find(c.black.begin(), c.black.end(), q) != c.black.end();
      EXPECT_TRUE(filled(q & 1 ? W / 2 : 0, q & 2 ? H / 2 : 0, W / 2, H / 2, black ? 0 : 0xAA))
          << "splitscreen " << c.splitscreen << " quadrant " << q;
    }
  }
}

TEST_F(Display, FullScreenMapReplacesTheViewsAndAnOverlayDoesNot) {
  join(0);
  automapactive = 1;
  D_Display();
  EXPECT_TRUE(views.empty());
  automapoverlay = 1;
  D_Display();
  EXPECT_EQ(views.size(), 1u);
}

TEST_F(Display, WipeStartsWhenTheStateChanged) {
  // The first title frame after start-up does not wipe.
  gamestate = GS_DEMOSCREEN;
  wipegamestate = GS_DEMOSCREEN;
  D_Display();
  EXPECT_EQ(wipes_started, 0);
  EXPECT_EQ(presented, 1);

  // A map started from the title pages wipes once.
  gamestate = GS_LEVEL;
  D_Display();
  EXPECT_EQ(wipes_started, 1);
  EXPECT_EQ(presented, 2);  // the wipe loop shows its frames
  D_Display();
  EXPECT_EQ(wipes_started, 1);
  EXPECT_EQ(presented, 3);

  // Forcing a wipe from outside.
  wipegamestate = -1;
  D_Display();
  EXPECT_EQ(wipes_started, 2);
}

TEST_F(Display, WipeStepsOncePerTicWithOneRestEach) {
  // A wipe of four steps: the first at once, each later one after a single
  // rest until the next tic, never a rest for a tic already there.
  d_loop.tics = restClock;
  d_loop.rest = restToTic;
  d_drawers.wipestep = wipeInSteps;
  rest_clock = 500;
  rests_asked.clear();
  wipe_steps_left = 4;
  gamestate = GS_DEMOSCREEN;
  wipegamestate = -1;
  D_Display();
  EXPECT_EQ(wipes_started, 1);
  EXPECT_EQ(wipe_steps_left, 0);
  EXPECT_EQ(rests_asked, (std::vector<Tic>{501, 502, 503}));
  EXPECT_EQ(presented, 4);
}

TEST_F(Display, WithoutAWipeKindTheChangingFrameIsNotShown) {
  cv_screenslink.value = 0;
  gamestate = GS_DEMOSCREEN;
  D_Display();
  EXPECT_EQ(wipes_started, 1);
  EXPECT_EQ(presented, 0);
  D_Display();
  EXPECT_EQ(presented, 1);
}

TEST_F(Display, PausePictureUnlessALocalMenuIsOpen) {
  join(0);
  paused = 1;
  viewwindowx = 8;
  viewwindowy = 20;
  D_Display();
  EXPECT_TRUE(filled(8 + 155, 24, 10, 5, 7));
  EXPECT_TRUE(filled(8 + 155, 29, 10, 1, 0xAA));

  // Over the overhead map the picture stays at the top.
  std::memset(screens[0], 0xAA, static_cast<size_t>(W) * H);
  automapactive = 1;
  D_Display();
  EXPECT_TRUE(filled(8 + 155, 4, 10, 5, 7));
  automapactive = 0;

  // A menu open in a local game hides it.
  std::memset(screens[0], 0xAA, static_cast<size_t>(W) * H);
  menuactive = 1;
  D_Display();
  menuactive = 0;
  paused = 0;
  EXPECT_TRUE(filled(0, 0, W, H, 0xAA));
}

TEST_F(Display, NothingWhenDrawingIsOff) {
  join(0);
  dedicated = 1;
  D_Display();
  dedicated = 0;
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(presented, 0);
}

}  // namespace
