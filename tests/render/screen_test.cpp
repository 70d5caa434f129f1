// Screen module: scale factors, the start-up mode and mode changes.
#include "render/screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/command.h"
#include "game/d_main.h"
#include "fixtures.h"
#include "harness.h"
#include "platform/i_util.h"
#include "core/m_argv.h"

namespace {

// Follows a requested screen mode from the command line and console variables into setmodeneeded,
// and from there through SCR_SetMode into vid. setmodeneeded holds a mode index plus one, and zero
// means no request. The earlier tests work on vid fields filled by hand; the last one opens a
// private display and draws a frame after each change. All of this state is global, so CommandLine
// and MemoryMode save what they replace and restore it when they go out of scope.
struct CommandLine {
  std::vector<std::string> words;
  std::vector<char*> argv;
  int savedc = myargc;
  char** savedv = myargv;
  explicit CommandLine(std::vector<std::string> w) : words(std::move(w)) {
    // The program name has to go in before pointers are taken: inserting moves the strings, and a
    // short string keeps its characters inside the object, so earlier pointers would dangle.
    words.insert(words.begin(), "vantor");
    for (auto& s : words) argv.push_back(s.data());
    argv.push_back(nullptr);
    myargc = static_cast<int>(words.size());
    myargv = argv.data();
  }
  ~CommandLine() {
    myargc = savedc;
    myargv = savedv;
  }
};

void RegisterScreenVariables() {
  for (ConsoleVariable* v : {&cv_fullscreen, &cv_scr_width, &cv_scr_height, &cv_scr_depth})
    if (!CV_FindVar(v->name)) CV_RegisterVar(v);
}

// Scales are 16.16 fixed point over a 320x200 layout: 480 / 200 is 2.4, and 2.4 * 65536 cut to an
// integer is 157286. The whole-number scales drop the fraction, and centeroffset centres a layout
// drawn at them. At 640x480 a scale of 2 fills 400 rows and leaves 80, so the layout starts 40
// rows of 640 pixels down.
TEST(ScaleFields, FollowTheMode) {
  const struct {
    int w, h;
    Fixed fx, fy;
    int ix, iy, centre;
  } cases[] = {
      {320, 200, 0x10000, 0x10000, 1, 1, 0},
      {640, 400, 0x20000, 0x20000, 2, 2, 0},
      {800, 600, 0x28000, 0x30000, 2, 3, 80},
      {640, 480, 0x20000, 157286, 2, 2, 40 * 640},
      {1024, 768, 209715, 251658, 3, 3, 32 + 84 * 1024},
  };
  const VideoInfo saved = vid;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    vid.width = c.w;
    vid.height = c.h;
    SCR_SetScaleFields(true);
    EXPECT_EQ(vid.fixscalex, c.fx);
    EXPECT_EQ(vid.fixscaley, c.fy);
    EXPECT_EQ(vid.intscalex, c.ix);
    EXPECT_EQ(vid.intscaley, c.iy);
    EXPECT_FLOAT_EQ(vid.floatscalex, c.fx / 65536.0f);
    EXPECT_EQ(vid.centeroffset, c.centre);
    EXPECT_EQ(vid.fixscaley2, c.fy);
    SCR_SetScaleFields(false);
    EXPECT_EQ(vid.centeroffset, 0);
    EXPECT_EQ(vid.fixscaley2, FRACUNIT);
    EXPECT_EQ(vid.fixscalex, c.fx);
  }
  vid = saved;
}

TEST(DefaultMode, CommandLineSizeNeedsBothValues) {
  RegisterScreenVariables();
  CV_Set(&cv_scr_width, "640");
  CV_Set(&cv_scr_height, "400");
  VID_ClearModes();
  // Modes are numbered from zero in the order they are added, so 800x600 has index 2 and is
  // requested as 3.
  VID_AddMode(320, 200, 1);
  VID_AddMode(640, 400, 1);
  VID_AddMode(800, 600, 1);
  const int savedstarted = graphics_started;
  graphics_started = 1;
  // A missing or zero width makes the whole size fall back to the console variables, even when a
  // height is given. In the fourth case the word after -width is itself an option and does not
  // count as a number.
  const struct {
    std::vector<std::string> args;
    const char* printed;
    int mode;
  } cases[] = {
      {{"-width", "800", "-height", "600"}, "Using resolution: 800 x 600\n", 3},
      {{"-width", "800"}, "Default resolution: 640 x 400 (8 bits)\n", 2},
      {{"-width", "0", "-height", "600"}, "Default resolution: 640 x 400 (8 bits)\n", 2},
      {{"-width", "-height", "600"}, "Default resolution: 640 x 400 (8 bits)\n", 2},
      {{}, "Default resolution: 640 x 400 (8 bits)\n", 2},
  };
  for (const auto& c : cases) {
    CommandLine line(c.args);
    harness::ConsoleCapture capture;
    setmodeneeded = 0;
    SCR_CheckDefaultMode();
    EXPECT_EQ(capture.text(), c.printed);
    EXPECT_EQ(setmodeneeded, c.mode);
  }
  setmodeneeded = 0;
  graphics_started = savedstarted;
}

