// Start-up: base archive identification over scratch directories holding
// header-only archives, the start-up file list, and the command-line options
// turned into the first map and console lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <glib.h>
#include <unistd.h>

#include "core/command.h"
#include "core/console.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "fixtures.h"
#include "harness.h"
#include "core/m_argv.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/st_stuff.h"
#include "platform/i_util.h"
#include "render/screen.h"
#include "wadwriter.h"

namespace {

using harness::CommandLine;

// Each slot is set back to null after it is freed, because startupList() reads up to the first
// null and a second call would otherwise free the same name twice. g_free accepts null, so slots
// that were not filled need no test.
void clearStartupList() {
  for (auto& f : startupwadfiles) {
    g_free(f);
    f = nullptr;
  }
}

// No archive found and no edition decided yet.
void forgetIdentification() {
  clearStartupList();
  // The two values set here are also what IwadOption expects for "mygame.wad": an archive whose
  // name is not in the table leaves the edition as undecided as it was before the search.
  gamemode = indetermined;
  gamemission = brak;
}

std::vector<std::string> startupList() {
  std::vector<std::string> list;
  // The list ends at the first null slot, so a gap would hide whatever follows it. The index bound
  // is tested first and stops the loop when all MAX_STARTUP_FILES slots are taken.
  for (int i = 0; i < MAX_STARTUP_FILES && startupwadfiles[i]; i++) list.push_back(startupwadfiles[i]);
  return list;
}

// A base archive as far as identification reads it: the header alone.
std::string headerOnly(const char* magic, int32_t lumps, int32_t offset) {
  // The explicit length copies exactly four characters, without a terminating zero. With the two
  // 32-bit numbers below, the result is 12 bytes long.
  std::string h(magic, 4);
  // Both numbers are written low byte first whatever the host's byte order: 2306 is 0x0902 and
  // becomes 02 09 00 00. Most callers pass 0 lumps and offset 12, an empty directory starting
  // right after the header.
  for (int32_t v : {lumps, offset})
    for (int b = 0; b < 4; b++) h += static_cast<char>((static_cast<uint32_t>(v) >> (8 * b)) & 0xff);
  return h;
}

using harness::Environment;

// The search always tries the working directory first: run in an empty one.
struct Identify : testing::Test {
  harness::TempDir cwd;
  // Archives go in here and not in the working directory, so a test finds them only through the
  // environment or an option that names this directory.
  harness::TempDir dir;
  harness::FatalTrap trap;
  harness::ConsoleCapture console;
  std::string oldcwd;
  void SetUp() override {
    // The returned string belongs to the caller, so it is copied and freed. The copy is made
    // before the chdir, which lets TearDown go back even if that chdir fails.
    char* here = g_get_current_dir();
    oldcwd = here;
    g_free(here);
    ASSERT_EQ(chdir(cwd.path.c_str()), 0);
    // Values from the shell that started the tests would add search directories and could turn up
    // real archives. Each test sets what it needs itself.
    unsetenv("BRAKWADDIR");
    unsetenv("BRAKWADPATH");
    forgetIdentification();
    // Identification is fatal without the resource archive, so it is put here once. Tests that
    // search this directory add just the base archives.
    dir.write("vantor.wad", headerOnly("PWAD", 0, 12));
  }
  void TearDown() override {
    clearStartupList();
    EXPECT_EQ(chdir(oldcwd.c_str()), 0);
  }
};

TEST_F(Identify, EveryKnownNameGivesItsEdition) {
  struct Case {
    const char* file;
    int mission, mode;
  } cases[] = {
      {"brak2.wad", brak2, commercial},   {"brak2f.wad", brak2, commercial},
      {"braku.wad", brak, retail},        {"brak.wad", brak, registered},
      {"cindrale.wad", pack_cindrale, commercial}, {"kpx.wad", pack_kpx, commercial},
      {"quib1.wad", quib_mission, quib},  {"brak1.wad", brak, shareware},
      {"freebrak.wad", brak2, commercial}, {"libreq.wad", brak2, commercial},
  };
  for (const Case& c : cases) {
    // A fresh directory per row leaves one base archive to be found. In a shared one, the files of
    // earlier rows would still be there and could win by table order.
    harness::TempDir d;
    d.write(c.file, headerOnly("IWAD", 0, 12));
    d.write("vantor.wad", headerOnly("PWAD", 0, 12));
    Environment env;
    env.set("BRAKWADDIR", d.path);
    CommandLine cl("vantor", {});
    // The previous row's files and edition are dropped first. Otherwise the old names would still
    // stand in the list, and a search that decided nothing could pass with the old edition.
    forgetIdentification();
    IdentifyVersion();
    EXPECT_EQ(gamemode, c.mode) << c.file;
    EXPECT_EQ(gamemission, c.mission) << c.file;
    EXPECT_EQ(startupList(), (std::vector<std::string>{d.file(c.file), d.file("vantor.wad")})) << c.file;
  }
}

TEST_F(Identify, TableIsSearchedInRowOrder) {
  // The two files are written in the opposite order to the table, so creation order cannot explain
  // the result. Counted from 0, the rows are those of the table in EveryKnownNameGivesItsEdition:
  // kpx.wad is 5 and brak1.wad is 7.
  dir.write("brak1.wad", headerOnly("IWAD", 0, 12));
  dir.write("kpx.wad", headerOnly("IWAD", 0, 12));
  Environment env;
  env.set("BRAKWADDIR", dir.path);
  CommandLine cl("vantor", {});
  IdentifyVersion();
  EXPECT_EQ(gamemission, pack_kpx);  // row 5 comes before row 7
}

TEST_F(Identify, IwadOption) {
  dir.write("BRAK2.WAD", headerOnly("IWAD", 0, 12));
  dir.write("mygame.wad", headerOnly("IWAD", 0, 12));
  // This is what the missing.wad case falls back to. BRAK2.WAD does not win there, although
  // brak2.wad is an earlier row, because the table's lower-case name does not match it on a
  // case-sensitive file system. The 0-lump header makes it registered, not retail.
  dir.write("brak.wad", headerOnly("IWAD", 0, 12));
  Environment env;
  env.set("BRAKWADDIR", dir.path);
  struct Case {
    std::string iwad;
    int mode, mission;
    std::string found;
  } cases[] = {
      {dir.file("BRAK2.WAD"), commercial, brak2, dir.file("BRAK2.WAD")},  // names compare ignoring case
      {dir.file("mygame.wad"), indetermined, brak, dir.file("mygame.wad")},
      {"mygame.wad", indetermined, brak, dir.file("mygame.wad")},  // searched like every archive name
      {dir.file("missing.wad"), registered, brak, dir.file("brak.wad")},  // falls back to the table
  };
  for (const Case& c : cases) {
    CommandLine cl("vantor", {"-iwad", c.iwad});
    forgetIdentification();
    IdentifyVersion();
    EXPECT_EQ(gamemode, c.mode) << c.iwad;
    EXPECT_EQ(gamemission, c.mission) << c.iwad;
    // The check has to stop the test here, since taking element 0 of an empty list is undefined.
    ASSERT_FALSE(startupList().empty());
    EXPECT_EQ(startupList()[0], c.found);
  }
}

TEST_F(Identify, FourEpisodeHeaderRule) {
  // Retail needs both numbers: 2306 lumps with offset 12371396 passes, and one less in either
  // gives registered. Cutting the header to 10 bytes loses the upper half of the offset, and then
  // the lump count alone is not enough.
  struct Case {
    std::string contents;
    int mode;
  } cases[] = {
      {headerOnly("IWAD", 2306, 12371396), retail},
      {headerOnly("IWAD", 2306, 12371395), registered},
      {headerOnly("IWAD", 2305, 12371396), registered},
      {headerOnly("IWAD", 2306, 12371396).substr(0, 10), registered},  // short header
      {"", registered},
  };
  for (const Case& c : cases) {
    dir.write("brak.wad", c.contents);
    EXPECT_EQ(GetBrakVersion(dir.file("brak.wad").c_str()), c.mode) << c.contents.size();
  }
  // A file that cannot be opened counts as registered and is not an error.
  EXPECT_EQ(GetBrakVersion(dir.file("absent.wad").c_str()), registered);
}

TEST_F(Identify, SearchDirectoriesFromEnvironmentAndOptions) {
  harness::TempDir a, b, c;
  a.write("brak2.wad", headerOnly("IWAD", 0, 12));
  b.write("vantor.wad", headerOnly("PWAD", 0, 12));
  // This second brak2.wad makes the search order visible: the path in the list tells which
  // directory was tried first.
  c.write("brak2.wad", headerOnly("IWAD", 0, 12));
  {
    Environment env;
    // The variable holds several directories split by colons. The slash after the second must not
    // be doubled in the resulting path, which is compared as plain text.
    env.set("BRAKWADPATH", a.path + ":" + b.path + "/");
    CommandLine cl("vantor", {});
    clearStartupList();
    IdentifyVersion();
    EXPECT_EQ(startupList(), (std::vector<std::string>{a.file("brak2.wad"), b.file("vantor.wad")}));
  }
  {
    // "-waddir" comes before the environment.
    Environment env;
    env.set("BRAKWADDIR", a.path);
    // The option takes more than one directory. The base archive must come from the first of them
    // although the environment offers one too, and vantor.wad exists only in the second.
    CommandLine cl("vantor", {"-waddir", c.path, b.path});
    clearStartupList();
    IdentifyVersion();
    EXPECT_EQ(startupList(), (std::vector<std::string>{c.file("brak2.wad"), b.file("vantor.wad")}));
  }
}

TEST_F(Identify, ResourceArchiveNamedWithVantorwad) {
  harness::TempDir base;
  base.write("brak2.wad", headerOnly("IWAD", 0, 12));
  base.write("myres.wad", headerOnly("PWAD", 0, 12));
  Environment env;
  env.set("BRAKWADDIR", base.path);
  // Neither the working directory nor the base directory holds a vantor.wad, so identification can
  // succeed only by taking the file named here. It still goes second in the list, after the base
  // archive.
  CommandLine cl("vantor", {"-vantorwad", base.file("myres.wad")});
  IdentifyVersion();
  EXPECT_EQ(startupList(), (std::vector<std::string>{base.file("brak2.wad"), base.file("myres.wad")}));
}

TEST_F(Identify, MissingArchivesAreFatal) {
  // The fixture's own directory already holds vantor.wad, which would keep the second half of this
  // test from failing as expected.
  harness::TempDir empty;
  Environment env;
  env.set("BRAKWADDIR", empty.path);
  CommandLine cl("vantor", {});
  try {
    IdentifyVersion();
    FAIL() << "no base archive accepted";
  } catch (const harness::FatalError& e) {
    // rfind with position 0 can match only at the start, so this tests how the message begins and
    // leaves its ending free.
    EXPECT_EQ(std::string(e.what()).rfind("Vantor was unable to find an IWAD (brak.wad, brak2.wad, etc.).", 0), 0u)
        << e.what();
  }
  // With a base archive present the search gets past the first check, and the missing resource
  // archive becomes the reason to stop.
  empty.write("brak2.wad", headerOnly("IWAD", 0, 12));
  clearStartupList();
  try {
    IdentifyVersion();
    FAIL() << "no resource archive accepted";
  } catch (const harness::FatalError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Vantor was unable to find vantor.wad.", 0), 0u) << e.what();
  }
}

// ---- The start-up list ------------------------------------------------------

struct StartupList : testing::Test {
  harness::ConsoleCapture console;
  void SetUp() override { clearStartupList(); }
  void TearDown() override { clearStartupList(); }
};

TEST_F(StartupList, HoldsThirtyTwoFilesAndRefusesMore) {
  for (int i = 0; i < MAX_STARTUP_FILES; i++) EXPECT_TRUE(D_AddFile(("f" + std::to_string(i)).c_str()));
  EXPECT_FALSE(D_AddFile("one-too-many.wad"));
  EXPECT_NE(console.text().find("one-too-many.wad"), std::string::npos);
  EXPECT_EQ(startupList().size(), static_cast<size_t>(MAX_STARTUP_FILES));
  // The array has one slot more than the limit. It must stay null even when the list is full, as
  // it marks the end for code that reads up to a null.
  EXPECT_EQ(startupwadfiles[MAX_STARTUP_FILES], nullptr);
}

TEST_F(StartupList, DevMapsFilesAndPatchesInCommandLineOrder) {
  harness::TempDir d;
  d.write("one.wad", "PWAD");
  d.write("two.wad", "PWAD");
  gamemode = registered;
  // The missing nowhere.wad is left out of the list, while the patch names a.deh and b.deh are
  // kept although no such files exist.
  CommandLine cl("vantor", {"-file", d.file("one.wad"), d.file("nowhere.wad"), d.file("two.wad"), "-deh", "a.deh", "b.deh",
                  "-wart", "1", "2"});
  // The developer map heads the list because of this call order, even though "-wart" is the last
  // option on the command line.
  D_AddDevMap();
  D_AddStartupFiles();
  EXPECT_EQ(startupList(), (std::vector<std::string>{"~devmapsE1M2.wad", d.file("one.wad"), d.file("two.wad"),
                                                      "a.deh", "b.deh"}));
  EXPECT_NE(console.text().find("Warping to Episode 1, Map 2.\n"), std::string::npos);
}

// ---- Options into the first map and console lines ---------------------------

std::vector<std::string> lines_run;
// Stands in for the real commands and notes what the console parsed. Words are joined again with
// single spaces, so quotes are gone: an argument "100;quit" shows up as "turbo 100;quit", whereas
// a split at the semicolon would record "turbo 100" alone.
void recordLine() {
  std::string line = COM_Argv(0);
  for (int i = 1; i < COM_Argc(); i++) line += std::string(" ") + COM_Argv(i);
  lines_run.push_back(line);
}

struct Options : testing::Test {
  harness::ConsoleCapture console;
  static void SetUpTestSuite() {
    COM_Init();
    for (const char* name : {"map", "respawnmonsters", "teamplay", "deathmatch", "fastmonsters",
                             "predictingmonsters", "timelimit", "turbo", "echo2", "load", "playdemo"})
      COM_AddCommand(name, recordLine);
  }
  void SetUp() override {
    clearStartupList();
    lines_run.clear();
    gamestate = GS_NULL;
    advancedemo = 0;
    singledemo = 0;
  }
  void TearDown() override { clearStartupList(); }
  // Queued text does nothing until the buffer is executed, so this runs it and returns the lines
  // in the order they took effect.
  std::vector<std::string> run() {
    lines_run.clear();
    COM_BufExecute();
    return lines_run;
  }
};

TEST_F(Options, FirstMapByModeAndOptions) {
  struct Case {
    int mode;
    std::vector<std::string> args;
    std::string map;  // "" = title pages
    // The skill is stored counting from 0 while the option counts from 1: "-skill 4" gives 3, and
    // no option gives 2. Out-of-range values are held to 0 and 4.
    int skill;
  } cases[] = {
      {commercial, {"-warp", "7"}, "MAP07", 2},
      {commercial, {"-warp", "12", "3"}, "MAP12", 2},
      {registered, {"-warp", "3"}, "E3M1", 2},
      {registered, {"-warp", "2", "5"}, "E2M5", 2},
      {retail, {"-warp", "4", "x"}, "E4M1", 2},
      {registered, {"-skill", "4"}, "E1M1", 3},
      {commercial, {"-skill", "4"}, "MAP01", 3},
      {registered, {"-skill", "0"}, "E1M1", 0},  // held to the lowest skill
      {registered, {"-skill", "9"}, "E1M1", 4},
      {registered, {"-episode", "2"}, "E2M1", 2},
      {registered, {"-episode", "3", "-warp", "1", "4"}, "E1M4", 2},
      {registered, {"+connect"}, "E1M1", 2},
      {commercial, {"-connect"}, "MAP01", 2},
      {registered, {"-warp"}, "", 2},  // no following word: ignored
      {registered, {}, "", 2},
  };
  // The skill is not reset between rows, so reading the options must set the default again: the
  // row after "-skill 9", which leaves 4, expects 2.
  for (const Case& c : cases) {
    gamemode = c.mode;
    CommandLine cl("vantor", c.args);
    advancedemo = 0;
    // The options are read first, then acted on. For registered, "-warp 2 5" becomes the line "map
    // E2M5"; for commercial, "-warp 12 3" uses just the first word and gives "map MAP12".
    D_ReadStartMap();
    D_StartFirstScreen();
    const auto lines = run();
    std::string what;
    for (auto& a : c.args) what += a + " ";
    if (c.map.empty()) {
      EXPECT_TRUE(lines.empty()) << what;
      EXPECT_EQ(advancedemo, 1) << what;  // the title pages start
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{"map " + c.map}) << what;
    }
    EXPECT_EQ(gameskill, c.skill) << what;
  }
}

