// The real program on the sample base archive: the things of the first
// level and the weapon in hand are drawn. The same view is shot twice, once
// with an added archive whose sprite frames replace those of the things in
// sight (or of the weapon) by empty pictures; only where they stand may the
// shots differ.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "wadwriter.h"

namespace {

// The pixels of a screenshot as RGB triples, read through ImageMagick.
bool readPixels(const std::string& path, int width, int height, std::vector<uint8_t>& rgb) {
  const std::string cmd = "convert '" + path + "' -depth 8 rgb:- 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return false;
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  return fread(rgb.data(), 1, rgb.size(), p.get()) == rgb.size();
}

struct SampleThings : testing::Test {
  harness::TempDir dir;
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
  std::string shoot(const std::vector<std::string>& extra, const std::string& name) {
    // Long enough for the weapon to be raised.
    dir.write("autoexec.cfg", "wait 40\nscreenshot\nwait 2\nquit\n");
    std::vector<std::string> args = {"-iwad", harness::buildDir() + "/vantorsample.wad", "-warp", "1", "1",
                                     "-width", "320", "-height", "200", "-nomonsters"};
    args.insert(args.end(), extra.begin(), extra.end());
    const harness::RunResult r = harness::runVantor(args, dir.path, {}, 120);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      if (e.path().extension() == ".pcx") {
        // Kept apart, so that the next shot is the only picture left here.
        std::filesystem::create_directories(dir.file("shots"));
        const std::string kept = dir.file("shots/" + name);
        std::filesystem::rename(e.path(), kept);
        return kept;
      }
    ADD_FAILURE() << "no screenshot written\n" << r.out << r.err;
    return {};
  }
};

TEST_F(SampleThings, TheFirstLevelShowsItsThings) {
  // Empty pictures for every frame of the things in sight of the start.
  wadwriter::Archive blank;
  blank.magic = "PWAD";
  blank.marker("S_START");
  const wadwriter::Bytes none = wadwriter::makePatch(1, 1, {255}, 0, 0, 255);
  for (const char* name : {"SHOTA0", "CLIPA0", "STIMA0", "ARM1A0", "ARM1B0", "BON1A0", "BON1B0", "BON1C0", "BON1D0",
                           "BON2A0", "BON2B0", "BON2C0", "BON2D0"})
    blank.add(name, none);
  blank.marker("S_END");
  ASSERT_TRUE(blank.write(dir.file("blank.wad")));

  const std::string with = shoot({}, "with.pcx");
  const std::string without = shoot({"-file", dir.file("blank.wad")}, "without.pcx");
  std::vector<uint8_t> a, b;
  ASSERT_TRUE(readPixels(with, 320, 200, a));
  ASSERT_TRUE(readPixels(without, 320, 200, b));

  // Regions of 40 x 20 pixels between the console's message lines at the
  // top and the bottom of the view: the things stand on the floor, below
  // the middle of the view; nothing above the eye may change.
  int changedbelow = 0;
  for (int ry = 2; ry < 8; ++ry)
    for (int rx = 0; rx < 8; ++rx) {
      int differ = 0;
      for (int y = ry * 20; y < ry * 20 + 20; ++y)
        for (int x = rx * 40; x < rx * 40 + 40; ++x) {
          const size_t i = (static_cast<size_t>(y) * 320 + x) * 3;
          differ += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        }
      if (ry < 4)
        EXPECT_EQ(differ, 0) << "region " << rx << ", " << ry;
      else if (differ > 10)
        ++changedbelow;
    }
  EXPECT_GE(changedbelow, 2);
}

TEST_F(SampleThings, TheWeaponIsInHand) {
  // Empty pictures for the pistol and its flash.
  wadwriter::Archive blank;
  blank.magic = "PWAD";
  blank.marker("S_START");
  const wadwriter::Bytes none = wadwriter::makePatch(1, 1, {255}, 0, 0, 255);
  for (const char* name : {"PISGA0", "PISGB0", "PISGC0", "PISFA0"}) blank.add(name, none);
  blank.marker("S_END");
  ASSERT_TRUE(blank.write(dir.file("nogun.wad")));
  const std::string with = shoot({}, "gun.pcx");
  const std::string without = shoot({"-file", dir.file("nogun.wad")}, "nogun.pcx");
  std::vector<uint8_t> a, b;
  ASSERT_TRUE(readPixels(with, 320, 200, a));
  ASSERT_TRUE(readPixels(without, 320, 200, b));
  // The weapon stands at the bottom of the view around its middle column;
  // the view's left and right quarters do not change.
  auto differ = [&](int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        const size_t i = (static_cast<size_t>(y) * 320 + x) * 3;
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
      }
    return n;
  };
  EXPECT_GT(differ(130, 110, 200, 167), 300);
  EXPECT_EQ(differ(0, 40, 79, 167), 0);
  EXPECT_EQ(differ(240, 40, 319, 167), 0);
}

}  // namespace
