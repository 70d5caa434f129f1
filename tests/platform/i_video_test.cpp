// The back end on a real display: window modes, palette, presenting a frame
// and key presses through the platform library. Skipped without a display.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <allegro.h>

#include "fixtures.h"
#include "harness.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "platform/i_video.h"

namespace {

std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

// Finds our window by a title no other test uses. A search walks every
// window on the display and gives up when another test's window vanishes
// under it, so it is asked again until the window turns up or time is out.
std::string windowId(const std::string& title) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    std::string id = run("xdotool search --limit 1 --name '^" + title + "$' 2>/dev/null");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    if (!id.empty() || std::chrono::steady_clock::now() > deadline) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

struct Rgb {
  int r, g, b;
};

// Captures the window as a binary PPM and returns its pixels.
std::vector<Rgb> capture(const std::string& id, const std::string& path, int& w, int& h) {
  std::vector<Rgb> px;
  w = h = 0;
  if (std::system(("import -window " + id + " -depth 8 ppm:" + path + " 2>/dev/null").c_str()) != 0) return px;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return px;
  int maxval = 0;
  if (fscanf(f, "P6 %d %d %d", &w, &h, &maxval) == 3 && maxval == 255) {
    fgetc(f);
    px.resize(static_cast<size_t>(w) * h);
    for (auto& p : px) {
      p.r = fgetc(f);
      p.g = fgetc(f);
      p.b = fgetc(f);
    }
  }
  fclose(f);
  return px;
}

// Palette: index 1 red, 2 green, 3 blue, the rest a grey ramp.
std::vector<uint8_t> testPalette() {
  std::vector<uint8_t> pal(256 * 4);
  for (int i = 0; i < 256; i++) pal[i * 4] = pal[i * 4 + 1] = pal[i * 4 + 2] = static_cast<uint8_t>(i);
  const uint8_t c[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) pal[(i + 1) * 4 + k] = c[i][k];
  return pal;
}

// Vertical bands of colours 1, 2, 3 across the frame, every index in turn
// along rows 100 to 109, grey 200 below.
void drawFrame() {
  int w = 0, h = 0;
  uint8_t* fb = I_VideoSoftBuffer(&w, &h);
  ASSERT_NE(fb, nullptr);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      fb[y * w + x] = y >= 110 ? 200 : y >= 100 ? static_cast<uint8_t>(x) : static_cast<uint8_t>(1 + x * 3 / w);
}

// A channel of the test palette as the window shows it: the palette keeps
// six bits, widened again by repeating the top two.
int shownChannel(int eight) { return ((eight >> 2) << 2) | (eight >> 6); }

// What the screen bitmap holds for a palette index: the index itself on an
// 8-bit screen, the colour on a true-colour one.
int screenPixel(int index) {
  if (bitmap_color_depth(screen) == 8) return index;
  const auto pal = testPalette();
  return makecol(shownChannel(pal[index * 4]), shownChannel(pal[index * 4 + 1]), shownChannel(pal[index * 4 + 2]));
}

// The screen takes the desktop's depth when it has 32 bits, 8 otherwise.
int expectedDepth() { return desktop_color_depth() == 32 ? 32 : 8; }

struct Probe {
  int x, y;
  Rgb want;
};

// What the window shows that differs from the probes (within 4 per
// channel) and from the exact colours of `palette` for the indices of row
// 105 (when `palette` is given); "" when it shows them. Other programs'
// windows may cover ours for a moment: raise it, present again and retry.
std::string windowMismatch(const std::string& id, int width, int height, const harness::TempDir& dir,
                           const std::vector<Probe>& probes, const std::vector<uint8_t>& palette) {
  std::string mismatch = "no capture";
  for (int attempt = 0; attempt < 20 && !mismatch.empty(); attempt++) {
    std::system(("xdotool windowraise " + id + " 2>/dev/null").c_str());
    I_FinishUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
    int cw = 0, ch = 0;
    const auto px = capture(id, dir.file("shot.ppm"), cw, ch);
    if (cw != width || ch != height || px.size() != static_cast<size_t>(cw) * ch) {
      mismatch = "capture of " + std::to_string(cw) + "x" + std::to_string(ch);
      continue;
    }
    mismatch.clear();
    for (int x = 0; !palette.empty() && x < 256 && x < cw; x++) {
      const Rgb got = px[static_cast<size_t>(105) * cw + x];
      const Rgb want{shownChannel(palette[x * 4]), shownChannel(palette[x * 4 + 1]), shownChannel(palette[x * 4 + 2])};
      if (got.r != want.r || got.g != want.g || got.b != want.b)
        mismatch += "index " + std::to_string(x) + ": " + std::to_string(got.r) + " " + std::to_string(got.g) + " " +
                    std::to_string(got.b) + "; ";
    }
    for (const auto& p : probes) {
      const Rgb got = px[static_cast<size_t>(p.y) * cw + p.x];
      if (std::abs(got.r - p.want.r) > 4 || std::abs(got.g - p.want.g) > 4 || std::abs(got.b - p.want.b) > 4)
        mismatch += "at " + std::to_string(p.x) + "," + std::to_string(p.y) + ": " + std::to_string(got.r) +
                    " " + std::to_string(got.g) + " " + std::to_string(got.b) + "; ";
    }
  }
  return mismatch;
}

void checkMode(int width, int height, const std::string& title, const harness::TempDir& dir) {
  SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
  ASSERT_EQ(vid.width, width);
  ASSERT_EQ(vid.height, height);
  EXPECT_EQ(SCREEN_W, width);
  EXPECT_EQ(SCREEN_H, height);
  EXPECT_EQ(bitmap_color_depth(screen), expectedDepth());
  EXPECT_EQ(is_windowed_mode(), TRUE);
  set_window_title(title.c_str());
  I_SetPalette(testPalette().data());
  drawFrame();
  I_FinishUpdate();

  // The screen bitmap holds the frame and the library the palette.
  EXPECT_EQ(getpixel(screen, 0, 0), screenPixel(1));
  EXPECT_EQ(getpixel(screen, width / 2, 10), screenPixel(2));
  EXPECT_EQ(getpixel(screen, width - 1, 99), screenPixel(3));
  EXPECT_EQ(getpixel(screen, 77, 105), screenPixel(77));
  EXPECT_EQ(getpixel(screen, width - 1, height - 1), screenPixel(200));
  PALETTE pal;
  get_palette(pal);
  EXPECT_EQ(pal[1].r, 63);
  EXPECT_EQ(pal[1].g, 0);
  EXPECT_EQ(pal[3].b, 63);
  EXPECT_EQ(pal[200].g, 50);

  // And the window on the display shows those colours.
  const std::string id = windowId(title);
  ASSERT_FALSE(id.empty()) << "no window titled " << title;
  // Programs of other tests open their windows at the top left corner.
  std::system(("xdotool windowmove " + id + " " + std::to_string(1280 - width) + " " +
               std::to_string(1024 - height) + " 2>/dev/null").c_str());
  EXPECT_EQ(windowMismatch(id, width, height, dir,
                           {{2, 2, {255, 0, 0}},
                            {width / 2, 50, {0, 255, 0}},
                            {width - 3, 90, {0, 0, 255}},
                            {width / 2, height - 3, {200, 200, 200}}},
                           testPalette()),
            "");
}

std::vector<std::string> refusedAsks;

// Asks the library for every mode but 800x600, which it refuses the way a
// display without that mode does: the window is already gone.
int refuse800x600(int card, int width, int height) {
  refusedAsks.push_back(std::to_string(width) + "x" + std::to_string(height) +
                        (card == GFX_AUTODETECT_FULLSCREEN ? " fullscreen" : " windowed"));
  if (width == 800 && height == 600) {
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    return -1;
  }
  return set_gfx_mode(card, width, height, 0, 0);
}

}  // namespace