TEST_F(Options, DeveloperMapOptionWarps) {
  struct Case {
    int mode;
    std::vector<std::string> args;
    std::string file, map;
  } cases[] = {
      {registered, {"-wart", "1", "2"}, "~devmapsE1M2.wad", "E1M2"},
      {commercial, {"-wart", "7"}, "~devmapscdata/map07.wad", "MAP07"},
      {commercial, {"-wart", "15"}, "~devmapscdata/map15.wad", "MAP15"},
  };
  for (const Case& c : cases) {
    gamemode = c.mode;
    CommandLine cl("vantor", c.args);
    clearStartupList();
    // One option has two effects: the map file joins the start-up list and the same map becomes
    // the first one. Commercial takes one word and pads it to two digits, so 7 gives map07.wad and
    // MAP07.
    D_AddDevMap();
    D_ReadStartMap();
    D_StartFirstScreen();
    EXPECT_EQ(startupList(), std::vector<std::string>{c.file});
    EXPECT_EQ(run(), std::vector<std::string>{"map " + c.map});
  }
}

TEST_F(Options, GameOptionsBecomeConsoleLinesBeforeThePlusWords) {
  // The lines come in a fixed order, not that of the command line: "-fast -respawn" queues
  // respawnmonsters first. "-altdeath" replaces the plain deathmatch line, but "-teamskin" with
  // "-teamplay", or "-timer" with "-zog", queue both lines and the later one takes effect last. In
  // "-timer -predicting" the next option is not taken as the minutes, so no timelimit line
  // appears.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;
  } cases[] = {
      {{"-altdeath", "-deathmatch"}, {"deathmatch 2"}},
      {{"-deathmatch"}, {"deathmatch 1"}},
      {{"+echo2", "x", "-fast", "-respawn"}, {"respawnmonsters 1", "fastmonsters 1", "echo2 x"}},
      {{"-teamskin", "-teamplay"}, {"teamplay 1", "teamplay 2"}},
      {{"-timer", "15", "-zog"}, {"timelimit 15", "timelimit 20"}},
      {{"-timer", "-predicting"}, {"predictingmonsters 1"}},
      {{"-turbo", "200"}, {"turbo 200"}},
      {{"+map", "E2M2", "-turbo"}, {"map E2M2"}},
      {{"-turbo", "100;quit"}, {"turbo 100;quit"}},  // one argument, not two commands
  };
  for (const Case& c : cases) {
    CommandLine cl("vantor", c.args);
    D_QueueGameOptions();
    std::string what;
    for (auto& a : c.args) what += a + " ";
    EXPECT_EQ(run(), c.lines) << what;
  }
}

