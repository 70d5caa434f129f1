// The real program shows distance and sector light: a long room of the
// sample archive's textures, added as a level of its own, seen from one end
// under a virtual display. Screenshots are measured by ImageMagick.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "mapwriter.h"
#include "wadwriter.h"

namespace {

// Mean brightness (0..1) of a region of a picture.
double brightness(const std::string& path, int x, int y, int w, int h) {
  const std::string cmd = "convert '" + path + "' -crop " + std::to_string(w) + "x" + std::to_string(h) + "+" +
                          std::to_string(x) + "+" + std::to_string(y) +
                          " -colorspace gray -format '%[fx:mean]' info:- 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  char buf[64] = {0};
  if (!p || !fgets(buf, sizeof buf, p.get())) return -1;
  return std::strtod(buf, nullptr);
}

struct LightGame : testing::Test {
  harness::TempDir dir;
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  // A room 128 wide and 2048 long of one light level, the eye at its west
  // end looking east along it.
  std::string shoot(int light) {
    wadwriter::Map m;
    wadwriter::MapSector sec;
    sec.floorheight = 0;
    sec.ceilingheight = 128;
    sec.floorpic = "FTILES";
    sec.ceilingpic = "CLIGHT";
    sec.lightlevel = light;
    m.addRect(m.addSector(sec), 0, -64, 2048, 64, "WBRICK");
    m.addThing(48, 0, 1, 0);
    wadwriter::Archive pwad;
    wadwriter::addMap(pwad, "E1M1", m);
    const std::string file = dir.path + "/room.wad";
    EXPECT_TRUE(pwad.write(file));
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      if (e.path().extension() == ".pcx") std::filesystem::remove(e.path());
    dir.write("autoexec.cfg", "wait 35\nscreenshot\nwait 2\nquit\n");
    const std::vector<std::string> args = {"-iwad", harness::buildDir() + "/vantorsample.wad", "-file", file,
                                           "-warp", "1", "1", "-width", "320", "-height", "200"};
    const harness::RunResult r = harness::runVantor(args, dir.path, {}, 120);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      if (e.path().extension() == ".pcx") return e.path().string();
    ADD_FAILURE() << "no screenshot written\n" << r.out << r.err;
    return {};
  }
};

TEST_F(LightGame, FarWallsAndFloorsAreDarkerAndDarkRoomsDarkerStill) {
  struct Shot {
    int light;
    double nearwall, farwall, nearfloor, farfloor, frame;
  };
  std::vector<Shot> shots;
  for (int light : {255, 160, 96}) {
    const std::string pcx = shoot(light);
    ASSERT_FALSE(pcx.empty());
    // The view is 320 x 168 above the bar, its horizon on row 84. At the
    // horizon the side wall runs from 64 units away at the screen's edge
    // to 640 units at column 144. Floors: rows near the view's foot lie 90
    // units away, rows just below the end wall over 1000.
    shots.push_back({light, brightness(pcx, 0, 83, 8, 2), brightness(pcx, 140, 83, 8, 2),
                     brightness(pcx, 120, 155, 80, 10), brightness(pcx, 156, 89, 8, 3),
                     brightness(pcx, 0, 0, 320, 168)});
  }
  for (const Shot& s : shots) {
    SCOPED_TRACE("light " + std::to_string(s.light));
    ASSERT_GT(s.nearwall, 0.0);
    ASSERT_GT(s.nearfloor, 0.0);
    if (s.light == 255) {
      // Full light fades by a step at most (the wall's mortar varies).
      EXPECT_GT(s.farwall, 0.6 * s.nearwall);
      EXPECT_GT(s.farfloor, 0.8 * s.nearfloor);
    } else {
      EXPECT_LT(s.farwall, 0.5 * s.nearwall);
      EXPECT_LT(s.farfloor, 0.7 * s.nearfloor);
    }
  }
  EXPECT_GT(shots[0].frame, 1.2 * shots[1].frame);
  EXPECT_GT(shots[1].frame, 1.2 * shots[2].frame);
}

}  // namespace
