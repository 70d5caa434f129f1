// The real program on the sample base archive under a virtual display: it
// must show a 3D view of the first level, in one and several views and
// modes. Screenshots are decoded by ImageMagick, not by our own code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

struct Histogram {
  long pixels = 0;
  long largest = 0;   // pixels of the most common colour
  int colours = 0;    // distinct colours
};

// Reads a picture through ImageMagick's histogram output, one line per colour:
//   "   1234: (  12, 34, 56) #0C2238 srgb(12,34,56)"
bool histogram(const std::string& path, Histogram& h) {
  const std::string cmd = "convert '" + path + "' -format %c histogram:info:- 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return false;
  char line[512];
  while (fgets(line, sizeof line, p.get())) {
    const long count = std::strtol(line, nullptr, 10);
    if (count <= 0) continue;
    h.pixels += count;
    h.largest = std::max(h.largest, count);
    h.colours++;
  }
  return h.pixels > 0;
}

// Image size through ImageMagick.
std::string dimensions(const std::string& path) {
  const std::string cmd = "identify -format %wx%h '" + path + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  char buf[64] = {0};
  if (p && fgets(buf, sizeof buf, p.get())) return buf;
  return {};
}

struct SampleGame : testing::Test {
  harness::TempDir dir;
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
  // Runs the first level with extra options and console lines, waits a
  // second of game time, takes a screenshot and quits.
  std::string shoot(const std::vector<std::string>& extra, const std::string& setup = "") {
    dir.write("autoexec.cfg", setup + "wait 35\nscreenshot\nwait 2\nquit\n");
    std::vector<std::string> args = {"-iwad", harness::buildDir() + "/vantorsample.wad", "-warp", "1", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    const harness::RunResult r = harness::runVantor(args, dir.path, {}, 120);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      if (e.path().extension() == ".pcx") return e.path().string();
    ADD_FAILURE() << "no screenshot written\n" << r.out << r.err;
    return {};
  }
};

// A 3D view shows walls, floors, ceilings and sky in many shades: far more
// than a blank frame or one filled with a single colour.
void expectThreeDimensionalView(const std::string& pcx, const std::string& size) {
  ASSERT_FALSE(pcx.empty());
  EXPECT_EQ(dimensions(pcx), size);
  Histogram h;
  ASSERT_TRUE(histogram(pcx, h)) << pcx;
  EXPECT_GE(h.colours, 12) << pcx;
  EXPECT_LT(h.largest, h.pixels / 2) << pcx;
}

TEST_F(SampleGame, FirstLevelIsDrawnInThreeDimensions) {
  expectThreeDimensionalView(shoot({"-width", "320", "-height", "200"}), "320x200");
}

TEST_F(SampleGame, LargerModeDrawsTheSameLevel) {
  expectThreeDimensionalView(shoot({"-width", "640", "-height", "400"}), "640x400");
}

TEST_F(SampleGame, TwoAndFourSplitViews) {
  for (const char* views : {"1", "3"}) {
    SCOPED_TRACE(views);
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      if (e.path().extension() == ".pcx") std::filesystem::remove(e.path());
    expectThreeDimensionalView(shoot({"-width", "640", "-height", "400"}, std::string("splitscreen ") + views + "\n"),
                               "640x400");
  }
}

}  // namespace
