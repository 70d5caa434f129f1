// Level scripts on written maps: level information read from the marker
// lump, scripts started by lines, includes, and objects held by scripts
// across removal and level changes.
#include <gtest/gtest.h>

#include <string>

#include "core/command.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "fixtures.h"
#include "harness.h"
#include "mapwriter.h"
#include "play/p_info.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_specials.h"
#include "play/dstrings.h"
#include "render/r_defs.h"
#include "render/r_main.h"
#include "script/t_parse.h"
#include "script/t_script.h"
#include "wadwriter.h"

namespace {

// The floor and ceiling pictures have to lie between the F_START and F_END markers, because the
// engine takes flats only from that range.
wadwriter::Archive resources() {
  wadwriter::Archive a;
  wadwriter::addTextures(a, {"WALL", "SKY1"});
  a.marker("F_START");
  for (const char* f : {"FLOOR", "CEIL", "F_SKY1"}) a.add(f, wadwriter::makeFlat(4));
  a.marker("F_END");
  return a;
}

// One room with a barrel (map thing 0) and a line that starts script 1.
wadwriter::Map room() {
  wadwriter::Map m;
  const int s = m.addSector({0, 128});
  m.addRect(s, 0, 0, 256, 256);
  m.lines[0].special = 272;
  m.lines[0].tag = 1;
  // A test below crosses this line with the barrel, so the line must answer to things that are not
  // players.
  m.lines[0].flags |= ML_ALLTRIGGER;
  m.addThing(128, 128, 2035);
  return m;
}

struct LevelScriptTest : testing::Test {
  harness::TempDir dir;
  harness::FatalTrap trap;
  // Numbers the archives, so that a test that loads twice writes level0.wad and then level1.wad
  // instead of reusing a path the engine has already opened.
  int files = 0;

  static void SetUpTestSuite() {
    // Another suite in the same process may have set up the zone already. The flag below likewise
    // keeps commands and variables from being registered twice when the suite is repeated.
    if (!l_MainZone) Z_Init();
    gamemode = 2;
    gameepisode = gamemap = 1;
    static bool once = false;
    if (!once) {
      COM_Init();
      CV_RegisterVar(&cv_gravity);
      T_Init();
      T_AddCommands();
      P_Info_AddCommands();
      once = true;
    }
  }
  // Hub variables outlive a level load and keep their value when declared again, so one left by an
  // earlier test would spoil counts such as loads below.
  void SetUp() override { T_ClearHubScript(); }
  void TearDown() override { COM_TestReset(); }

