// Demo files (the first free name, the 220-byte header), timed demos and
// their report, and the compatibility version's table rows and switches; in
// process and in the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/m_misc.h"
#include "game/d_clisrv.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "harness.h"
#include "p_world.h"
#include "platform/i_util.h"
#include "play/p_specials.h"
#include "render/r_main.h"
#include "savefile.h"

namespace {

// Records demos without tics and reads their bytes back, moves the engine between compatibility
// versions, and times a demo against the real clock. The first tests call the engine in process;
// the last ones start the built program with an autoexec.cfg and judge its exit status, output and
// files. The in-process tests share the engine's globals, so those that switch versions return to
// 200 at the end. A file that cannot be opened reads as an empty vector, which the size checks
// catch.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Begins and ends a recording with no tic between, so a file that opens holds the header alone.
// The flag is cleared whatever happened, also after a failed open, so that no later test starts
// out recording.
void recordOnce(const std::string& name) {
  G_RecordDemo(name.c_str());
  G_BeginRecording();
  G_CheckDemoStatus();  // closes the file
  demorecording = false;
}

std::vector<std::string> queued;
// Takes the place of a real command and notes the line it was called with, its words joined by
// single spaces. A command is a plain function that cannot carry a vector along, so the lines go
// to the global queued.
void recordLine() {
  std::string line = COM_Argv(0);
  for (int i = 1; i < COM_Argc(); i++) line += std::string(" ") + COM_Argv(i);
  queued.push_back(line);
}

}  // namespace

TEST(DemoFile, EachRecordingTakesTheFirstFreeNameAndHoldsTheHeader) {
  harness::TempDir dir;
  const std::string name = dir.file("demo");
  recordOnce(name);
  recordOnce(name);
  recordOnce(name);
  for (const char* file : {"demo.vdf", "demo-000.vdf", "demo-001.vdf"}) {
    SCOPED_TRACE(file);
    const std::vector<uint8_t> f = readFile(dir.file(file));
    // Stops the test on a wrong size, since the reads below use fixed offsets up to byte 220.
    ASSERT_EQ(f.size(), 220u);
    EXPECT_EQ(savefile::text(f, 0, 4), "VDF8");
    EXPECT_EQ(savefile::u32(f, 4), 0u);
    // The number of bytes after this field: it ends at 12, and 12 + 208 = 220.
    EXPECT_EQ(savefile::u32(f, 8), 208u);
    EXPECT_EQ(savefile::u32(f, 12), 0xDEADBEEFu);
    const uint32_t sizes[10] = {2, 4, 4, 4, 4, 8, 2, 4, 8, 16};
    // Ten four-byte numbers from offset 16 end at 56, where the first text field begins.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(savefile::u32(f, 16 + 4 * i), sizes[i]);
    EXPECT_EQ(savefile::text(f, 56, 32).rfind("GCC ", 0), 0u);
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 88, f.begin() + 92), (std::vector<uint8_t>{200, 1, 0, 'a'}));
    EXPECT_EQ(savefile::text(f, 92, 32), "Roasted Parsnip");
    EXPECT_FALSE(savefile::text(f, 124, 32).empty());
    // The forms of the compiler's date and time macros, with a day below 10 padded by a space.
    // Patterns are used because the values change with each build.
    EXPECT_TRUE(std::regex_match(savefile::text(f, 156, 32), std::regex("[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}")));
    EXPECT_TRUE(std::regex_match(savefile::text(f, 188, 32), std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}")));
  }
  EXPECT_EQ(VDF_DEMO_StartRecording(), 1);  // no file open
  EXPECT_EQ(VDF_DEMO_EndRecording(), 1);
}

TEST(DemoFile, LongNamesFullFoldersAndFailedOpensAreReported) {
  harness::TempDir dir;
  harness::ConsoleCapture console;
  // A name longer than the file system takes: the path is not cut, the
  // open fails and says so.
  recordOnce(dir.file(std::string(300, 'd')));
  EXPECT_NE(console.text().find("could not open"), std::string::npos) << console.text();
  // recordOnce goes on to begin and end the recording after a failed open, so the file pointer
  // must be null by then.
  EXPECT_EQ(DemoFile, nullptr);

  // Every numbered name taken: the search ends with a message.
  console.clear();
  dir.write("full.vdf", "");
  // Together with full.vdf this takes 1001 names, the plain one and the numbers 000 to 999.
  for (int i = 0; i < 1000; ++i) dir.write(va("full-%03i.vdf", i), "");
  recordOnce(dir.file("full"));
  EXPECT_NE(console.text().find("no free demo file name"), std::string::npos) << console.text();
  EXPECT_EQ(DemoFile, nullptr);
}