TEST_F(Options, DemoAndSavedGameChoices) {
  gamemode = registered;
  {
    // The words up to the next option are joined with a space and given the extension, so "my" and
    // "demo" name one file, "my demo.lmp". "-warp" is present to show that the demo wins over a
    // map.
    CommandLine cl("vantor", {"-playdemo", "my", "demo", "-warp", "2"});
    D_ReadStartMap();
    D_StartFirstScreen();
    EXPECT_NE(console.text().find("Playing demo my demo.lmp.\n"), std::string::npos);
    EXPECT_EQ(singledemo, 1);
    EXPECT_EQ(gamestate, GS_NULL);
    EXPECT_EQ(wipegamestate, GS_NULL);
    // The demo is queued (and plays nothing); no map follows it.
    EXPECT_EQ(run(), std::vector<std::string>{"playdemo my demo.lmp"});
  }
  {
    // "-playdemo" without a name falls through to the map decision.
    CommandLine cl("vantor", {"-playdemo", "-warp", "2"});
    // The block above left this at 1 and its message in the console, and both would blur the
    // checks on this run.
    singledemo = 0;
    console.clear();
    D_ReadStartMap();
    D_StartFirstScreen();
    EXPECT_EQ(console.text().find("Playing demo"), std::string::npos);
    EXPECT_EQ(run(), std::vector<std::string>{"map E2M1"});
  }
  {
    CommandLine cl("vantor", {"-statcopy", "x"});
    // The trap turns the fatal error into an exception, which EXPECT_THROW can catch without the
    // test program ending.
    harness::FatalTrap trap;
    EXPECT_THROW(D_StartFirstScreen(), harness::FatalError);
  }
}

