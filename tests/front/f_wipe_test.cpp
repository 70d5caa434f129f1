// Screen wipes on memory screens: both kinds end on the new picture, a melt
// cut short and a mode change leave nothing behind for the next one.
#include "front/f_wipe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/z_zone.h"
#include "platform/i_util.h"
#include "platform/i_video.h"

namespace {

struct Wipes : testing::Test {
  std::unique_ptr<uint8_t[]> pixels;
  ZoneHeader* saved = nullptr;
  void SetUp() override {
    saved = l_MainZone;
    l_MainZone = ZP_NewZone(16 << 20);
  }
  void TearDown() override {
    wipe_Abort();
    ZP_DeleteZone(l_MainZone);
    l_MainZone = saved;
  }
  void Screens(int width, int height) {
    const size_t size = static_cast<size_t>(width) * height;
    pixels.reset(new uint8_t[size * 4]());
    vid.width = vid.pitch = width;
    vid.height = height;
    vid.bytesperpixel = 1;
    vid.buffer = pixels.get();
    vid.intscalex = width / 320;
    vid.intscaley = height / 200;
    for (int i = 0; i < 4; i++) screens[i] = pixels.get() + size * i;
    screens[4] = nullptr;
    graphics_started = 1;
  }
  // Old picture in screen 0, wipe start, new picture in screen 0, wipe end.
  void Pictures(uint8_t oldcolour, uint8_t newcolour) {
    const size_t size = static_cast<size_t>(vid.width) * vid.height;
    std::memset(screens[0], oldcolour, size);
    wipe_StartScreen();
    for (size_t i = 0; i < size; i++) screens[0][i] = static_cast<uint8_t>(newcolour + i % 7);
    wipe_EndScreen(0, 0, vid.width, vid.height);
  }
  bool ShowsNewPicture() const {
    return std::memcmp(screens[0], screens[3], static_cast<size_t>(vid.width) * vid.height) == 0;
  }
  // Steps of one tic until done or the display's limit of 69.
  int Run(int kind, int limit = 69) {
    for (int t = 1; t <= limit; t++)
      if (wipe_ScreenWipe(kind, 0, 0, vid.width, vid.height, 1)) return t;
    return -1;
  }
};

TEST_F(Wipes, BothKindsEndOnTheNewPicture) {
  for (int kind : {0, 1}) {
    for (auto [w, h] : {std::pair{320, 200}, std::pair{640, 400}, std::pair{801, 600}}) {
      SCOPED_TRACE(kind * 10000 + w);
      Screens(w, h);
      Pictures(3, 100);
      EXPECT_EQ(screens[0][0], 3);  // the wipe starts from the old picture
      const int tics = Run(kind);
      EXPECT_GT(tics, 0);
      EXPECT_TRUE(ShowsNewPicture());
    }
  }
}

TEST_F(Wipes, IdenticalPicturesFadeOnTheFirstChangingStep) {
  Screens(320, 200);
  const size_t size = 320 * 200;
  std::memset(screens[0], 9, size);
  wipe_StartScreen();
  wipe_EndScreen(0, 0, 320, 200);
  EXPECT_EQ(wipe_ScreenWipe(0, 0, 0, 320, 200, 1), 0);
  EXPECT_EQ(wipe_ScreenWipe(0, 0, 0, 320, 200, 1), 1);
}

TEST_F(Wipes, MeltStripsStartCloseTogether) {
  Screens(320, 200);
  Pictures(3, 100);
  // Every strip has started within 15 tics.
  for (int t = 0; t < 16; t++) wipe_ScreenWipe(1, 0, 0, 320, 200, 1);
  for (int x = 0; x < 320; x += 2) EXPECT_NE(screens[0][x], 3) << x;
}

TEST_F(Wipes, MeltCutShortThenModeChangeThenAnotherMelt) {
  Screens(320, 200);
  Pictures(3, 100);
  for (int t = 0; t < 10; t++) wipe_ScreenWipe(1, 0, 0, 320, 200, 1);
  // The display gave up on it; the mode changes and a new wipe starts.
  Screens(1024, 768);
  Pictures(5, 50);
  const int tics = Run(1);
  EXPECT_GT(tics, 0);
  EXPECT_TRUE(ShowsNewPicture());
  // A kind outside the table ends at once.
  EXPECT_EQ(wipe_ScreenWipe(7, 0, 0, 1024, 768, 1), 1);
}

}  // namespace