TEST(CompatibilityVersion, EachVersionSetsItsRowsAndSwitches) {
  playworld::TableGuard guard;
  const int32_t pushers = allow_pushers;
  // Going to 200 first makes the saved blood row the one that the return to 200 must bring back.
  G_Downgrade(200);
  const MapObjectInfo blood = mobjinfo[MT_BLOOD];

  // Below 109: refused, nothing changed.
  tarvsupport = 1;
  // A refusal returns 0 and leaves the version and the switches as they were.
  EXPECT_EQ(G_Downgrade(108), 0);
  EXPECT_EQ(demoversion, 200);
  EXPECT_EQ(tarvsupport, 1);

  // What one version must leave in the tables; switches is the value expected of all three globals
  // checked at the end of the loop.
  struct Case {
    int version;
    Fixed radius, height;
    int32_t flags;
    bool smoke;
    int32_t switches;
  };
  // The neighbours show the limits: the blood row changes between 129 and 130, the switches
  // between 128 and 129, and the smoke is gone at 124 but there at 128. Going down first and then
  // up to 130 and 200 shows that the old rows are replaced again.
  const Case cases[] = {
      {129, 20 * FRACUNIT, 16 * FRACUNIT, static_cast<int32_t>(MF_NOBLOCKMAP), true, 1},
      {128, 20 * FRACUNIT, 16 * FRACUNIT, static_cast<int32_t>(MF_NOBLOCKMAP), true, 0},
      {124, 20 * FRACUNIT, 16 * FRACUNIT, static_cast<int32_t>(MF_NOBLOCKMAP), false, 0},
      {130, 3 * FRACUNIT, 0, 0, true, 1},
      {200, 3 * FRACUNIT, 0, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(G_Downgrade(c.version), 1);
    EXPECT_EQ(demoversion, c.version);
    EXPECT_EQ(mobjinfo[MT_BLOOD].radius, c.radius);
    EXPECT_EQ(mobjinfo[MT_BLOOD].height, c.height);
    EXPECT_EQ(mobjinfo[MT_BLOOD].flags, c.flags);
    for (int s : {S_ROCKET, S_SKULL_ATK3, S_SKULL_ATK4})
      EXPECT_EQ(states[s].action.acp1 == A_SmokeTrailer, c.smoke) << s;
    EXPECT_EQ(tarvsupport, c.switches);
    EXPECT_EQ(allow_pushers, c.switches);
    EXPECT_EQ(variable_friction, c.switches);
  }
  EXPECT_EQ(mobjinfo[MT_BLOOD].radius, blood.radius);

  // The oldest version gives the first four players their colours and the
  // old weapon switch, and all of them autoaim.
  for (Player& p : players) p.autoaim = 0;
  G_Downgrade(109);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(players[i].skincolor, i);
    EXPECT_EQ(players[i].classicswitch, 1);
  }
  // A player far beyond the first four shows that autoaim is not limited to them.
  EXPECT_EQ(players[31].autoaim, 1);
  G_Downgrade(200);

  // A patched row stays patched through the new games that set 200 again.
  mobjinfo[MT_BLOOD].radius = 7 * FRACUNIT;
  states[S_ROCKET].action = StateAction();
  // The version is already 200, so neither call may write saved rows over the patch.
  G_Downgrade(200);
  G_Downgrade(200);
  EXPECT_EQ(mobjinfo[MT_BLOOD].radius, 7 * FRACUNIT);
  EXPECT_TRUE(states[S_ROCKET].action.empty());
  // The version changes above altered this switch and the players, so both are put back by hand.
  allow_pushers = pushers;
  for (Player& p : players) p = Player{};
}