TEST(TitleString, CentredWithBuildDateAndTime) {
  char buffer[128] = "Vantor v1.0a \"Roasted Parsnip\"";
  // The length is taken now because the call rewrites the buffer in place. It is 30 here, so the
  // centred text starts at column (80 - 30) / 2 = 25.
  const size_t len = std::strlen(buffer);
  D_MakeTitleString(buffer);
  ASSERT_EQ(std::strlen(buffer), 80u);
  EXPECT_EQ(std::string(buffer + (80 - len) / 2, len), "Vantor v1.0a \"Roasted Parsnip\"");
  // "Mmm dd yyyy" in columns 1-11 and "hh:mm:ss" in columns 71-78.
  EXPECT_TRUE(g_ascii_isalpha(buffer[1]) && buffer[4] == ' ' && buffer[7] == ' ' && g_ascii_isdigit(buffer[11]))
      << buffer;
  EXPECT_TRUE(buffer[73] == ':' && buffer[76] == ':' && g_ascii_isdigit(buffer[78])) << buffer;
  EXPECT_EQ(buffer[0], ' ');
  EXPECT_EQ(buffer[79], ' ');

  char longer[128];
  // A title wider than the line must still come out as exactly 80 characters.
  std::memset(longer, 'x', 100);
  longer[100] = '\0';
  D_MakeTitleString(longer);
  EXPECT_EQ(std::strlen(longer), 80u);
}

}  // namespace

