// The overhead map on a memory screen: Tab's cycle, following and panning,
// the zoom bounds, the marks, where the arrow and a seen wall are drawn,
// and a level without vertexes.
#include "front/am_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/z_zone.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "memscreens.h"
#include "play/p_mobj.h"
#include "render/r_defs.h"
#include "render/r_main.h"

namespace {

using harness::MemoryScreens;
constexpr Fixed U = FRACUNIT;

struct OverheadMap : testing::Test {
  std::vector<Vertex> verts = {{-512 * U, -512 * U}, {512 * U, -512 * U}, {512 * U, 512 * U}, {-512 * U, 512 * U},
                               {-64 * U, 100 * U},   {64 * U, 100 * U}};
  std::vector<Sector> secs = std::vector<Sector>(1);
  std::vector<Line> walls;
  MapObject body{};

  void SetUp() override {
    if (!l_MainZone) Z_Init();
    Line wall{};
    wall.v1 = &verts[4];
    wall.v2 = &verts[5];
    wall.flags = ML_MAPPED;
    wall.frontsector = &secs[0];
    walls = {wall};
    vertexes = verts.data();
    numvertexes = static_cast<int>(verts.size());
    lines = walls.data();
    numlines = 1;
    sectors = secs.data();
    numsectors = 0;
    for (auto& p : playeringame) p = 0;
    for (auto& p : players) p = Player{};
    playeringame[0] = 1;
    consoleplayer[0] = 0;
    players[0].mo = &body;
    multiplayer = 0;
    am_cheating = 0;
    followplayer = 1;
    gamekeydown[KEY_ALT] = 0;
    stbarheight = 32;
    levelstarttic++;  // a new level each test
  }
  void TearDown() override {
    AM_Stop();
    vertexes = nullptr;
    numvertexes = 0;
    lines = nullptr;
    numlines = 0;
    sectors = nullptr;
    players[0].mo = nullptr;
  }
  static int key(int code, bool down = true) {
    InputEvent e{down ? ev_keydown : ev_keyup, code, 0, 0, 0};
    return AM_Responder(&e);
  }
};

TEST_F(OverheadMap, TabCyclesFullOverlayClosedAndAltTabDoesNotOpen) {
  MemoryScreens m(320, 200);
  gamekeydown[KEY_ALT] = 1;
  EXPECT_EQ(key(9), 0);
  EXPECT_FALSE(automapactive);
  gamekeydown[KEY_ALT] = 0;
  struct Step {
    int active, overlay;
  };
  for (Step s : {Step{1, 0}, Step{1, 1}, Step{0, 0}, Step{1, 0}}) {
    EXPECT_EQ(key(9), 1);
    EXPECT_EQ(automapactive, s.active);
    EXPECT_EQ(automapoverlay, s.overlay);
  }
}

TEST_F(OverheadMap, ArrowsPanOnlyWhenNotFollowing) {
  MemoryScreens m(320, 200);
  key(9);
  const Fixed x = m_x;
  EXPECT_EQ(key(KEY_RIGHTARROW), 0);
  AM_Ticker();
  EXPECT_EQ(m_x, x);
  key('f');
  EXPECT_FALSE(followplayer);
  EXPECT_EQ(key(KEY_RIGHTARROW), 1);
  AM_Ticker();
  EXPECT_GT(m_x, x);
  key(KEY_RIGHTARROW, false);
  const Fixed stopped = m_x;
  AM_Ticker();
  EXPECT_EQ(m_x, stopped);
}

TEST_F(OverheadMap, ZoomStaysWithinTheLevelScales) {
  MemoryScreens m(320, 200);
  key(9);
  key('-');
  for (int i = 0; i < 500; i++) AM_Ticker();
  EXPECT_EQ(scale_mtof, min_scale_mtof);
  // The whole level fits the frame at that scale.
  EXPECT_GE(m_w, max_x - min_x);
  key('-', false);
  key('=');
  for (int i = 0; i < 500; i++) AM_Ticker();
  EXPECT_EQ(scale_mtof, max_scale_mtof);
}

TEST_F(OverheadMap, TheEleventhMarkReplacesTheFirst) {
  MemoryScreens m(320, 200);
  key(9);
  key('f');
  for (int i = 0; i < 10; i++) key('m');
  const Fixed first = markpoints[0].x;
  key(KEY_RIGHTARROW);
  for (int i = 0; i < 10; i++) AM_Ticker();
  key('m');
  EXPECT_EQ(markpointnum, 1);
  EXPECT_GT(markpoints[0].x, first);
  EXPECT_EQ(markpoints[1].x, first);
  key('c');
  EXPECT_EQ(markpoints[0].x, -1);
}

TEST_F(OverheadMap, ArrowAtTheFrameCentreAndASeenWallOnItsPixels) {
  MemoryScreens m(640, 400);
  m.fill(0, 7);
  key(9);
  AM_Ticker();
  AM_Drawer();
  const int fw = 640, fh = 400 - 32;
  // The arrow's shaft crosses the frame centre (a crosshair dot sits on it).
  EXPECT_GT(m.count(209, fw / 2 - 8, fh / 2 - 3, fw / 2 + 8, fh / 2 + 3), 8);
  // The wall 100 units north of the player, 128 units long, drawn in the
  // one-sided colour on its row of the frame.
  const int wally = fh / 2 - static_cast<int>((int64_t{100 * U} * scale_mtof) >> 32);
  const int half = static_cast<int>((int64_t{64 * U} * scale_mtof) >> 32);
  long onrow = 0;
  for (int dy = -1; dy <= 1; dy++) onrow += m.count(176, fw / 2 - half - 2, wally + dy, fw / 2 + half + 2, wally + dy + 1);
  EXPECT_GE(onrow, 2 * half - 2);
  EXPECT_EQ(m.count(176), onrow);
  // The status bar's rows are not the map's.
  EXPECT_EQ(m.count(0, 0, fh, fw, 400), 0);
}

TEST_F(OverheadMap, ALevelWithoutVertexesOpensAndDraws) {
  MemoryScreens m(320, 200);
  vertexes = nullptr;
  numvertexes = 0;
  numlines = 0;
  key(9);
  key('=');
  for (int i = 0; i < 50; i++) AM_Ticker();
  key('0');
  AM_Drawer();
  key(9);
  AM_Drawer();
  EXPECT_TRUE(automapactive);
}

}  // namespace
