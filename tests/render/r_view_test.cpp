// The view border, the per-frame eye and the split-screen change hook.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/d_player.h"
#include "game/g_game.h"
#include "harness.h"
#include "platform/i_util.h"
#include "play/p_mobj.h"
#include "play/p_user.h"
#include "render/r_data.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "front/st_stuff.h"
#include "script/t_func.h"
#include "core/tables.h"
#include "core/w_wad.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace {

// Border pieces of one colour each, in an archive loaded once.
constexpr uint8_t kPiece[8] = {201, 202, 203, 204, 205, 206, 207, 208};

// Later calls return at once, so a test that needs the pieces can call this without caring whether
// another did so first.
void loadBorderArchive() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  // The zone is created only if nothing in this program has made one yet, and it has to exist
  // before the archive layer is used.
  if (!l_MainZone) l_MainZone = ZP_NewZone(16u << 20);
  // Static, so the directory object outlives this call and lasts as long as the archive stays
  // loaded.
  static harness::TempDir dir;
  wadwriter::Archive archive;
  const char* names[8] = {"brdr_t", "brdr_b", "brdr_l", "brdr_r", "brdr_tl", "brdr_tr", "brdr_bl", "brdr_br"};
  // Name and colour share an index, so kPiece[0] is the top strip and kPiece[4] the top left
  // corner; reordering either list breaks the pixel checks.
  for (int i = 0; i < 8; ++i) archive.add(names[i], wadwriter::makeSolidPatch(8, 8, kPiece[i]));
  const std::string path = dir.file("border.wad");
  ASSERT_TRUE(archive.write(path));
  const char* paths[] = {path.c_str(), nullptr};
  W_InitMultipleFiles(paths);
  R_InitViewBorder();
}

// Stands in for the video layer: two byte-per-pixel buffers take the place of the front screen (0)
// and the back screen (1).
struct Screens : testing::Test {
  std::vector<uint8_t> front, back;
  // Eye inherits this, so it runs once for each of the two suites.
  static void SetUpTestSuite() { R_RegisterEngineStuff(); }
  // Buffers may move when reassigned, so the screen pointers are set again on each call. The
  // console variables are written directly, which runs no change hook; R_ExecuteSetViewSize comes
  // last because it works from the values set above it.
  void setMode(int width, int height, int viewsize, int split = 0) {
    front.assign(static_cast<size_t>(width * height), 0);
    back.assign(front.size(), 0);
    vid.width = width;
    vid.height = height;
    vid.buffer = front.data();
    vid.bytesperpixel = 1;
    vid.floatscaley = height / 200.0f;
    // 16.16 fixed point relative to 320 x 200: a width of 640 gives 131072, which is 2.0.
    vid.fixscalex = (width << 16) / 320;
    vid.fixscaley = (height << 16) / 200;
    screens[0] = front.data();
    screens[1] = back.data();
    graphics_started = 1;
    R_ReclassBuffers(width, height);
    cv_splitscreen.value = split;
    cv_viewsize.value = viewsize;
    R_ExecuteSetViewSize();
  }
  // The buffers die with the fixture, so the screen pointers are cleared, and the view settings go
  // back to one player at size 10.
  void TearDown() override {
    cv_splitscreen.value = 0;
    cv_viewsize.value = 10;
    screens[0] = screens[1] = nullptr;
  }
  // Half-open on both axes: the column at viewwindowx + scaledviewwidth already belongs to the
  // border.
  bool inView(int x, int y) const {
    return x >= viewwindowx && x < viewwindowx + scaledviewwidth && y >= viewwindowy && y < viewwindowy + viewheight;
  }
};

// The back screen holds 7 and the front 0, so each front pixel tells whether it was copied.
TEST_F(Screens, ViewBorderRestoresEverythingAroundTheViewAboveTheBar) {
  for (int viewsize : {9, 5, 3}) {
    setMode(320, 200, viewsize);
    std::memset(back.data(), 7, back.size());
    R_DrawViewBorder();
    SCOPED_TRACE(testing::Message() << "viewsize " << viewsize);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        // The || binds tighter than the ?:, so both the status bar rows and the view expect an
        // untouched 0, and the rest expects 7.
        const int want = y >= 200 - stbarheight || inView(x, y) ? 0 : 7;
        ASSERT_EQ(front[static_cast<size_t>(y * 320 + x)], want) << x << "," << y;
      }
  }
}