  // Sets up a map `name` carrying `info` in its marker, with extra lumps.
  std::string load(const std::string& info, const std::vector<std::pair<std::string, std::string>>& lumps = {},
                   const std::string& name = "MAP01") {
    harness::ConsoleCapture out;
    wadwriter::Archive a = resources();
    for (const auto& [lump, text] : lumps) a.add(lump, wadwriter::Bytes(text.begin(), text.end()));
    wadwriter::addMap(a, name, room(), info);
    const std::string path = harness::writeArchive(dir, "level" + std::to_string(files++) + ".wad", a);
    // An ASSERT cannot stand here, since it returns without a value and this helper returns a
    // string. A failed set-up is therefore recorded and the test goes on.
    EXPECT_EQ(P_SetupLevel(1, 1, 0, path.c_str()), 1);
    return out.text();
  }
  static std::string value(const char* name, Script* scope = &levelscript) {
    ScriptVariable* v = variableforname(scope, name);
    return v ? stringvalue(getvariablevalue(v)) : "<none>";
  }
};

TEST_F(LevelScriptTest, SettingsSectionsAndCommentsOfTheMarker) {
  load("levelname = Before Any Header\n"
       "[level info]\r\n"
       "LevelName = The Hub\n"
       "creator=a=b\n"
       "  partime = 120\n"
       "skyname = SKY1\n"
       "music = D_RUNNIN\n"
       "inter-backdrop = FLOOR\n"
       "defaultweapons = 38x\n"
       "nosuchkey = 5\n"
       "# comment\n; comment\n// comment\n"
       "[intertext]\n"
       "A\n\tB\n\n  C");
  EXPECT_STREQ(info_levelname, "The Hub");
  EXPECT_STREQ(P_LevelName(), "The Hub");
  // Only the key is split off by meaning: the second "=" of "creator=a=b" reads as a blank.
  EXPECT_STREQ(info_creator, "a b");
  EXPECT_EQ(info_partime, 120);
  EXPECT_STREQ(info_skyname, "SKY1");
  EXPECT_STREQ(info_music, "D_RUNNIN");
  EXPECT_STREQ(info_backdrop, "FLOOR");
  ASSERT_NE(info_intertext, nullptr);
  // Leading tabs and spaces are dropped and lines of text are parted by two newlines. The empty
  // line between B and C adds nothing more.
  EXPECT_STREQ(info_intertext, "A\n\nB\n\nC");
  // The digits of "38x" are not plain indexes: 3 marks entry 2 and 8 marks entry 8, while entry 3
  // stays clear.
  EXPECT_EQ(default_weaponowned[2], 1);
  EXPECT_EQ(default_weaponowned[8], 1);
  EXPECT_EQ(default_weaponowned[3], 0);
  EXPECT_EQ(info_scripts, 0);

  // The next level starts from the defaults.
  load("[level info]\nlevelname The Other\n");
  // This key has no "=" at all; a blank is enough to part it from its value.
  EXPECT_STREQ(P_LevelName(), "The Other");
  EXPECT_STREQ(info_creator, "unknown");
  EXPECT_EQ(info_partime, -1);
  EXPECT_STREQ(info_skyname, "");
  EXPECT_EQ(info_backdrop, nullptr);
  EXPECT_EQ(info_intertext, nullptr);
}

TEST_F(LevelScriptTest, TheDisplayNameFallsBackToTheTextTableOrTheLumpName) {
  const int32_t mission = gamemission;
  gamemission = 3;
  load("");
  EXPECT_STREQ(P_LevelName(), text[139 + 1]);
  // The mission is a global that outlives the test, so it goes back before the next load.
  gamemission = mission;
  load("", {{"START", ""}});
  // Reads the empty lump directly. It sets no levelname and its own name is no map name, so the
  // lump name is what remains.
  P_LoadLevelInfo(W_CheckNumForName("START"));
  EXPECT_STREQ(P_LevelName(), "START");
  harness::ConsoleCapture out;
  COM_BufAddText("levelname\ncreator\n");
  COM_BufExecute();
  EXPECT_EQ(out.text(), "START\nunknown\n");
}

TEST_F(LevelScriptTest, GravityIsSetForEveryLevel) {
  load("[level info]\ngravity = 50\n");
  // The key counts in hundredths of normal gravity: 50 gives 32768, half of the 65536 that make
  // one unit.
  EXPECT_EQ(cv_gravity.value, FRACUNIT / 2);
  load("");  // no key: back to one unit
  EXPECT_EQ(cv_gravity.value, FRACUNIT);
}

TEST_F(LevelScriptTest, ConsoleLinesOfLevelDataRunWithoutFileRights) {
  const std::string out = load("[level info]\n"
                               "consolecmd = echo hello\n"
                               "consolecmd exec evil.cfg\n"
                               "consolecmd echo one; screenshot; echo two\n");
  EXPECT_NE(out.find("hello \n"), std::string::npos) << out;
  EXPECT_NE(out.find("consolecmd: \"exec\" is not allowed from level data\n"), std::string::npos) << out;
  EXPECT_NE(out.find("consolecmd: \"screenshot\" is not allowed from level data\n"), std::string::npos) << out;
  // The two echoes come out next to each other, so only the refused piece of the line is dropped
  // and the pieces around it still run in order.
  EXPECT_NE(out.find("one \ntwo \n"), std::string::npos) << out;
}

TEST_F(LevelScriptTest, ALevelStartingCommandWaitsUntilSetUpIsOver) {
  load("[level info]\nconsolecmd = map MAP01\n[scripts]\nhub int loads = 0; loads++;\n");
  // The counter is a hub variable and would survive a restart, so a set-up that ran the command at
  // once would leave 2 or more here.
  EXPECT_EQ(value("loads", &hub_script), "1");  // set-up did not start itself again
}

TEST_F(LevelScriptTest, TheScriptsSectionKeepsItsLinesAndRunsAtLevelStart) {
  load("[scripts]\n  int a = 1;  // note\n[level info]\nlevelname = X\n[scripts]\nint b = a + 1;\n");
  EXPECT_EQ(info_scripts, 1);
  // Script lines keep their indentation, unlike the lines of the settings and of the intertext.
  EXPECT_NE(std::string(levelscript.data).find("  int a = 1;"), std::string::npos);
  // Both [scripts] sections form one text: b in the second can read a from the first, although a
  // settings section lies between them.
  EXPECT_EQ(value("b"), "2");
}

TEST_F(LevelScriptTest, ALineStartsAChildThatWaitsAndGoesOn) {
  load("[scripts]\nscript 1 { print(\"a\"); wait(100); print(\"b\"); }\n");
  harness::ConsoleCapture out;
  MapObject* barrel = mapthings[0].mobj;
  ASSERT_NE(barrel, nullptr);
  P_CrossSpecialLine(0, 0, barrel);
  EXPECT_EQ(out.text(), "a");
  int tics = 0;
  // The count also steps after the pass that prints "b", so it equals the passes made: 100
  // hundredths at 35 tics a second are 35. The bound of 100 ends the loop if the child never
  // resumes.
  for (; tics < 100 && out.text() == "a"; tics++) T_DelayedScripts();
  EXPECT_EQ(tics, 35);
  EXPECT_EQ(out.text(), "ab");
}

TEST_F(LevelScriptTest, IncludedTextsRunInPlaceAndEndCleanly) {
  load("[scripts]\nint x = 1; include(\"inca.x\"); include(\"INCA_X\");\n", {{"INCA_X", "x = x + 1; int y = 5;"}});
  // Both spellings find INCA_X, as case is ignored and the dot reads as an underscore. Each
  // include adds one to the x of the including script: 1, 2, 3.
  EXPECT_EQ(value("x"), "3");
  EXPECT_EQ(value("y"), "5");

  // An included text that includes itself stops at the depth cap.
  std::string out = load("[scripts]\ninclude(\"SELFINC\"); int after = 1;\n", {{"SELFINC", "include(\"SELFINC\");"}});
  EXPECT_NE(out.find("includes nested deeper than 16\n"), std::string::npos) << out;
  // The depth error ends the whole run, including the statement after the outermost include.
  EXPECT_EQ(value("after"), "<none>");

  // A wait inside an included text goes on after the include statement.
  out = load("[scripts]\ninclude(\"INCW\"); print(\"c\");\n",
             {{"INCW", "print(\"a\"); while (1) { wait(1); print(\"never\"); }"}});
  // The wait holds the including script as well, so "c" has not been printed yet.
  EXPECT_EQ(out.back(), 'a') << out;
  harness::ConsoleCapture capture;
  T_DelayedScripts();
  // One pass is enough because wait(1) rounds down to 0 tics. The endless loop of the included
  // text is given up, so "never" does not appear.
  EXPECT_EQ(capture.text(), "c");
}

TEST_F(LevelScriptTest, AHeldObjectReadsAsNoneOnceRemovedAndAcrossALevelChange) {
  load("[scripts]\nhub mobj m = 0; mobj here = 0;\n");
  MapObject* barrel = mapthings[0].mobj;
  ASSERT_NE(barrel, nullptr);
  // The number 0 assigned to a mobj variable names map thing 0, which is the barrel and not "no
  // object".
  EXPECT_EQ(getvariablevalue(variableforname(&hub_script, "m")).value.mobj, barrel);
  P_RemoveMobj(barrel);
  EXPECT_EQ(getvariablevalue(variableforname(&hub_script, "m")).value.mobj, nullptr);
  EXPECT_EQ(getvariablevalue(variableforname(&levelscript, "here")).value.mobj, nullptr);
  load("[scripts]\nhub mobj m; int gone = !m;\n");
  // The hub declaration finds the m kept from the last level, and a variable holding no object
  // counts as false.
  EXPECT_EQ(value("gone"), "1");
}

}  // namespace