// Screens in memory standing in for a 320x200 mode that cannot be left:
// no display is open, so every change fails in the platform layer.
struct MemoryMode {
  std::unique_ptr<uint8_t[]> buffer{new uint8_t[320 * 200 * 4]()};
  VideoInfo saved = vid;
  int savedstarted = graphics_started;
  MemoryMode() {
    vid.width = 320;
    vid.height = 200;
    vid.bytesperpixel = 1;
    vid.buffer = buffer.get();
    vid.recalc = 0;
    graphics_started = 1;
    VID_ClearModes();
    VID_AddMode(320, 200, 1);
    VID_AddMode(256, 192, 1);
    VID_AddMode(320, 180, 1);
    VID_AddMode(800, 600, 1);
  }
  // This body runs before the members are destroyed, so vid stops pointing at buffer before that
  // memory is freed.
  ~MemoryMode() {
    vid = saved;
    graphics_started = savedstarted;
    setmodeneeded = 0;
  }
};

TEST(SetMode, RefusesModesBelowTheLayout) {
  MemoryMode m;
  // Index 1 is 256x192, too small both ways; index 2 is 320x180, wide enough but 20 rows short, so
  // the height has to be tested by itself.
  for (int mode : {1, 2}) {
    setmodeneeded = mode + 1;
    harness::ConsoleCapture capture;
    SCR_SetMode();
    EXPECT_NE(capture.text().find("smaller than 320x200"), std::string::npos) << capture.text();
    EXPECT_EQ(setmodeneeded, 0);
    EXPECT_EQ(vid.width, 320);
    EXPECT_EQ(vid.buffer, m.buffer.get());
    EXPECT_EQ(vid.recalc, 0);
  }
}

TEST(SetMode, FailedChangeKeepsTheOldMode) {
  MemoryMode m;
  setmodeneeded = 3 + 1;
  harness::ConsoleCapture capture;
  SCR_SetMode();
  EXPECT_NE(capture.text().find("could not set 800x600, keeping 320x200"), std::string::npos) << capture.text();
  EXPECT_EQ(setmodeneeded, 0);
  EXPECT_EQ(vid.width, 320);
  EXPECT_EQ(vid.height, 200);
  EXPECT_EQ(vid.buffer, m.buffer.get());
  EXPECT_EQ(vid.recalc, 0) << "nothing to recalculate";
}

// SCR_SetMode has two reasons to do nothing: zero requests no mode, and with graphics off the
// request must survive the call unchanged.
TEST(SetMode, NothingPendingOrNoGraphics) {
  MemoryMode m;
  setmodeneeded = 0;
  SCR_SetMode();
  EXPECT_EQ(vid.width, 320);
  graphics_started = 0;
  setmodeneeded = 4;
  SCR_SetMode();
  EXPECT_EQ(setmodeneeded, 4) << "left pending until graphics start";
}

TEST(DefaultMode, StoresTheCurrentMode) {
  RegisterScreenVariables();
  MemoryMode m;
  // Just the size fields change; the memory behind vid.buffer is too small for 800x600, so nothing
  // may be drawn here.
  vid.width = 800;
  vid.height = 600;
  CV_Set(&cv_fullscreen, "Yes");
  {
    CommandLine line({"-window"});
    SCR_SetDefaultMode();
  }
  EXPECT_EQ(cv_scr_width.value, 800);
  EXPECT_EQ(cv_scr_height.value, 600);
  EXPECT_EQ(cv_scr_depth.value, 8);
  EXPECT_EQ(cv_fullscreen.value, 0);
  {
    CommandLine line({"-fullscreen"});
    SCR_SetDefaultMode();
  }
  EXPECT_EQ(cv_fullscreen.value, 1);
}

}  // namespace

// ---- Mode changes on the display --------------------------------------------

#include <cstdlib>

#include "platform/i_system.h"
#include "platform/i_video.h"
#include "r_world.h"
#include "render/r_bsp.h"
#include "render/r_data.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_plane.h"
#include "render/r_segs.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