// Neither call may write a pixel in split modes: the front must stay 0 and the back 7.
TEST_F(Screens, SplitAndFullViewsHaveNoBorder) {
  for (int split : {1, 2, 3}) {
    setMode(640, 400, 11, split);
    std::memset(back.data(), 7, back.size());
    R_DrawViewBorder();
    R_FillBackScreen();
    for (uint8_t p : front) ASSERT_EQ(p, 0) << "splitscreen " << split;
    for (uint8_t p : back) ASSERT_EQ(p, 7) << "splitscreen " << split;
  }
  setMode(640, 400, 11);
  std::memset(back.data(), 7, back.size());
  R_DrawViewBorder();
  for (uint8_t p : front) ASSERT_EQ(p, 0);
}

TEST_F(Screens, BackScreenIsTiledAndFramedAtRealPixels) {
  loadBorderArchive();
  static uint8_t flat[64 * 64];
  // The texel at column x, row y is (x + 3y) mod 128. It never exceeds 127, so it can't be
  // mistaken for a border piece, whose colours start at 201.
  for (int i = 0; i < 64 * 64; ++i) flat[i] = static_cast<uint8_t>((i % 64 + 3 * (i / 64)) & 127);
  scr_borderpatch = flat;
  setMode(640, 400, 9);
  ASSERT_EQ(viewwindowx, 32);
  ASSERT_EQ(viewwindowy, 19);
  R_FillBackScreen();
  auto at = [&](int x, int y) { return back[static_cast<size_t>(y * 640 + x)]; };
  const int right = viewwindowx + scaledviewwidth, bottom = viewwindowy + viewheight;
  EXPECT_EQ(at(5, 5), flat[5 * 64 + 5]);
  // Tiling wraps every 64 pixels: 639 becomes column 63 and 399 row 15, giving 63 + 45 = 108.
  EXPECT_EQ(at(639, 399), flat[(399 & 63) * 64 + (639 & 63)]);
  EXPECT_EQ(at(300, 200), flat[(200 & 63) * 64 + (300 & 63)]);  // inside the view: tiled too
  // Pieces stay 8 pixels thick even at twice the base resolution, so the top strip covers rows 11
  // to 18 above a view that starts at row 19.
  EXPECT_EQ(at(40, viewwindowy - 8), kPiece[0]);
  EXPECT_EQ(at(600, viewwindowy - 1), kPiece[0]);
  EXPECT_EQ(at(40, bottom), kPiece[1]);
  EXPECT_EQ(at(viewwindowx - 8, 100), kPiece[2]);
  EXPECT_EQ(at(right + 7, 300), kPiece[3]);
  EXPECT_EQ(at(viewwindowx - 1, viewwindowy - 1), kPiece[4]);
  EXPECT_EQ(at(right, viewwindowy - 8), kPiece[5]);
  EXPECT_EQ(at(viewwindowx - 8, bottom + 7), kPiece[6]);
  EXPECT_EQ(at(right + 7, bottom + 7), kPiece[7]);
  // One pixel beyond the left strip the tiling shows again; a strip scaled to 16 pixels would fail
  // here.
  EXPECT_EQ(at(viewwindowx - 9, 100), flat[(100 & 63) * 64 + ((viewwindowx - 9) & 63)]);
  scr_borderpatch = nullptr;
}

// ---- Frame set-up -----------------------------------------------------------

struct Eye : Screens {
  MapObject body{};
  // The body faces ANG90 while the local angle is ANG180, so a test can tell which one the view
  // took. Both cameras are cleared and off, which leaves the player as the source of the eye.
  void SetUp() override {
    setMode(320, 200, 11);
    body = MapObject{};
    body.x = 100 * FRACUNIT;
    body.y = -50 * FRACUNIT;
    body.angle = ANG90;
    players[0] = Player{};
    players[0].mo = &body;
    players[0].viewz = 41 * FRACUNIT;
    playeringame[0] = 1;
    for (int i = 0; i < 4; ++i) consoleplayer[i] = 0;
    localangle[0] = ANG180;
    localaiming[0] = 0;
    camera = Camera{};
    script_camera = Camera{};
    script_camera_on = 0;
    cv_chasecam.value = 0;
  }
  void TearDown() override {
    localangle[0] = 0;
    localaiming[0] = 0;
    playeringame[0] = 0;
    // Drops the pointer to body, a member of this fixture, before it is destroyed.
    players[0] = Player{};
    Screens::TearDown();
  }
};

