// The script language: values and their conversions, the tokenizer and the
// evaluator, the operators, preprocessing, control statements and
// declarations, run on level scripts without a map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/z_zone.h"
#include "game/d_player.h"
#include "harness.h"
#include "play/p_info.h"
#include "script/t_func.h"
#include "script/t_parse.h"
#include "script/t_script.h"
#include "script/t_variable.h"

namespace {

// Test built-ins: the sum of the arguments, their count, and a run of a
// child started from inside a run (as a line trigger does).
void Add() {
  int32_t sum = 0;
  for (int i = 0; i < t_argc; i++) sum += intvalue(t_argv[i]);
  t_return = intScriptValue(sum);
}
void Argc() { t_return = intScriptValue(t_argc); }
void Retrigger() {
  if (t_argc > 0) T_RunScript(intvalue(t_argv[0]));
}

struct ScriptTest : testing::Test {
  static void SetUpTestSuite() {
    if (!l_MainZone) Z_Init();
    static bool once = false;
    if (!once) {
      COM_Init();
      T_Init();
      T_AddCommands();
      new_function("add", Add);
      new_function("argc", Argc);
      new_function("retrigger", Retrigger);
      once = true;
    }
  }
  void SetUp() override {
    T_ClearHubScript();
    P_ClearLevelInfo();
  }
  void TearDown() override { P_ClearLevelInfo(); }

  // Runs `text` as the level script of a fresh level; returns the console.
  std::string run(const std::string& text) {
    harness::ConsoleCapture out;
    Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);  // as a level change does
    P_ClearLevelInfo();
    levelscript.data = static_cast<char*>(Z_Malloc(text.size() + 1, PU_LEVEL, nullptr));
    std::copy(text.begin(), text.end(), levelscript.data);
    info_scripts = 1;
    T_PreprocessScripts();
    return out.text();
  }
  static std::string value(const char* name, Script* scope = &levelscript) {
    ScriptVariable* v = variableforname(scope, name);
    return v ? stringvalue(getvariablevalue(v)) : "<none>";
  }
  static int32_t kind(const char* name) {
    ScriptVariable* v = variableforname(&levelscript, name);
    return v ? getvariablevalue(v).type : -1;
  }
};

// One case: a script, a variable it leaves and the variable's text (rule S).
struct ValueCase {
  const char* script;
  const char* variable;
  const char* expected;
};

