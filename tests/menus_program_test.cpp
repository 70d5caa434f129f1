// The real program on the sample base archive under a virtual display of its
// own, driven by keys from an outside input tool: it opens on the title page,
// Esc opens the main menu, a new game from the menus reaches the first level;
// the console opens with its key and runs a typed command.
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

struct Program : testing::Test {
  harness::PrivateDisplay display;
  harness::TempDir dir;
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    if (!haveTool("xdotool") || !haveTool("compare")) GTEST_SKIP() << "xdotool or ImageMagick missing";
    ASSERT_FALSE(display.name.empty()) << "no virtual display could be started";
  }
  void keys(const std::string& words) {
    const std::string on = "DISPLAY=" + display.name + " ";
    std::system((on + "xdotool search --sync --name Vantor windowfocus --sync >/dev/null 2>&1").c_str());
    std::system((on + "xdotool " + words + " >/dev/null 2>&1").c_str());
  }
  harness::RunResult run(const std::vector<std::string>& extra, int width = 320, int height = 200) {
    std::vector<std::string> args = {"-iwad", harness::buildDir() + "/vantorsample.wad", "-width",
                                     std::to_string(width), "-height", std::to_string(height)};
    args.insert(args.end(), extra.begin(), extra.end());
    return harness::runVantor(args, dir.path,
                              {{"DISPLAY", display.name}, {"BRAKWADDIR", ""}, {"BRAKWADPATH", ""}}, 120);
  }
};

TEST_F(Program, TitleThenMenuThenANewGame) {
  // Shots of the title and of the menu after Esc; then the classic path
  // (New Game, classic, first episode, first skill) and a bound key for the
  // shot of the game, where "kill" tells a level from the title pages. The
  // command buffer must not be held in a wait when the menu queues the map.
  dir.write("autoexec.cfg",
            "con_hudtime 0\nbind F5 \"screenshot;kill;quit\"\nwait 70\nscreenshot\nwait 105\nscreenshot\n");
  std::thread driver([&] {
    if (!waitForFile(dir.file("BRAK0000.pcx"), 60)) return;
    keys("key Escape");
    if (!waitForFile(dir.file("BRAK0001.pcx"), 60)) return;
    keys("key --delay 150 Return Return Return Return");
    std::this_thread::sleep_for(std::chrono::seconds(4));
    keys("key F5");
  });
  const harness::RunResult r = run({});
  driver.join();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string title = dir.file("BRAK0000.pcx"), menu = dir.file("BRAK0001.pcx"),
                    game = dir.file("BRAK0002.pcx");
  ASSERT_TRUE(std::filesystem::exists(game)) << r.out;
  EXPECT_GT(differingPixels(title, menu), 320 * 200 / 10);
  EXPECT_GT(differingPixels(title, game), 320 * 200 / 4);
  EXPECT_EQ(r.out.find("The Kill command cannot be used outside a game."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Player ended it all."), std::string::npos) << r.out;
}

TEST_F(Program, ConsoleOpensWithItsKeyAndRunsATypedCommand) {
  dir.write("autoexec.cfg", "con_hudtime 0\nwait 70\nscreenshot\nwait 140\nscreenshot\nwait 1\nquit\n");
  std::thread driver([&] {
    if (!waitForFile(dir.file("BRAK0000.pcx"), 60)) return;
    keys("key grave");
    keys("type --delay 60 version");
    keys("key Return");
  });
  // At 640x400 the open band (25 rows of the 8-row font) covers the top half.
  const harness::RunResult r = run({"-nomonsters", "+map", "E1M1"}, 640, 400);
  driver.join();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string closed = dir.file("BRAK0000.pcx"), open = dir.file("BRAK0001.pcx");
  ASSERT_TRUE(std::filesystem::exists(open)) << r.out;
  EXPECT_NE(r.out.find("Vantor 1.0a \"Roasted Parsnip\""), std::string::npos) << r.out;
  // The band covers the top of the view; the rows below it are the view.
  EXPECT_GT(differingPixels(closed, open, "[640x200+0+0]"), 640 * 200 / 4);
  EXPECT_LT(differingPixels(closed, open, "[640x150+0+250]"), 640 * 150 / 10);
}

}  // namespace