TEST(DisplayBackEnd, WindowModesPaletteFrameAndKeys) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  // Alone on a display: what is captured is this test's window, never
  // another test's window opened or raised over it.
  harness::PrivateDisplay display;
  ASSERT_FALSE(display.name.empty()) << "no virtual display could be started";
  harness::Environment environment;
  environment.set("DISPLAY", display.name);
  harness::TempDir dir;
  ASSERT_TRUE(I_StartupPlatform());
  ASSERT_TRUE(I_StartupTimer());
  ASSERT_TRUE(I_StartupKeyboard());
  VID_PrepareModeList();
  ASSERT_GE(VID_NumModes(), 4);
  EXPECT_EQ(VID_GetModeForSize(640, 480), VID_GetModeForSize(640, 480));

  ASSERT_TRUE(I_StartupGraphics());
  EXPECT_TRUE(graphics_started);
  const std::string title = "vantor-test-" + std::to_string(getpid());
  checkMode(320, 200, title, dir);

  ASSERT_TRUE(I_SetVideoMode(640, 480, 0));
  checkMode(640, 480, title + "-640", dir);
  const std::string id = windowId(title + "-640");
  ASSERT_FALSE(id.empty());

  // A frame that changes only a few rows shows them, and the rest stays.
  {
    int w = 0, h = 0;
    uint8_t* fb = I_VideoSoftBuffer(&w, &h);
    std::memset(fb + 20 * w, 3, static_cast<size_t>(w) * 10);
    I_FinishUpdate();
    EXPECT_EQ(windowMismatch(id, 640, 480, dir, {{2, 2, {255, 0, 0}}, {2, 25, {0, 0, 255}}, {2, 35, {255, 0, 0}}}, {}),
              "");
  }
  // A new palette repaints the frame shown, with no new frame.
  {
    std::vector<uint8_t> pal = testPalette();
    pal[4 * 1 + 0] = 0;
    pal[4 * 1 + 1] = 255;
    pal[4 * 1 + 2] = 255;
    for (int i = 4; i < 256; i++) pal[i * 4 + 1] = 0;
    I_SetPalette(pal.data());
    EXPECT_EQ(windowMismatch(id, 640, 480, dir, {{2, 2, {0, 255, 255}}, {2, 25, {0, 0, 255}}}, pal), "");
    I_SetPalette(testPalette().data());
  }

  // A key sent to the focused window arrives in the queue as one press and
  // one release, the press carrying its character.
  ASSERT_EQ(std::system(("xdotool key --window " + id + " --delay 30 q 2>/dev/null").c_str()), 0);
  std::vector<InputEventEx> got;
  // The display may be slow to deliver under load: wait on it, not on a guess.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    I_GetEvent();
    InputEventEx ev;
    while (I_EventExPop(&ev)) got.push_back(ev);
    if (got.size() >= 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, IEK_KEYBOARD);
  EXPECT_EQ(got[0].down, 1u);
  EXPECT_EQ(got[0].repeat, 0u);
  EXPECT_EQ(got[0].key, 'Q');
  EXPECT_EQ(got[0].character, 'q');
  EXPECT_EQ(got[1].down, 0u);
  EXPECT_EQ(got[1].key, 'Q');

  // A mode the display cannot give leaves the current one and its screens.
  uint8_t* const before = vid.buffer;
  EXPECT_EQ(I_SetVideoMode(60000, 60000, 0), 0);
  EXPECT_EQ(I_SetVideoMode(640, 0, 0), 0);
  EXPECT_EQ(vid.width, 640);
  EXPECT_EQ(vid.height, 480);
  EXPECT_EQ(vid.buffer, before);
  EXPECT_EQ(SCREEN_W, 640);
  EXPECT_EQ(SCREEN_H, 480);
  I_FinishUpdate();
  EXPECT_EQ(getpixel(screen, 0, 0), screenPixel(1));

  // A size the library itself refuses in both kinds, after it has already
  // left the old mode: the old mode comes back with its palette and screens.
  refusedAsks.clear();
  I_SetGfxModeSetter(refuse800x600);
  EXPECT_EQ(I_SetVideoMode(800, 600, 0), 0);
  I_SetGfxModeSetter(nullptr);
  EXPECT_EQ(refusedAsks, (std::vector<std::string>{"800x600 windowed", "800x600 fullscreen", "640x480 windowed"}));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(SCREEN_W, 640);
  EXPECT_EQ(SCREEN_H, 480);
  EXPECT_EQ(vid.buffer, before);
  EXPECT_EQ(vid.width, 640);
  I_FinishUpdate();
  EXPECT_EQ(getpixel(screen, 0, 0), screenPixel(1));
  EXPECT_EQ(getpixel(screen, 639, 479), screenPixel(200));
  PALETTE pal;
  get_palette(pal);
  EXPECT_EQ(pal[1].r, 63);
  EXPECT_EQ(pal[3].b, 63);

  I_ShutdownGraphics();
  I_SystemPostExit();
  EXPECT_FALSE(I_PlatformInstalled());
}

// On a display of 8 bits the screen keeps 8 bits and the display's own
// palette shows the colours.
TEST(DisplayBackEnd, An8BitDisplayShowsThePalette) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  harness::PrivateDisplay display("1280x1024x8");
  ASSERT_FALSE(display.name.empty()) << "no virtual display could be started";
  harness::Environment environment;
  environment.set("DISPLAY", display.name);
  harness::TempDir dir;
  ASSERT_TRUE(I_StartupPlatform());
  ASSERT_EQ(desktop_color_depth(), 8);
  ASSERT_TRUE(I_StartupGraphics());
  checkMode(320, 200, "vantor-test-8-" + std::to_string(getpid()), dir);
  I_ShutdownGraphics();
  I_SystemPostExit();
}