TEST_F(ScriptTest, ExpressionsFollowPrecedenceKindsAndConversions) {
  const ValueCase cases[] = {
      // Precedence: every row of the operator table is a level of its own.
      {"int a = 1 + 2 * 3;", "a", "7"},
      {"int a = 10 - 4 - 3;", "a", "3"},
      {"int a; int b; a = b = 5;", "a", "5"},
      {"int a; int b; a = b = 5;", "b", "5"},
      {"int a = (1 + 2) * 3;", "a", "9"},
      {"int a = ((4));", "a", "4"},
      {"int a = (1) + (2);", "a", "3"},
      {"int a = 2 * (-3);", "a", "-6"},
      // Operators inside brackets do not split: the rightmost "-" outside
      // them does, and the leftmost "=".
      {"int a = 8 - (2 - 1) - (1 + 1) * 2;", "a", "3"},
      {"int a = (9 - 1) - (4 - (3 - 2));", "a", "5"},
      {"int a; int b; a = (b = 2) + 1;", "a", "3"},
      {"int a; int b; a = (b = 2) + 1;", "b", "2"},
      // Bytes above 127 are blanks, like spaces and control characters.
      {"int a =\xff\x80" "1\t+\xa0\x01" "20;", "a", "21"},
      {"string s = \"a\xff\" + 1;", "s", "a\xff" "1"},
      {"fixed a = 10 / 4 * 2;", "a", "5"},
      {"fixed a = 12 * 2 / 8;", "a", "3"},
      {"int a = 1 + 2 == 3;", "a", "1"},
      {"int a = 0 || 2 && 3;", "a", "1"},
      {"int a = 6 | 1 & 3;", "a", "7"},
      // Kinds of results.
      {"fixed a = 5 / 2;", "a", "2.5"},
      {"int a = 5 / 2;", "a", "2"},
      {"fixed a = 1 / 3;", "a", "0.333328"},
      {"int a = 3 == 3.0;", "a", "1"},
      {"int a = \"10\" == 10;", "a", "1"},
      {"int a = \"ab\" == \"ab\";", "a", "1"},
      {"int a = \"ab\" != \"ac\";", "a", "1"},
      {"int a = 1.5 >= 1.9;", "a", "1"},
      {"int a = 1.5 > 1.9;", "a", "0"},
      {"int a = 1.2 < 1.5;", "a", "1"},
      {"int a = 0.5 && 1;", "a", "0"},
      {"int a = !0.5;", "a", "1"},
      {"int a = -7 % 3;", "a", "-1"},
      {"int m = 0 - 1; int a = (0 - 2147483647 - 1) % m;", "a", "0"},
      {"int a = 32767 * 2;", "a", "65534"},
      {"int a = 2147483647 + 1;", "a", "-2147483648"},
      {"fixed a = -1.5 * 2.0;", "a", "-3"},
      {"int a = - -5;", "a", "-5"},
      // Joined texts and literals.
      {"string s = \"a\" + 1 + 2;", "s", "a12"},
      {"int a = 1 + 2 + \"a\";", "a", "3"},
      {"string s = \"a\" + 1.5;", "s", "a1.5000"},
      {"string s = \"ab\" \"cd\";", "s", "abcd"},
      {"string s = \"q\\\"\\\\\\?\";", "s", "q\"\\?"},
      {"string s = \"x\" + \"y\" + \"z\";", "s", "xyz"},
      // Increments: the new value is an int written back in the variable's kind.
      {"int a = 7; a++;", "a", "8"},
      {"int a = 5; int b = a++;", "b", "5"},
      {"int a = 5; int b = ++a;", "b", "6"},
      {"int a = 5; a--;", "a", "4"},
      {"fixed f = 1.5; f++;", "f", "2"},
      {"string s = \"5\"; s++;", "s", "6"},
      {"string s = \"5\"; string t = s++;", "t", "5"},
      // Conversions on assignment.
      {"int a = \"1.9\";", "a", "1"},
      {"int a = -1.9;", "a", "-1"},
      {"int a = \"abc\";", "a", "0"},
      {"int a = \"  -12x\";", "a", "-12"},
      {"fixed f = 40000;", "f", "-25536"},
      {"fixed f = \"2.25\";", "f", "2.25"},
      {"string s = 1.5;", "s", "1.5"},
      {"string s = 2.0;", "s", "2"},
      {"const c = 3; c = \"7x\";", "c", "7"},
      {"int a; fixed b; a = b = 1.5;", "a", "1"},
      {"int a = 1.2.3 == 1.2;", "a", "1"},
      // Declarations: several names, an existing name keeps its value.
      {"int a, b = 2, c;", "b", "2"},
      {"int a = 1; int a = 2;", "a", "1"},
      {"int a = 1; // a = 2;\n", "a", "1"},
      {"int a = 1; /* a = 2; { \" */ a = a + 1;", "a", "2"},
  };
  for (const ValueCase& c : cases) {
    const std::string out = run(c.script);
    EXPECT_EQ(value(c.variable), c.expected) << c.script << "\n" << out;
    EXPECT_EQ(out, "") << c.script;
  }
}

TEST_F(ScriptTest, AdjacentLiteralsJoinAndEscapesGiveControlCharacters) {
  EXPECT_EQ(run("print(\"ab\" \"cd\", \"\\n\", \"t\\tx\\a\");"), "abcd\nt\tx\a");
  EXPECT_EQ(run("print(1,,2); print(3,); print();"), "13");
}

// One case: a script and the console text its error report must contain.
struct ErrorCase {
  const char* script;
  const char* report;
};

