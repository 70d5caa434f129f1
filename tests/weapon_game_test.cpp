// The real program on the sample base archive under a virtual display: the
// pistol rises into view after the start, and a soldier summoned in front
// of the player falls to it while the fire key is held by an outside input
// tool.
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

TEST(WeaponGame, ThePistolIsDrawnAndKillsASoldierInFront) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!haveTool("xdotool") || !haveTool("compare")) GTEST_SKIP() << "xdotool or ImageMagick missing";
  harness::PrivateDisplay display;
  ASSERT_FALSE(display.name.empty()) << "no virtual display could be started";
  const std::string on = "DISPLAY=" + display.name + " ";
  harness::TempDir dir;
  // Shots: the weapon still low after the start, raised, a soldier just
  // summoned in front while the fire key is held, and long after the
  // shooting. No other monsters wake to the noise; the message lines stay
  // off the view; the player neither takes damage nor is pushed by the
  // soldier's shots, and shots that miss leave no marks on the walls, so the
  // view keeps still.
  dir.write("autoexec.cfg",
            "con_hudtime 0\nsplats 0\nwait 1\ngod\nnoclip\nscreenshot\nwait 40\nscreenshot\nwait 70\nsummon 1\nwait 1\n"
            "screenshot\nwait 420\nscreenshot\nwait 2\nquit\n");
  const std::string raisedShot = dir.file("BRAK0001.pcx");

  std::thread keys([&] {
    if (!waitForFile(raisedShot, 60)) return;
    std::system((on + "xdotool search --sync --name Vantor windowfocus --sync >/dev/null 2>&1").c_str());
    std::system((on + "xdotool keydown Control_L && sleep 6 && " + on + "xdotool keyup Control_L").c_str());
  });
  const harness::RunResult r = harness::runVantor({"-iwad", harness::buildDir() + "/vantorsample.wad", "-warp", "1",
                                                   "1", "+spawnmonsters", "0", "-width", "320", "-height", "200"},
                                                  dir.path, {{"DISPLAY", display.name}}, 120);
  keys.join();
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  const std::string low = dir.file("BRAK0000.pcx");
  const std::string raised = raisedShot;
  const std::string soldier = dir.file("BRAK0002.pcx");
  const std::string after = dir.file("BRAK0003.pcx");
  ASSERT_TRUE(std::filesystem::exists(after)) << r.out << r.err;
  // The bottom middle of the view, where the weapon in hand comes up.
  const std::string hand = "[120x60+100+108]";
  EXPECT_GT(differingPixels(low, raised, hand), 300);
  // The band of the horizon across the view: a soldier standing anywhere in
  // front reaches above the eye and crosses it, a dead one lies below it.
  const std::string upright = "[320x6+0+81]";
  EXPECT_GT(differingPixels(raised, soldier, upright), 50);
  EXPECT_EQ(differingPixels(raised, after, upright), 0);
}

}  // namespace
