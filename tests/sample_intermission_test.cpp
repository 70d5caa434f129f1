// The real program on the sample base archive: "exitlevel" shows the
// intermission over the whole frame, three presses of fire take the player
// through it, and the next level starts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "harness.h"

namespace {

using harness::differingPixels;
using harness::haveTool;
using harness::waitForFile;

TEST(SampleIntermission, ExitLevelShowsTheIntermissionThenTheNextLevel) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!haveTool("xdotool") || !haveTool("compare")) GTEST_SKIP() << "xdotool or ImageMagick missing";
  harness::PrivateDisplay display;
  ASSERT_FALSE(display.name.empty()) << "no virtual display could be started";
  const std::string on = "DISPLAY=" + display.name + " ";
  harness::TempDir dir;
  // The level, then the intermission; the presses come after the second
  // shot; then the next level.
  dir.write("autoexec.cfg", "wait 35\nscreenshot\nexitlevel\nwait 70\nscreenshot\nwait 700\nscreenshot\nwait 2\nquit\n");
  const std::string interShot = dir.file("BRAK0001.pcx");
  std::thread keys([&] {
    if (!waitForFile(interShot, 60)) return;
    std::system((on + "xdotool search --sync --name Vantor windowfocus --sync >/dev/null 2>&1").c_str());
    for (int i = 0; i < 3; i++)
      std::system((on + "xdotool keydown Control_L && sleep 0.3 && " + on + "xdotool keyup Control_L && sleep 0.5").c_str());
  });
  const harness::RunResult r = harness::runVantor(
      {"-iwad", harness::buildDir() + "/vantorsample.wad", "-warp", "1", "1", "-width", "320", "-height", "200"},
      dir.path, {{"DISPLAY", display.name}}, 120);
  keys.join();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string level = dir.file("BRAK0000.pcx");
  const std::string next = dir.file("BRAK0002.pcx");
  ASSERT_TRUE(std::filesystem::exists(next)) << r.out << r.err;
  EXPECT_GT(differingPixels(level, interShot), 320 * 200 / 2);
  EXPECT_GT(differingPixels(interShot, next), 320 * 200 / 2);
  EXPECT_GT(differingPixels(level, next), 320 * 200 / 4);  // another level, not the first again
}

}  // namespace