TEST_F(ScriptTest, ErrorsAreReportedOnceAndEndTheRun) {
  const ErrorCase cases[] = {
      {"int a = ();", "global, 1: couldnt evaluate expression: \n"},
      {"int a = 2 * -3;", "couldnt evaluate expression:"},
      {"int a = 1 +;", "couldnt evaluate expression:"},
      {"int x; x (1);", "no such function: 'x'\n"},
      {"int x = nosuch(1);", "no such function: 'nosuch'\n"},
      {"int a = 1", "int 9 9\nglobal, 1: missing ';'\n"},
      {"int a = 7 % 0;", "divide by zero\n"},
      {"fixed a = 1 / 0;", "divide by zero\n"},
      {"x++;", "unknown variable 'x'\n"},
      {"int x; int y; x ++ y;", "incorrect arguments to ++ operator\n"},
      {"int 5;", "invalid name for variable: '5'\n"},
      {"print = 1;", "attempt to set function to a value\n"},
      {"int a = 1;\nelse { a = 2; }", "global, 2: else without if!\n"},
      {"int a; elseif (a) { }", "elseif without if!\n"},
      {"int a; else() { }", "else() without if!\n"},
      {"int a; a = 1; {", "section error: no ending brace\n"},
      {"int a; /* never closed", "script terminated inside comment\n"},
      {"int a; }", "section not found!\n"},
      {"int a = q + r;", "unknown variable 'q'\n"},
      {"if 1 { }", "couldnt evaluate expression:  if 1\n"},
      {"if (1 { }", "parse error in if statement\n"},
      {"while (1);", "no {} section given for loop\n"},
      {"for (1, 2) { }", "incorrect arguments to if()\n"},
      {"for (1, 2, 3);", "need {} delimiters for for()\n"},
      {"break();", "break() not in loop\n"},
      {"continue();", "continue() not in loop\n"},
      {"goto();", "incorrect arguments to goto\n"},
      {"goto(1);", "goto argument not a label\n"},
      {"include();", "incorrect arguments to include()"},
      {"include(\"nolump.x\");", "include lump 'nolump_x' not found!\n"},
      {"mobj m = 5;", "no levelthing 5\n"},
      {"consoleplayer = 32;", "consoleplayer must be 0 to 31\n"},
      {"const c = print;", "a const cannot take a function or label\n"},
      {"script 300 { }", "invalid script number\n"},
      {"script { }", "need script number\n"},
      {"script 3;", "need seperators for script\n"},
      {"startscript(4);", "script 4 not defined\n"},
      {"wait();", "incorrect arguments to function\n"},
      {"scriptrunning();", "not enough arguments to function\n"},
  };
  for (const ErrorCase& c : cases) {
    const std::string out = run(c.script);
    EXPECT_NE(out.find(c.report), std::string::npos) << c.script << "\n" << out;
    // Only the first error of a run is shown.
    size_t reports = 0;
    for (size_t at = out.find("global"); at != std::string::npos; at = out.find("global", at + 1)) reports++;
    EXPECT_EQ(reports, 1u) << c.script << "\n" << out;
  }
}

TEST_F(ScriptTest, AnErrorStopsTheStatementAndTheRestOfTheRun) {
  run("int a = 1; int b = 1; a = 2 + q; b = 2;");
  EXPECT_EQ(value("a"), "1");
  EXPECT_EQ(value("b"), "1");
  // An error in preprocessing leaves every statement unrun.
  run("int a = 1; { ");
  EXPECT_EQ(value("a"), "<none>");
}

TEST_F(ScriptTest, ConversionRules) {
  ScriptValue v = stringScriptValue("0.7");
  EXPECT_EQ(intvalue(v), 0);
  EXPECT_EQ(fixedvalue(v), 45875);
  EXPECT_EQ(fixedvalue(stringScriptValue("1e300")), fixedvalue(stringScriptValue("1e301")));
  EXPECT_EQ(intvalue(fixedScriptValue(-98304)), -1);
  EXPECT_FALSE(truthvalue(fixedScriptValue(FRACUNIT / 2)));
  EXPECT_TRUE(truthvalue(fixedScriptValue(-FRACUNIT)));
  EXPECT_TRUE(truthvalue(stringScriptValue("1")));
  EXPECT_FALSE(truthvalue(stringScriptValue("abc")));
  EXPECT_STREQ(stringvalue(mobjScriptValue(nullptr)), "map object");
  ScriptValue label{svt_label, {nullptr}};
  label.value.label = "somewhere in memory";
  EXPECT_STREQ(stringvalue(label), "0");  // never an address
  // The hash takes the first four bytes and never names a chain out of range.
  EXPECT_EQ(variable_hash("x"), 120 % 16);
  EXPECT_EQ(variable_hash("abcd"), variable_hash("abcdz"));
  EXPECT_EQ(variable_hash("\xFF"), 15);
  EXPECT_GE(variable_hash("\x80\x80\x80\x80"), 0);
}