namespace {

struct TitlePages : testing::Test {
  // Member initialisers run when the fixture is built, before the test body changes these
  // settings, so TearDown can put the old values back.
  int32_t savedmode = gamemode;
  int32_t saveddemos = cv_disabledemos.value;
  void TearDown() override {
    gamemode = savedmode;
    cv_disabledemos.value = saveddemos;
    COM_TestReset();
  }
  // The pages and their times over one whole cycle.
  static std::vector<std::pair<std::string, int>> Cycle(int steps) {
    std::vector<std::pair<std::string, int>> seen;
    D_StartTitle();
    for (int s = 0; s < steps; s++) {
      // The request for the next page comes from D_StartTitle on the first step and from the page
      // ticker running out on later ones.
      EXPECT_EQ(advancedemo, 1);
      D_DoAdvanceDemo();
      EXPECT_EQ(gamestate, GS_DEMOSCREEN);
      // The time is noted before the ticker runs, so it is the full time given to the page.
      seen.push_back({pagename, pagetic});
      int tics = 0;
      // The limit of 10000 lies well above the longest ordinary page, 385 tics, and far below the
      // 9999999 of a demo slot, so it tells the two apart without a long loop.
      while (!advancedemo && tics < 10000) {
        D_PageTicker();
        tics++;
      }
      if (tics == 10000) return seen;  // a demo slot: the page stays up
    }
    return seen;
  }
};

TEST_F(TitlePages, PagesCycleWithDemosDisabled) {
  cv_disabledemos.value = 1;
  gamemode = 1;
  using Pages = std::vector<std::pair<std::string, int>>;
  // The fourth step shows the cycle starting again at the title. At 35 tics a second, 170 tics are
  // just under five seconds and 385 are eleven.
  EXPECT_EQ(Cycle(4), (Pages{{"TITLEPIC", 170}, {"VNCREDIT", 200}, {"CREDIT", 200}, {"TITLEPIC", 170}}));
  gamemode = 2;
  EXPECT_EQ(Cycle(3), (Pages{{"TITLEPIC", 385}, {"VNCREDIT", 200}, {"CREDIT", 385}}));
}

TEST_F(TitlePages, DemoSlotKeepsTheTitleUp) {
  cv_disabledemos.value = 0;
  gamemode = 1;
  const auto seen = Cycle(3);
  // Three steps were asked for, but the second page never ran out, so Cycle returned early with
  // two entries.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].first, "TITLEPIC");
  EXPECT_EQ(seen[1].second, 9999999);
}

}  // namespace