TEST_F(Eye, LivePlayersLookThroughTheLocalAngleDeadOnesThroughTheirOwn) {
  R_SetupFrame(&players[0]);
  EXPECT_EQ(viewangle, ANG180);
  EXPECT_EQ(viewx, body.x);
  EXPECT_EQ(viewy, body.y);
  EXPECT_EQ(viewz, 41 * FRACUNIT);
  EXPECT_EQ(viewmobj, &body);
  EXPECT_EQ(viewplayer, &players[0]);
  EXPECT_EQ(viewsin, finesine[ANG180 >> ANGLETOFINESHIFT]);
  // Only the state and the two pitches change. The pitches have opposite signs, so the result
  // shows that a dead player's own aiming is used.
  players[0].playerstate = PST_DEAD;
  players[0].aiming = 0x10000000;
  localaiming[0] = -0x10000000;
  R_SetupFrame(&players[0]);
  EXPECT_EQ(viewangle, ANG90);
  EXPECT_EQ(static_cast<int32_t>(aimingangle), 0x10000000);
}

// Each pitch is checked against a horizon worked out here, including two beyond the limit of
// 0x16E00000 either way.
TEST_F(Eye, PitchMovesTheHorizonWithinTheClampedRange) {
  const int before = framecount;
  const int32_t stamp = validcount;
  struct Case {
    int32_t aiming;
    int32_t clipped;
  };
  const Case cases[] = {{0, 0}, {0x10000000, 0x10000000}, {-0x10000000, -0x10000000}, {0x7fffffff, 0x16E00000},
                        {-0x7fffffff, -0x16E00000}};
  for (const Case& c : cases) {
    localaiming[0] = c.aiming;
    R_SetupFrame(&players[0]);
    // The tangent table starts at minus 90 degrees, so a quarter turn is added to put a level view
    // in its middle. For 0x10000000, or 22.5 degrees, the tangent is about 0.414, and 160 times
    // that moves the horizon 66 rows in a 200-row view.
    const int fine = ((c.clipped >> ANGLETOFINESHIFT) + FINEANGLES / 4) & FINEMASK;
    const int dy = static_cast<int>((static_cast<int64_t>(finetangent[fine]) * 160) >> 16) * viewheight / 200;
    EXPECT_EQ(static_cast<int32_t>(aimingangle), c.clipped);
    EXPECT_EQ(centery, viewheight / 2 + dy) << c.aiming;
    EXPECT_EQ(centeryfrac, centery << FRACBITS);
    // The slope pointer slides against the horizon, so row centery always reads entry 2 *
    // viewheight: with dy = 66 and 200 rows, 166 + 234 = 400.
    EXPECT_EQ(yslope, yslopetab + (3 * viewheight / 2 - dy));
    if (c.aiming > 0) {
      EXPECT_GT(centery, viewheight / 2);
    }
  }
  // One step per R_SetupFrame call, so these figures must follow the number of cases.
  EXPECT_EQ(framecount, before + 5);
  EXPECT_EQ(validcount, stamp + 5);
}

// Only addresses are compared, so the tables can stay zero: map 32 starts 32 * 256 = 8192 bytes
// in.
TEST_F(Eye, FixedColormapReplacesEveryWallLight) {
  static uint8_t maps[34 * 256];
  colormaps = maps;
  numcolormaptables = 34;
  players[0].fixedcolormap = 32;
  R_SetupFrame(&players[0]);
  EXPECT_EQ(fixedcolormap, maps + 32 * 256);
  EXPECT_EQ(walllights, scalelightfixed);
  for (uint8_t* entry : scalelightfixed) EXPECT_EQ(entry, maps + 32 * 256);
  players[0].fixedcolormap = 0;
  R_SetupFrame(&players[0]);
  EXPECT_EQ(fixedcolormap, nullptr);
  colormaps = nullptr;
  numcolormaptables = 0;
}