namespace {

// Draws what a frame of the title screens and the menus draws, and checks
// that the renderer's arrays follow the screen.
// A closed room around the player: every pixel of the view is a wall,
// floor or ceiling.
wadwriter::Map Room() {
  wadwriter::Map m;
  wadwriter::MapSector sec;
  sec.floorpic = rworld::flatName(20);
  sec.ceilingpic = rworld::flatName(40);
  const int s = m.addSector(sec);
  m.addRect(s, 0, 0, 512, 512, "WALL1");
  return m;
}

void DrawFrameAndCheck(rworld::World& world, int width, int height) {
  SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
  ASSERT_EQ(vid.width, width);
  ASSERT_EQ(vid.height, height);
  EXPECT_EQ(vid.fixscalex, FixedDiv(width, 320));
  EXPECT_EQ(scr_bpp, 1);
  R_ExecuteSetViewSize();
  for (int x = 0; x < vid.width; x++) ASSERT_EQ(negonearray[x], -1) << "column " << x;
  for (int x = 0; x < viewwidth; x++) ASSERT_EQ(screenheightarray[x], viewheight) << "column " << x;
  // Every row of the view lies inside the first screen.
  for (int y = 0; y < viewheight; y++) {
    ASSERT_GE(ylookup[y], screens[0]);
    ASSERT_LE(ylookup[y] + columnofs[viewwidth - 1], screens[0] + width * height - 1);
  }
  R_SetupSkyDraw();
  // 255 marks pixels not yet drawn. The count below relies on the room and the player's view not
  // using that colour themselves.
  std::memset(screens[0], 255, static_cast<size_t>(width) * height);
  activeylookup = ylookup;
  R_RenderPlayerView(world.placePlayer(256, 256, 41, 30));
  long undrawn = 0;
  for (int y = viewwindowy; y < viewwindowy + viewheight; y++)
    for (int x = viewwindowx; x < viewwindowx + viewwidth; x++) undrawn += screens[0][y * width + x] == 255;
  EXPECT_EQ(undrawn, 0) << "view " << viewwidth << "x" << viewheight;
  // The flat is optional: when no loaded archive has it, the number stays -1 and the fill is
  // skipped.
  const int flat = W_CheckNumForName("FLOOR0_1") >= 0 ? W_GetNumForName("FLOOR0_1") : -1;
  if (flat >= 0) V_DrawFlatFill(0, 0, 320, 200, flat);
  V_DrawFill(0, 0, 320, 100, 4);
  V_DrawScaledPatch(0, 0, 0, static_cast<const Patch*>(W_CachePatchName("BRDR_MM", PU_CACHE)));
  R_FillBackScreen();
  R_DrawViewBorder();
  V_DrawFadeScreen();
  V_DrawFadeConsBack(0, 0, vid.width, vid.height / 2);
  // The fill is given in 320x200 layout units and must reach the whole mode. At 640x480 that is
  // 307200 pixels; scaling by the whole number 2 would stop after row 400 and leave 51200
  // untouched.
  V_DrawFill(0, 0, 320, 200, 7);
  long covered = 0;
  for (int i = 0; i < width * height; i++) covered += screens[0][i] == 7;
  EXPECT_EQ(covered, long{width} * height) << "the whole layout fills the new screen";
  I_FinishUpdate();
}

TEST(ModeChange, UpToLargeModesAndBackDrawingEachTime) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  // Alone on a display, so windows of tests running beside it cannot
  // disturb the mode changes.
  harness::PrivateDisplay display;
  ASSERT_FALSE(display.name.empty()) << "no virtual display could be started";
  harness::Environment environment;
  environment.set("DISPLAY", display.name);
  if (!l_MainZone) Z_Init();
  W_Shutdown();
  const std::string sample = harness::buildDir() + "/vantorsample.wad";
  const std::string resource = harness::buildDir() + "/vantor.wad";
  ASSERT_GE(W_LoadWadFile(sample.c_str()), 0);
  ASSERT_GE(W_LoadWadFile(resource.c_str()), 0);
  ASSERT_TRUE(I_StartupPlatform());
  VID_ClearModes();
  VID_PrepareModeList();
  ASSERT_TRUE(I_StartupGraphics());
  // The start-up order: screens, buffers, variables, then the renderer.
  SCR_Startup();
  SCR_ReclassBuffers();
  if (!CV_FindVar("viewsize")) R_RegisterEngineStuff();
  R_Init();
  rworld::World world;
  world.setTextures({rworld::solidTexture("WALL1", 10)});
  world.setMap(Room());
  {
    // As the main loop begins: the default mode is set and recalculated.
    CommandLine line({"-width", "320", "-height", "200"});
    // This records the request; the screen changes in SCR_SetMode, and SCR_Recalc then fits the
    // renderer to it.
    SCR_CheckDefaultMode();
  }
  SCR_SetMode();
  SCR_Recalc();
  // Cleared by the caller, so that the loop below can see the next change raise the flag again.
  vid.recalc = 0;
  DrawFrameAndCheck(world, 320, 200);

  const struct {
    int w, h;
  } steps[] = {{1024, 768}, {320, 200}, {640, 480}, {800, 600}, {1024, 768}, {320, 200}};
  for (const auto& s : steps) {
    const int mode = VID_GetModeForSize(s.w, s.h);
    // Should the lookup settle for another size, the name gives it away before the change is
    // requested.
    ASSERT_EQ(VID_GetModeName(mode), std::to_string(s.w) + "x" + std::to_string(s.h));
    setmodeneeded = mode + 1;
    SCR_SetMode();
    EXPECT_EQ(setmodeneeded, 0);
    EXPECT_TRUE(vid.recalc) << "every change asks for new buffers";
    EXPECT_EQ(colfunc, &R_DrawColumn_8);
    EXPECT_EQ(skydrawerfunc[1], &R_DrawSkyColumn_8);
    SCR_Recalc();
    vid.recalc = 0;
    DrawFrameAndCheck(world, s.w, s.h);
  }
  I_ShutdownGraphics();
  I_SystemPostExit();
  W_Shutdown();
}

}  // namespace