TEST_F(ScriptTest, EngineVariablesReadAndWriteTheEngineValue) {
  const int saved = displayplayer[0];
  run("int a = displayplayer; displayplayer = 3;");
  EXPECT_EQ(value("a"), std::to_string(saved));
  EXPECT_EQ(displayplayer[0], 3);
  displayplayer[0] = 2;
  run("int a = displayplayer;");
  EXPECT_EQ(value("a"), "2");
  displayplayer[0] = saved;
}

TEST_F(ScriptTest, NamesSharingTheirFirstFourCharactersStayApart) {
  run("int abcdx = 1; int abcdy = 2;");
  EXPECT_EQ(value("abcdx"), "1");
  EXPECT_EQ(value("abcdy"), "2");
}

TEST_F(ScriptTest, LoopsBranchesAndFlowStatements) {
  const ValueCase cases[] = {
      {"int i = 0; while (i < 3) { i++; }", "i", "3"},
      // A for loop runs its block once before the test.
      {"int i; int n = 0; for (i = 5, i < 3, i++) { n++; }", "n", "1"},
      {"int i; int n = 0; for (i = 5, i < 3, i++) { n++; }", "i", "6"},
      {"int i; int n = 0; for (i = 0, i < 4, i++) { n = n + i; }", "n", "6"},
      {"int i = 0; while (1) { i++; if (i == 5) { break(); } }", "i", "5"},
      {"int i = 0; int n = 0; while (i < 5) { i++; if (i == 2) { continue(); } n++; }", "n", "4"},
      {"int i; int n = 0; for (i = 0, i < 3, i++) { if (i == 1) { continue(); } n++; }", "n", "2"},
      {"int i = 0; int j; int n = 0; while (i < 3) { i++; j = 0; while (1) { j++; if (j == 2) { break(); } } n = n + j; }",
       "n", "6"},
      {"int a = 1; return(); a = 2;", "a", "1"},
      {"int a = 0; if (0.5) { a = 1; }", "a", "0"},
      {"int a = 0; if (\"1\") { a = 1; }", "a", "1"},
      {"int a = 0; if (1) a = 2;", "a", "2"},
      {"int a = 0; if (0) a = 2;", "a", "0"},
      // The last body statement without its ';' runs with the brace, which
      // then does not loop.
      {"int i = 0; while (i < 3) { i++ } i = i + 10;", "i", "11"},
      // A declaration with an initialiser in a loop initialises once a run.
      {"int i = 0; int n = 0; while (i < 2) { i++; int k = 0; k++; n = n + k; }", "n", "3"},
      // Calls: nested, the "." form, empty pieces and results.
      {"int a = add(1, add(2, 3));", "a", "6"},
      {"int x = 5; int a = x.add(1, 2);", "a", "8"},
      {"int x = 5; int a = x.add;", "a", "5"},
      {"int x = 5; int a = x.add();", "a", "5"},
      {"int x = 5; int a = x.argc.add(1);", "a", "2"},
      {"int a = argc(1,,2);", "a", "1"},
      {"int a = argc(1, add(2, 3), (4));", "a", "3"},
      {"int a = argc();", "a", "0"},
      {"int a = add(4); int b = print();", "b", "0"},
  };
  for (const ValueCase& c : cases) {
    const std::string out = run(c.script);
    EXPECT_EQ(value(c.variable), c.expected) << c.script << "\n" << out;
    EXPECT_EQ(out, "") << c.script;
  }
}

