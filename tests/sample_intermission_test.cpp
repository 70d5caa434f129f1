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

bool haveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

// Number of pixels in which two pictures differ, through ImageMagick; -1 on failure.
long differingPixels(const std::string& a, const std::string& b) {
  const std::string cmd = "compare -metric AE '" + a + "' '" + b + "' null: 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  char buf[128] = {0};
  if (!p || !fgets(buf, sizeof buf, p.get())) return -1;
  char* end = nullptr;
  const double n = std::strtod(buf, &end);
  return end == buf ? -1 : static_cast<long>(n);
}

bool waitForFile(const std::string& path, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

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
