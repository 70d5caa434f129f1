// The real program on the sample base archive under a virtual display, the
// forward key held for a second by an outside input tool: the view must
// stand still without input and move when the player walks.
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

TEST(Walk, ForwardKeyMovesTheView) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!haveTool("xdotool") || !haveTool("compare")) GTEST_SKIP() << "xdotool or ImageMagick missing";
  // Alone on a display of its own: the key must reach this program's window,
  // not that of another test running at the same time.
  harness::PrivateDisplay display;
  ASSERT_FALSE(display.name.empty()) << "no virtual display could be started";
  const std::string on = "DISPLAY=" + display.name + " ";
  harness::TempDir dir;
  // Two shots standing still, then time for the key, then a shot after it.
  // The console's message lines are kept off the view, so the "saved" line
  // of the first shot does not show in the second.
  dir.write("autoexec.cfg",
            "con_hudtime 0\nwait 35\nscreenshot\nwait 35\nscreenshot\nwait 350\nscreenshot\nwait 2\nquit\n");
  const std::string still = dir.file("BRAK0001.pcx");

  std::thread keys([&] {
    if (!waitForFile(still, 60)) return;
    std::system((on + "xdotool search --sync --name Vantor windowfocus --sync >/dev/null 2>&1").c_str());
    std::system((on + "xdotool keydown Up && sleep 1 && " + on + "xdotool keyup Up").c_str());
  });
  const harness::RunResult r = harness::runVantor(
      {"-iwad", harness::buildDir() + "/vantorsample.wad", "-warp", "1", "1", "-width", "320", "-height", "200"},
      dir.path, {{"DISPLAY", display.name}}, 120);
  keys.join();
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  const std::string first = dir.file("BRAK0000.pcx");
  const std::string walked = dir.file("BRAK0002.pcx");
  ASSERT_TRUE(std::filesystem::exists(walked)) << r.out << r.err;
  // Standing still, the view does not change but for the few pixels of the
  // sparkling items in sight; the status bar's face below it looks around.
  EXPECT_LT(differingPixels(first, still, "[320x168+0+0]"), 320 * 168 / 100);
  // A second of walking brings the far wall much nearer: most of the frame changes.
  EXPECT_GT(differingPixels(still, walked), 320 * 200 / 4);
}

}  // namespace