// Loops read their statements many times, and a new level's text often
// lands where the last one was: each reading follows the text as it is now.
TEST_F(ScriptTest, StatementsReadAgainFollowTheTextNowInPlace) {
  const ValueCase cases[] = {
      {"int a = 0; while (a < 5) { a = a + 1; }", "a", "5"},
      {"int a = 0; while (a < 5) { a = a + 2; }", "a", "6"},
      {"int a = 0; while (a < 5) { a = a + 1; }", "a", "5"},
      {"int a = 0; while (a < 5) { a = a + 3; }", "a", "6"},
      {"int a = 0; while (a < 5) { a = a + 3 }", "a", "3"},
      {"int a = 0; while (a < 5) { a = a + 1; }", "a", "5"},
      {"int a = 0; while (a < 5) { a = a + 1; } a = 9;", "a", "9"},
  };
  for (const ValueCase& c : cases) {
    const std::string out = run(c.script);
    EXPECT_EQ(value(c.variable), c.expected) << c.script << "\n" << out;
  }
  // A loop long enough to read its statements thousands of times.
  run("int n = 0; int i = 0; while (i < 3000) { i++; if (i % 3 == 0) { n = n + 1; } }");
  EXPECT_EQ(value("n"), "1000");
}

TEST_F(ScriptTest, ExactlyOneBranchOfAnIfChainRuns) {
  for (int a = 0; a < 2; a++)
    for (int b = 0; b < 2; b++) {
      const std::string script = "int a = " + std::to_string(a) + "; int b = " + std::to_string(b) +
                                 "; int r = 0; int runs = 0;\n"
                                 "if (a) { r = 1; runs++; } elseif (b) { r = 2; runs++; } else { r = 3; runs++; }";
      run(script);
      EXPECT_EQ(value("r"), a ? "1" : b ? "2" : "3") << script;
      EXPECT_EQ(value("runs"), "1") << script;
    }
}

TEST_F(ScriptTest, ChildScriptsRunFromTheirFirstStatementWithFreshLocalsAndLabels) {
  run("script 2 { int n = 0; again: n++; if (n < 3) goto(again); print(n); }");
  harness::ConsoleCapture out;
  T_RunScript(2);
  T_RunScript(2);
  EXPECT_EQ(out.text(), "33");
  // Numbers outside the children do nothing and report nothing.
  T_RunScript(3);
  T_RunScript(-1);
  T_RunScript(256);
  EXPECT_EQ(out.text(), "33");
}

TEST_F(ScriptTest, AWaitingChildResumesAtTheComputedPass) {
  run("script 1 { print(\"a\"); wait(100); print(\"b\"); }");
  harness::ConsoleCapture out;
  T_RunScript(1);
  EXPECT_EQ(out.text(), "a");
  int pass = 0;
  while (out.text() == "a" && pass < 100) {
    ++pass;
    T_DelayedScripts();
  }
  EXPECT_EQ(out.text(), "ab");
  EXPECT_EQ(pass, 35);  // 100 hundredths of a second are 35 tics
}

TEST_F(ScriptTest, StartedRunsHaveSeparateLocalsAndAreListed) {
  run("script 5 { int n = 0; n++; print(n); wait(1); print(\"w\"); } startscript(5); startscript(5);");
  harness::ConsoleCapture out;
  COM_BufAddText("t_running\n");
  COM_BufExecute();
  EXPECT_EQ(out.text(), "running scripts\n5:waiting for nothing?\n5:waiting for nothing?\n");
  out.clear();
  T_DelayedScripts();
  EXPECT_EQ(out.text(), "11");
  out.clear();
  COM_BufAddText("t_running\n");
  COM_BufExecute();
  EXPECT_EQ(out.text(), "running scripts\n5:delay 0 tics\n5:delay 0 tics\n");
  out.clear();
  T_DelayedScripts();  // wait(1) is no tic at all
  EXPECT_EQ(out.text(), "ww");
  out.clear();
  COM_BufAddText("t_running\n");
  COM_BufExecute();
  EXPECT_EQ(out.text(), "running scripts\nno running scripts.\n");
}

TEST_F(ScriptTest, WaitsForScriptsAndTagsResumeWhenNothingHoldsThem) {
  run("script 1 { wait(10); print(\"1\"); }"
      "script 2 { scriptwait(1); print(scriptrunning(1)); }"
      "script 3 { tagwait(77); print(\"3\"); }"
      "startscript(1); startscript(2); startscript(3);");
  harness::ConsoleCapture out;
  T_DelayedScripts();  // all three start; 2 and 3 wait
  EXPECT_EQ(out.text(), "");
  T_DelayedScripts();  // no sector carries tag 77
  EXPECT_EQ(out.text(), "3");
  for (int i = 0; i < 10; i++) T_DelayedScripts();
  EXPECT_EQ(out.text(), "310");
}

