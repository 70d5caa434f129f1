// The real program on the sample base archive under a virtual display: in
// the specials level the player starts facing a switch; the use key, sent
// by an outside input tool, opens the door beside it, and the view changes
// where the door was.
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

TEST(SampleSwitch, UsingTheFirstSwitchOpensItsDoor) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!haveTool("xdotool") || !haveTool("compare")) GTEST_SKIP() << "xdotool or ImageMagick missing";
  harness::PrivateDisplay display;
  ASSERT_FALSE(display.name.empty()) << "no virtual display could be started";
  const std::string on = "DISPLAY=" + display.name + " ";
  harness::TempDir dir;
  // Two shots before the key, one after the door had time to open (it
  // stays open for 150 tics before it closes again). Use goes on a key that
  // types no character, which the console would take.
  dir.write("autoexec.cfg",
            "con_hudtime 0\nsetcontrol1 use INS\nwait 35\nscreenshot\nwait 35\nscreenshot\nwait 140\nscreenshot\nwait 2\n"
            "quit\n");
  const std::string before = dir.file("BRAK0001.pcx");

  std::thread keys([&] {
    if (!waitForFile(before, 60)) return;
    std::system((on + "xdotool search --sync --name Vantor windowfocus --sync >/dev/null 2>&1").c_str());
    std::system((on + "xdotool keydown Insert && sleep 0.3 && " + on + "xdotool keyup Insert").c_str());
  });
  const harness::RunResult r = harness::runVantor(
      {"-iwad", harness::buildDir() + "/vantorsample.wad", "-warp", "1", "3", "-width", "320", "-height", "200"},
      dir.path, {{"DISPLAY", display.name}}, 120);
  keys.join();
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  const std::string first = dir.file("BRAK0000.pcx");
  const std::string after = dir.file("BRAK0002.pcx");
  ASSERT_TRUE(std::filesystem::exists(after)) << r.out << r.err;
  const long still = differingPixels(first, before);
  const long opened = differingPixels(before, after);
  ASSERT_GE(still, 0);
  // The corridor beyond the open door fills a good part of the frame.
  EXPECT_GT(opened, 320 * 200 / 20);
  EXPECT_GT(opened, 4 * still);
}

}  // namespace