TEST(TimedDemo, StartsOneTicPerPassAndReportsWhenStopped) {
  harness::ConsoleCapture console;
  COM_Init();
  // With playdemo replaced, the queued line can be checked without opening a demo.
  COM_AddCommand("playdemo", recordLine);
  queued.clear();
  // Any value but 0 would do; it makes the reset by G_TimeDemo visible.
  framecount = 99;
  G_TimeDemo("x");
  EXPECT_EQ(timingdemo, 1);
  EXPECT_EQ(singletics, 1);
  EXPECT_EQ(framecount, 0);
  COM_BufExecute();
  EXPECT_EQ(queued, std::vector<std::string>{"playdemo x"});

  // Stopped in the tic timing began: nothing is reported, timing goes on.
  int stopped;
  // The clock may advance between reading it and the check. The round counts only if the time is
  // still the same afterwards; otherwise it is tried again.
  for (;;) {
    demostarttime = I_GetTime();
    stopped = G_CheckDemoStatus();
    if (I_GetTime() == demostarttime) break;
  }
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(timingdemo, 1);
  EXPECT_EQ(console.text().find("timed"), std::string::npos);

  // A little later: the report, in floating point, and timing ends.
  framecount = 70;
  // Puts the start 35 tics, one second, back: 70 frames give 70 fps. If the clock moves on to 36
  // tics the rate is 70 * 35 / 36, about 68.06, so the expected values are worked out from the
  // reported tics.
  demostarttime = I_GetTime() - 35;
  EXPECT_EQ(G_CheckDemoStatus(), 1);
  EXPECT_EQ(timingdemo, 0);
  EXPECT_EQ(singletics, 0);
  std::smatch m;
  const std::string out = console.text();
  ASSERT_TRUE(std::regex_search(out, m, std::regex("timed [0-9]+ gametics in ([0-9]+) realtics\n([0-9.]+) secondes, "
                                                   "([0-9.]+) avg fps\n")))
      << out;
  const double realtics = std::stod(m[1]), seconds = std::stod(m[2]), fps = std::stod(m[3]);
  EXPECT_GE(realtics, 35);
  EXPECT_NEAR(seconds, realtics / 35.0, 1e-5);
  EXPECT_NEAR(fps, 70 * 35.0 / realtics, 1e-4);
  G_Downgrade(200);
}

// ---- The real program ---------------------------------------------------------

namespace {

// Each test has a folder of its own, and the runs inside one test share it.
struct ProgramDemo : ::testing::Test {
  harness::TempDir dir;
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
  harness::RunResult run(const std::vector<std::string>& extra, const std::string& autoexec) {
    dir.write("autoexec.cfg", autoexec);
    std::vector<std::string> args = {"-iwad", harness::buildDir() + "/vantorsample.wad"};
    args.insert(args.end(), extra.begin(), extra.end());
    return harness::runVantor(args, dir.path, {}, 120);
  }
};

}  // namespace

TEST_F(ProgramDemo, RecordingTwiceWritesTwoHeaders) {
  // Both runs use the same folder, so the second process must find demo.vdf there and take the
  // first numbered name.
  for (int i = 0; i < 2; ++i) {
    const harness::RunResult r = run({"-record", "demo"}, "wait 5\nquit\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }
  for (const char* file : {"demo.vdf", "demo-000.vdf"}) {
    const std::vector<uint8_t> f = readFile(dir.file(file));
    EXPECT_EQ(f.size(), 220u) << file;
    // The size check above does not stop the test, so the text is read only from a full header.
    if (f.size() == 220u) EXPECT_EQ(savefile::text(f, 0, 4), "VDF8");
  }
}

TEST_F(ProgramDemo, ATimedDemoReportsAPlausibleFrameRateAtStopOrAtExit) {
  // The first script ends the timing with stopdemo; the second quits while it runs, so the report
  // must also come from the exit path.
  for (const char* autoexec : {"wait 35\ntimedemo x\nwait 70\nstopdemo\nwait 2\nquit\n",
                               "wait 35\ntimedemo x\nwait 70\nquit\n"}) {
    SCOPED_TRACE(autoexec);
    const harness::RunResult r = run({"+map", "E1M1"}, autoexec);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("([0-9.]+) secondes, ([0-9.]+) avg fps"))) << r.out;
    const double seconds = std::stod(m[1]), fps = std::stod(m[2]);
    EXPECT_GT(seconds, 0.0);
    // The limits are wide because the speed depends on the machine; they catch a zero or absurd
    // rate, and the pattern above already refuses words such as inf and nan.
    EXPECT_GT(fps, 0.5);
    EXPECT_LT(fps, 100000.0);
  }
}