TEST_F(ScriptTest, ConsoleCommandsRefuseWhatIsNotThere) {
  run("script 4 { print(\"four\"); }");
  harness::ConsoleCapture out;
  COM_BufAddText("t_runscript\nt_runscript 9\nt_runscript 4\nt_dumpscript\nt_dumpscript 8\nt_dumpscript 4\n");
  COM_BufExecute();
  EXPECT_EQ(out.text(),
            "Usage: T_RunScript <script>\nscript not defined\nfour"
            "usage: T_DumpScript <scriptnum>\nscript '8' not defined.\n print(\"four\"); \n");
}

TEST_F(ScriptTest, HubVariablesKeepTheirValueAcrossLevels) {
  for (int level = 0; level < 2; level++) run("hub int visits = 0; visits++;");
  EXPECT_EQ(value("visits", &hub_script), "2");
}

// ---- Hostile scripts: each ends cleanly and leaves the game going. ----

TEST_F(ScriptTest, RunawayLoopsEndWithAReport) {
  // The game's own budget, not a lowered one, ends the loop: each round
  // costs a few statements, so it ran tens of thousands of rounds.
  ASSERT_EQ(statement_budget, T_STATEMENTBUDGET);
  std::string out = run("int i = 0; while (1) { i++; }");
  EXPECT_NE(out.find("global, 1: runaway script\n"), std::string::npos);
  const int rounds = std::atoi(value("i").c_str());
  EXPECT_GT(rounds, T_STATEMENTBUDGET / 4);
  EXPECT_LT(rounds, T_STATEMENTBUDGET);
  run("script 1 { l: goto(l); } startscript(1);");
  harness::ConsoleCapture capture;
  T_DelayedScripts();
  EXPECT_EQ(capture.text(), "1, 1: runaway script\n");
  T_DelayedScripts();  // the record went with the run
  EXPECT_EQ(capture.text(), "1, 1: runaway script\n");
}

TEST_F(ScriptTest, DeeplyNestedBracesNeedNoStack) {
  const std::string deep(100000, '{'), shut(100000, '}');
  run(deep + "int a = 1;" + shut + "int b = 2;");
  EXPECT_EQ(value("a"), "1");
  EXPECT_EQ(value("b"), "2");
  EXPECT_NE(run(deep + "int c = 1;").find("section error: no ending brace"), std::string::npos);
  EXPECT_EQ(value("c"), "<none>");
}

TEST_F(ScriptTest, ScriptsStartingThemselvesStopAtTheDepthCap) {
  run("int depth = 0; script 1 { depth++; retrigger(1); print(\"x\"); }");
  harness::ConsoleCapture out;
  T_RunScript(1);
  EXPECT_NE(out.text().find("scripts started inside each other deeper than 8\n"), std::string::npos);
  EXPECT_EQ(value("depth"), "8");
  // The runs the cap did not stop go on after their nested run.
  const std::string text = out.text();
  EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), 7);
}

TEST_F(ScriptTest, ARunStartedDuringARunOfTheSameChildKeepsItsLocalsApart) {
  run("int depth = 0; script 1 { int n = 7; if (depth == 0) { depth = 1; n = retrigger(1) + n; } print(n); }");
  harness::ConsoleCapture out;
  T_RunScript(1);
  EXPECT_EQ(out.text(), "77");
}

TEST_F(ScriptTest, JoiningTextsEveryTicKeepsZoneUseFlat) {
  run("script 1 { string s; int i = 0; while (1) { s = \"abc\" + i + \"def\" + s; i++; wait(1); } } startscript(1);");
  for (int i = 0; i < 100; i++) T_DelayedScripts();
  const uint32_t before = l_MainZone->freeunits;
  for (int i = 0; i < 10000; i++) T_DelayedScripts();
  EXPECT_EQ(l_MainZone->freeunits, before);
  EXPECT_EQ(value("s"), "<none>");  // the locals are the child's own
}

}  // namespace
