// The listing compiler: "-tqs" lists a level's scripts instead of running
// them; deep blocks and long statements end cleanly.
#include <gtest/gtest.h>

#include <string>

#include "core/command.h"
#include "core/z_zone.h"
#include "fixtures.h"
#include "game/d_main.h"
#include "harness.h"
#include "mapwriter.h"
#include "play/p_setup.h"
#include "script/t_script.h"
#include "script/t_tqs.h"
#include "script/t_variable.h"
#include "wadwriter.h"

namespace {

struct ListingTest : testing::Test {
  harness::TempDir dir;
  harness::FatalTrap trap;
  int files = 0;

  static void SetUpTestSuite() {
    if (!l_MainZone) Z_Init();
    gamemode = 2;
    static bool once = false;
    if (!once) {
      COM_Init();
      T_Init();
      once = true;
    }
  }
  // Sets up a one-room map carrying `info` under "-tqs"; returns the console.
  std::string list(const std::string& info, const std::vector<std::pair<std::string, std::string>>& lumps = {}) {
    // The named object lives until the function returns, so the switch is in place while
    // P_SetupLevel reads the scripts. A temporary would be gone before that.
    harness::CommandLine line("vantor", {"-tqs"});
    wadwriter::Archive a;
    wadwriter::addTextures(a, {"WALL", "SKY1"});
    a.marker("F_START");
    for (const char* f : {"FLOOR", "CEIL", "F_SKY1"}) a.add(f, wadwriter::makeFlat(4));
    a.marker("F_END");
    for (const auto& [lump, text] : lumps) a.add(lump, wadwriter::Bytes(text.begin(), text.end()));
    wadwriter::Map m;
    m.addRect(m.addSector({0, 128}), 0, 0, 256, 256);
    m.addThing(128, 128, 1);
    wadwriter::addMap(a, "MAP01", m, info);
    const std::string path = harness::writeArchive(dir, "l" + std::to_string(files++) + ".wad", a);
    harness::ConsoleCapture out;
    EXPECT_EQ(P_SetupLevel(1, 1, 0, path.c_str()), 1);
    const std::string text = out.text();
    // Set-up prints lines of its own first, so the result starts at the first "%%". Whatever is
    // printed after the listing stays in, and the exact comparisons below would notice it.
    const size_t from = text.find("%%");
    return from == std::string::npos ? "" : text.substr(from);
  }
};

TEST_F(ListingTest, LabelsBlocksAndDeclarationsAreListedInOrderAndNothingRuns) {
  const std::string out = list("[level info]\nlevelname = x\n[scripts]\n"
                               "script 10\n{\n  int a = 5; // five\n}\n{ }\ninclude(\"inc.x\");\n",
                               {{"INC_X", "while"}});
  // Script 10 is labelled in hexadecimal, 000A. The block after AA at the same depth is AB, and a
  // variable carries the name of its block, as in _AA_a.
  EXPECT_EQ(out,
            "%% LABEL \"_SCRIPT_000A\"\n"
            "%% PUSHBLOCK \"AA\"\n"
            "%% DECL \"int\", \"_AA_a\"\n"
            "> 0: a\n> 1: =\n> 2: 5\n"
            "%% POPBLOCK\n"
            "%% PUSHBLOCK \"AB\"\n"
            "%% POPBLOCK\n"
            "%% LABEL \"_\"\n");
  EXPECT_EQ(variableforname(&levelscript, "a"), nullptr);  // listed, not run
}

TEST_F(ListingTest, ConditionsAndElseWithoutACondition) {
  const std::string out = list("[scripts]\nif (a == 1) { }\nelse { }\n");
  // Token numbers start again at 0 for each piece listed. After the condition no ";" ends a
  // statement, so the rest comes out as one piece: both pairs of braces are plain tokens, and the
  // else opens no block.
  EXPECT_EQ(out,
            "%% PUSHBLOCK \"AA\"\n"
            "%% LABEL \"_AA_BEGINIF\"\n"
            "> 0: a\n> 1: ==\n> 2: 1\n"
            "? )\n"
            "%% LABEL \"_AA_BEGINIF\"\n"
            "%% IF \"_\"\n"
            "> 0: )\n> 1: {\n> 2: }\n> 3: else\n> 4: {\n> 5: }\n");
}

TEST_F(ListingTest, DeepBlocksAndLongStatementsEndCleanly) {
  EXPECT_EQ(TQS_ClearScripts(), 1);
  // The braces balance, so it is the depth alone that has to end the listing and not a missing
  // brace.
  std::string deep = "[scripts]\n" + std::string(1000, '{') + std::string(1000, '}');
  const std::string out = list(deep);
  // Block names grow with depth, so 1000 nested blocks would need names far longer than 512
  // letters. The listing has to stop before it prints one.
  EXPECT_EQ(out.find("PUSHBLOCK \"" + std::string(512, 'A')), std::string::npos);
  std::string tokens = "[scripts]\nx";
  // Makes one statement of 601 tokens: the x, then 300 pairs of a plus sign and a word.
  for (int i = 0; i < 300; i++) tokens += " + abcdefgh" + std::to_string(i);
  tokens += ";\nint after;\n";
  const std::string longer = list(tokens);
  // The declaration after the long statement is still listed. It lies outside any block, so the
  // part between the two underscores is empty.
  EXPECT_NE(longer.find("%% DECL \"int\", \"__after\"\n"), std::string::npos);
}

}  // namespace