namespace {

// The page over the border flat: in 320x200 the page alone; in a larger
// mode the flat first, but only a flat of a whole 64x64.
struct PageDrawing : harness::ArchiveTest {
  std::vector<uint8_t> memory;
  VideoInfo savedvid = vid;
  uint8_t* savedscreens[5];
  uint8_t* savedflat = scr_borderpatch;
  int savedflatnum = st_borderpatchnum;
  void SetUp() override {
    harness::ArchiveTest::SetUp();
    std::memcpy(savedscreens, screens, sizeof screens);
  }
  // The globals are pointed back before the fixture is destroyed, because that frees the memory
  // the test's screens lie in.
  void TearDown() override {
    vid = savedvid;
    std::memcpy(screens, savedscreens, sizeof screens);
    scr_borderpatch = savedflat;
    st_borderpatchnum = savedflatnum;
    harness::ArchiveTest::TearDown();
  }
  void Screen(int w, int h) {
    // Room for four screens of one byte per pixel, all zero, so a 0 read later means nothing was
    // drawn there. This may move the block, so the pointers into it are set afterwards.
    memory.assign(static_cast<size_t>(w) * h * 4, 0);
    vid.width = vid.pitch = w;
    vid.height = h;
    vid.bytesperpixel = 1;
    vid.buffer = memory.data();
    SCR_SetScaleFields(false);
    // The screens lie one after another: at 800x600, screen 1 starts at byte 480000. The fifth
    // pointer is left as it was.
    for (int i = 0; i < 4; i++) screens[i] = memory.data() + static_cast<size_t>(i) * w * h;
  }
};

TEST_F(PageDrawing, BorderFlatOnlyInLargerModesAndOnlyWhole) {
  wadwriter::Archive wad;
  wad.add("PAGE", wadwriter::makeSolidPatch(100, 50, 40));  // leaves the corner free
  wad.add("FLAT", wadwriter::makeFlat(9));
  // A whole flat is 64 * 64 = 4096 bytes, so these 100 are too few to tile from.
  wad.add("SHORT", wadwriter::Bytes(100, 9));
  const std::string path = harness::writeArchive(dir, "pages.wad", wad);
  // The null marks the end of the list of archives.
  const char* paths[] = {path.c_str(), nullptr};
  ASSERT_EQ(W_InitMultipleFiles(paths), 1);
  struct Case {
    const char* flat;
    int w, h;
    uint8_t corner;  // bottom-right pixel, beside the page
  };
  for (const Case& c : {Case{"FLAT", 320, 200, 0}, Case{"FLAT", 800, 600, 9}, Case{"SHORT", 800, 600, 0}}) {
    SCOPED_TRACE(std::string(c.flat) + " " + std::to_string(c.w));
    Screen(c.w, c.h);
    // The number is set along with the pointer because a lump's length can be looked up by number,
    // while the pointer alone does not tell it.
    st_borderpatchnum = W_CheckNumForName(c.flat);
    scr_borderpatch = static_cast<uint8_t*>(W_CacheLumpNum(st_borderpatchnum, PU_STATIC));
    D_PageDrawer("PAGE");
    EXPECT_EQ(screens[0][0], 40);  // the page itself
    // The last pixel is index 63999 at 320x200 and 479999 at 800x600. It is 9 only where the flat
    // was laid down first.
    EXPECT_EQ(screens[0][static_cast<size_t>(c.w) * c.h - 1], c.corner);
    // A page the archives lack is skipped.
    D_PageDrawer("NOPAGE");
  }
}

}  // namespace