// The script camera is tried first without an object, then with one; it has to be off again before
// the player's missing body can be reached.
TEST_F(Eye, CamerasWithoutAnObjectAndPlayersWithoutABodyAreFatal) {
  harness::FatalTrap trap;
  script_camera_on = 1;
  try {
    R_SetupFrame(&players[0]);
    ADD_FAILURE() << "no error";
  } catch (const harness::FatalError& e) {
    EXPECT_STREQ(e.what(), "no mobj for the camera");
  }
  script_camera_on = 0;
  MapObject camobj{};
  camobj.z = 70 * FRACUNIT;
  camobj.angle = ANG45;
  script_camera.mo = &camobj;
  script_camera.aiming = 0;
  script_camera_on = 1;
  R_SetupFrame(&players[0]);
  EXPECT_EQ(viewmobj, &camobj);
  // The camera's eye is the object's own z, with no view height added.
  EXPECT_EQ(viewz, 70 * FRACUNIT);
  EXPECT_EQ(viewangle, ANG45);
  script_camera_on = 0;

  players[0].mo = nullptr;
  try {
    R_SetupFrame(&players[0]);
    ADD_FAILURE() << "no error";
  } catch (const harness::FatalError& e) {
    EXPECT_STREQ(e.what(), "R_Setupframe : viewmobj null (player 0)");
  }
}

// ---- Split screen -----------------------------------------------------------

TEST_F(Screens, SplitScreenCountBringsLocalPlayersInAndOut) {
  // Starts at size 10, so that the 11 expected below must come from the change of split.
  setMode(640, 400, 10);
  static MapObject bodies[MAXPLAYERS];
  for (int i = 0; i < MAXPLAYERS; ++i) {
    players[i] = Player{};
    playeringame[i] = 0;
  }
  for (int i = 0; i < 4; ++i) consoleplayer[i] = displayplayer[i] = 0;
  playeringame[0] = 1;
  players[0].mo = &bodies[0];
  gamestate = GS_LEVEL;
  struct Step {
    int split;
    std::vector<int> ingame;  // slots in the game afterwards
    int multi;
  };
  // Goes up by one and by two players, then down by one and by two, so slots are both filled and
  // emptied in groups.
  const Step steps[] = {{1, {0, 1}, 1}, {3, {0, 1, 2, 3}, 1}, {2, {0, 1, 2}, 1}, {0, {0}, 0}};
  for (const Step& s : steps) {
    if (s.split == 2) {
      // Slot 3 holds a body through its counted pointer; leaving the game
      // must let go of it. (Already removed, so removal is not retried.)
      bodies[3].thinker.function = THINKER_REMOVED;
      // Sets the pointer through the counting call, so that the zero references checked at the end
      // prove a release.
      P_SetTarget(&players[3].mo, &bodies[3]);
    }
    // Goes through CV_SetValue, unlike setMode, because the change hook is what is being tested.
    CV_SetValue(&cv_splitscreen, s.split);
    std::vector<int> got;
    for (int i = 0; i < MAXPLAYERS; ++i)
      if (playeringame[i]) got.push_back(i);
    EXPECT_EQ(got, s.ingame) << "splitscreen " << s.split;
    EXPECT_EQ(multiplayer, s.multi) << "splitscreen " << s.split;
    for (int i = 1; i <= s.split; ++i) {
      EXPECT_EQ(consoleplayer[i], i);
      EXPECT_EQ(displayplayer[i], i);
    }
    if (s.split) {
      EXPECT_EQ(cv_viewsize.value, 11);
    }
  }
  EXPECT_EQ(players[3].mo, nullptr);
  EXPECT_EQ(bodies[3].thinker.references, 0) << "the removed body stays held";
  EXPECT_EQ(players[0].mo, &bodies[0]);
  gamestate = GS_NULL;
  playeringame[0] = 0;
  players[0] = Player{};
}

}  // namespace
