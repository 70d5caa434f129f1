// The command buffer, the tokenizer, commands, aliases and console variables.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/console.h"
#include "harness.h"
#include "core/m_misc.h"

namespace {

using Args = std::vector<std::string>;
// Holds one entry per "rec" call since the last clear. The tests share it, so a result is read
// before the next Run.
std::vector<Args> runs;

void Record() {
  Args args;
  // The count includes the command itself, so the first element is "rec".
  for (int i = 0; i < COM_Argc(); ++i) args.emplace_back(COM_Argv(i));
  runs.push_back(args);
}

void Nop() {}

struct Commands : testing::Test {
  static void SetUpTestSuite() {
    COM_Init();
    COM_AddCommand("rec", Record);
  }
  void SetUp() override {
    // A wait still pending would hold the drain back, and the drained text may itself contain a
    // wait, so the counter is zeroed on both sides of it.
    com_wait = 0;
    COM_BufExecute();  // drain anything a failed test left
    com_wait = 0;
    // With the console hidden, unknown words are not reported; tests that compare the whole output
    // depend on this.
    con_destlines = 0;
    runs.clear();
  }
  // Returns a copy of the recorded calls. Text held back by a wait stays in the buffer and runs at
  // a later COM_BufExecute.
  static std::vector<Args> Run(const std::string& text) {
    runs.clear();
    COM_BufAddText(text.c_str());
    COM_BufExecute();
    return runs;
  }
};

}  // namespace

TEST_F(Commands, LinesAndTokens) {
  struct Case {
    const char* text;
    std::vector<Args> expected;
  } cases[] = {
      {"rec a;rec b\n", {{"rec", "a"}, {"rec", "b"}}},
      {"rec \"a;b\"\n", {{"rec", "a;b"}}},
      {"rec x \"say hi\"", {{"rec", "x", "say hi"}}},
      {"rec say(1)", {{"rec", "say", "(", "1", ")"}}},
      {"rec {x}:y'z", {{"rec", "{", "x", "}", ":", "y", "'", "z"}}},
      {"rec a // b\n", {{"rec", "a"}}},
      {"// only a comment\nrec next\n", {{"rec", "next"}}},
      {"rec \"\" b", {{"rec", "", "b"}}},
      {"rec a\rrec b", {{"rec", "a"}, {"rec", "b"}}},
      {"rec \"unterminated text", {{"rec", "unterminated text"}}},
      {"rec a\"b c", {{"rec", "a\"b", "c"}}},
      {"rec a\xe9z \"\xe9 x\"", {{"rec", "a", "z", "\xe9 x"}}},
      {"rec \"a\\\"b;c\";rec d", {{"rec", "a\"b;c"}, {"rec", "d"}}},
      {"rec \"c:\\dir\" \"end\\\\\"", {{"rec", "c:\\dir", "end\\"}}},
      {"  ;;\n\nrec\tlast  ", {{"rec", "last"}}},
  };
  // The expected lists include the command word. Brackets, braces, colons and single quotes are
  // tokens of their own, except inside double quotes.
  for (const Case& c : cases) EXPECT_EQ(Run(c.text), c.expected) << c.text;
}

TEST_F(Commands, ArgumentsBeyondEightyAreDropped) {
  std::string line = "rec";
  for (int i = 1; i < 100; ++i) line += " w" + std::to_string(i);
  const auto got = Run(line);
  ASSERT_EQ(got.size(), 1u);
  // The line has 100 words counting "rec"; the first 80 are kept, so index 79 is "w79".
  ASSERT_EQ(got[0].size(), 80u);
  EXPECT_EQ(got[0][79], "w79");
  // An index outside the arguments gives an empty string, not NULL.
  EXPECT_STREQ(COM_Argv(80), "");
  EXPECT_STREQ(COM_Argv(-1), "");
}

TEST_F(Commands, WaitDefersTheRestOfTheBuffer) {
  struct Case {
    const char* text;
    int callsBefore;  // calls after the one that ran the wait
  } cases[] = {{"wait 3;rec late", 3}, {"wait;rec late", 1}, {"wait 0;rec late", 0}, {"wait -1;rec late", 0}};
  for (const Case& c : cases) {
    runs.clear();
    COM_BufAddText(c.text);
    COM_BufExecute();
    int calls = 0;
    // The limit of 10 ends the loop if the deferred line never runs. For "wait 3" the first
    // execution meets the wait and the third call after it reaches "rec late".
    while (runs.empty() && calls < 10) {
      COM_BufExecute();
      ++calls;
    }
    EXPECT_EQ(calls, c.callsBefore) << c.text;
  }
  Run("wait 2000000000");
  EXPECT_LE(com_wait, 35 * 3600);  // a huge count does not stall for years
  com_wait = 0;
}

TEST_F(Commands, BufferHoldsLessThanItsCapacity) {
  harness::ConsoleCapture capture;
  // One byte less than the capacity is the most that fits. Spaces are used so that executing the
  // buffer runs no command.
  const std::string fits(COM_BUFSIZE - 1, ' ');
  COM_BufAddText(fits.c_str());
  EXPECT_EQ(capture.text(), "");
  COM_BufAddText("x");
  EXPECT_EQ(capture.text(), "Command buffer full!\n");
  COM_BufExecute();

  // An insertion that does not fit is dropped; what was pending stays.
  capture.clear();
  const std::string pending = "rec kept;" + std::string(8000, ' ');
  COM_BufAddText(pending.c_str());
  // The pending text is 8009 bytes and this insertion 512, together more than the buffer holds;
  // the 10 bytes of "rec first" still fit.
  COM_BufInsertText(("rec dropped;" + std::string(500, ' ')).c_str());
  EXPECT_EQ(capture.text(), "Command buffer full!\n");
  COM_BufInsertText("rec first\n");
  COM_BufExecute();
  EXPECT_EQ(runs, (std::vector<Args>{{"rec", "first"}, {"rec", "kept"}}));
}

TEST_F(Commands, OverlongLinesAreRefusedAlone) {
  harness::ConsoleCapture capture;
  const std::string line = "rec " + std::string(COM_MAXLINE, 'x') + "\nrec after\n";
  EXPECT_EQ(Run(line), (std::vector<Args>{{"rec", "after"}}));
  EXPECT_NE(capture.text().find("too long"), std::string::npos);
  // The four characters of "rec " bring this line to exactly COM_MAXLINE, the longest accepted;
  // the line above is four longer and refused.
  const std::string longest = "rec " + std::string(COM_MAXLINE - 4, 'y');
  EXPECT_EQ(Run(longest).size(), 1u);
}

TEST_F(Commands, Aliases) {
  // The alias text is put in front of the rest of the line, so 1 and 2 run before 3.
  EXPECT_EQ(Run("alias two \"rec 1;rec 2\";two;rec 3"),
            (std::vector<Args>{{"rec", "1"}, {"rec", "2"}, {"rec", "3"}}));
  // A newer alias of the same name wins; an alias named like a command is
  // never reached.
  EXPECT_EQ(Run("alias two rec new;two"), (std::vector<Args>{{"rec", "new"}}));
  EXPECT_EQ(Run("alias rec echo no;rec yes"), (std::vector<Args>{{"rec", "yes"}}));
  harness::ConsoleCapture capture;
  Run("alias");
  EXPECT_EQ(capture.text(), "alias <name> <command>\n");
}

TEST_F(Commands, SelfCallingAliasIsCutOff) {
  harness::ConsoleCapture capture;
  // The game's own limit: 4096 rounds, then the rest of the line runs.
  ASSERT_EQ(com_maxexpansions, 4096);
  const auto looped = Run("alias loop \"rec x;loop\";loop;rec after");
  // 4096 rounds record one "rec x" each, and "rec after" makes 4097.
  EXPECT_EQ(looped.size(), 4097u);
  EXPECT_EQ(looped.back(), (Args{"rec", "after"}));
  EXPECT_NE(capture.text().find("Alias loop expands too often"), std::string::npos);
  // A doubling alias ends too.
  Run("alias grow \"grow;grow\";grow;rec after");
  // Only the last call is checked, because what matters is that the expansion ends and the rest of
  // the line still runs.
  EXPECT_EQ(runs.back(), (Args{"rec", "after"}));
  // An alias that waits between rounds is a fine loop: one round per call.
  Run("alias tick \"rec t;wait;tick\";tick");
  for (int i = 0; i < 5; ++i) COM_BufExecute();
  // Run performs the first round and the five further calls one each.
  EXPECT_EQ(runs.size(), 6u);
  COM_AddCommand("stoptick", Nop);
  // The new definition goes in front of the pending "tick", which then expands to a command that
  // does nothing. This ends the loop, which would otherwise go on in later tests.
  COM_BufInsertText("alias tick stoptick\n");
  COM_BufExecute();
  COM_BufExecute();
}

TEST_F(Commands, ExecRunsFilesOfAnySize) {
  harness::TempDir dir;
  std::string big;
  for (int i = 0; i < 3000; ++i) big += "rec " + std::to_string(i) + "\n";
  big += "rec last";  // no final line end
  // The test means something only if the file is larger than the command buffer.
  ASSERT_GT(big.size(), static_cast<size_t>(COM_BUFSIZE));
  dir.write("big.cfg", big);
  harness::ConsoleCapture capture;
  const auto got = Run("exec " + dir.file("big.cfg") + ";rec pending");
  // 3000 numbered lines, "rec last" and the pending line make 3002 calls; the pending one comes
  // last although it was in the buffer before the file was read.
  ASSERT_EQ(got.size(), 3002u);
  EXPECT_EQ(got[0], (Args{"rec", "0"}));
  EXPECT_EQ(got[3000], (Args{"rec", "last"}));
  EXPECT_EQ(got[3001], (Args{"rec", "pending"}));
  EXPECT_EQ(capture.text(), "executing " + dir.file("big.cfg") + "\n");

  capture.clear();
  EXPECT_TRUE(Run("exec " + dir.file("missing.cfg")).empty());
  EXPECT_EQ(capture.text(), "couldn't execute file " + dir.file("missing.cfg") + "\n");
  // A file far beyond any script is refused before it is read (this one is
  // sparse: it takes no room on disk).
  FILE* huge = std::fopen(dir.file("huge.cfg").c_str(), "wb");
  ASSERT_NE(huge, nullptr);
  // Extends the empty file to 2^33 bytes, far above the 64 MB limit named in the expected message.
  ASSERT_EQ(ftruncate(fileno(huge), off_t{1} << 33), 0);
  std::fclose(huge);
  capture.clear();
  EXPECT_TRUE(Run("exec " + dir.file("huge.cfg")).empty());
  EXPECT_EQ(capture.text(), "couldn't execute file " + dir.file("huge.cfg") + ": larger than 64 MB\n");
  // A pipe is refused rather than waited on.
  ASSERT_EQ(mkfifo(dir.file("pipe.cfg").c_str(), 0600), 0);
  capture.clear();
  EXPECT_TRUE(Run("exec " + dir.file("pipe.cfg")).empty());
  EXPECT_EQ(capture.text(), "couldn't execute file " + dir.file("pipe.cfg") + "\n");
  capture.clear();
  Run("exec");
  EXPECT_EQ(capture.text(), "exec <filename> : run a script file\n");
}

TEST_F(Commands, ScriptTextGoesBeforeThePendingLines) {
  harness::ConsoleCapture capture;
  runs.clear();
  COM_BufAddText("rec pending\n");
  // Its last line has no end: it still stays apart from the pending line.
  COM_ExecText("given.cfg", "rec a;rec b\nrec c");
  COM_BufExecute();
  EXPECT_EQ(runs, (std::vector<Args>{{"rec", "a"}, {"rec", "b"}, {"rec", "c"}, {"rec", "pending"}}));
  EXPECT_EQ(capture.text(), "executing given.cfg\n");
}

TEST_F(Commands, ManyInsertionsKeepTheirOrder) {
  // A chain of aliases, each putting a longer text in front of what is
  // pending than the line it replaces, behind a long pending text.
  std::string pending;
  for (int i = 0; i < 200; ++i)
    Run("alias a" + std::to_string(i) + " \"rec " + std::to_string(i) + std::string(40, ' ') + ";a" +
        std::to_string(i + 1) + "\"");
  for (int i = 0; i < 100; ++i) pending += "rec p" + std::to_string(i) + ";";
  // Each alias records its number and calls the next. The last one calls "a200", which is not
  // defined and passes silently while the console is hidden. That gives 200 calls from the chain,
  // then the 100 pending ones.
  const auto got = Run("a0;" + pending);
  ASSERT_EQ(got.size(), 300u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(got[i], (Args{"rec", std::to_string(i)}));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(got[200 + i], (Args{"rec", "p" + std::to_string(i)}));
}

// The room must hold both quotes, a backslash for each escaped character and the final zero: abc
// needs 3 + 2 + 1 = 6 bytes, a"b needs 7. Line breaks are refused whatever the room.
TEST_F(Commands, QuotingFitsTheGivenRoomOrRefuses) {
  struct Case {
    const char* text;
    size_t size;
    const char* quoted;  // NULL when refused
  } cases[] = {
      {"abc", 6, "\"abc\""},     {"abc", 5, nullptr},          {"", 3, "\"\""},
      {"", 2, nullptr},          {"a\"b", 7, "\"a\\\"b\""}, {"a\"b", 6, nullptr},
      {"back\\", 9, "\"back\\\\\""}, {"two\nlines", 64, nullptr}, {"cr\r", 64, nullptr},
  };
  for (const Case& c : cases) {
    char out[64];
    // The filler makes a byte written beyond the given room visible. It also shows that a refusal
    // stores an empty string and does not leave the buffer untouched.
    std::memset(out, 'x', sizeof out);
    const bool fits = COM_QuoteText(c.text, out, c.size);
    EXPECT_EQ(fits, c.quoted != nullptr) << c.text << " in " << c.size;
    EXPECT_STREQ(out, c.quoted ? c.quoted : "") << c.text << " in " << c.size;
    // Skipped for size 64, where the index would lie outside the array.
    if (c.size < sizeof out) EXPECT_EQ(out[c.size], 'x') << "written past the room";
  }
}

TEST_F(Commands, ScriptThatRunsItselfIsCutOff) {
  harness::TempDir dir;
  dir.write("self.cfg", "rec round\nexec \"" + dir.file("self.cfg") + "\"\n");
  harness::ConsoleCapture capture;
  const auto got = Run("exec \"" + dir.file("self.cfg") + "\";rec after");
  // More than two calls means the file ran at least twice before it was cut off, since "rec after"
  // accounts for one.
  EXPECT_GT(got.size(), 2u);
  EXPECT_EQ(got.back(), (Args{"rec", "after"}));
  EXPECT_NE(capture.text().find("too many scripts"), std::string::npos);
}

TEST_F(Commands, UnknownWordsReportedOnlyWhileTheConsoleShows) {
  harness::ConsoleCapture capture;
  Run("nosuchthing 1");
  EXPECT_EQ(capture.text(), "");
  con_destlines = 100;
  Run("nosuchthing 1");
  EXPECT_EQ(capture.text(), "Unknown command 'nosuchthing'\n");
}

TEST_F(Commands, EchoAndRegistry) {
  harness::ConsoleCapture capture;
  Run("echo a // b");
  // The comment is dropped before echo sees its arguments, and a space follows the word printed.
  EXPECT_EQ(capture.text(), "a \n");
  capture.clear();
  COM_AddCommand("rec", Nop);
  EXPECT_EQ(capture.text(), "Command rec already exists\n");
  COM_AddCommand(nullptr, Nop);
  COM_AddCommand("nohandler", nullptr);
  // A completion that finds nothing shows that the entry without a handler was not registered.
  EXPECT_EQ(COM_CompleteCommand("nohandler", 0), nullptr);

  COM_AddCommand("zzcomplete_b", Nop);
  COM_AddCommand("zzcomplete_a", Nop);
  EXPECT_STREQ(COM_CompleteCommand("zzcomp", 0), "zzcomplete_a");  // newest first
  EXPECT_STREQ(COM_CompleteCommand("zzcomp", 1), "zzcomplete_b");
  EXPECT_EQ(COM_CompleteCommand("zzcomp", 2), nullptr);
  // An empty prefix matches nothing rather than everything, and matching is case sensitive.
  EXPECT_EQ(COM_CompleteCommand("", 0), nullptr);
  EXPECT_EQ(COM_CompleteCommand("ZZCOMP", 0), nullptr);
}

TEST_F(Commands, ExtendedConsoleBridgeRunsTheClassicHandler) {
  ExComVar entry{};
  // The bridge takes the classic handler from the entry's data pointer, so the function is stored
  // there through a cast.
  entry.data = reinterpret_cast<void*>(&Record);
  char a0[] = "rec", a1[] = "two words";
  char* argv[] = {a0, a1};
  COMEx_DeprCommandFunc(nullptr, &entry, 2, argv);
  EXPECT_EQ(runs, (std::vector<Args>{{"rec", "two words"}}));
  // The arguments are visible to COM_Argc and COM_Argv only while the handler runs.
  EXPECT_EQ(COM_Argc(), 0);
  COMEx_DeprCommandFunc(nullptr, nullptr, 2, argv);
  COMEx_DeprCommandFunc(nullptr, &entry, 0, argv);
  // Neither a missing entry nor an empty argument list called the handler.
  EXPECT_EQ(runs.size(), 1u);
}

// ---- Console variables ----------------------------------------------------

namespace {

// Lists end with a NULL name. Without MIN and MAX entries they name the accepted values one by
// one.
PossibleValue three_rows[] = {{0, "Low"}, {5, "Mid"}, {9, "High"}, {0, nullptr}};
// MIN and MAX turn the list into a range: numbers outside are clamped when set and wrap when
// stepped.
PossibleValue zero_to_ten[] = {{0, "MIN"}, {10, "MAX"}, {0, nullptr}};
PossibleValue zero_to_nine_lower[] = {{0, "min"}, {9, "max"}, {0, nullptr}};

int changes = 0;
void Changed() { ++changes; }

ConsoleVariable cv_t_switch = {"t_switch", "Off", CV_SAVE, CV_OnOff, nullptr};
ConsoleVariable cv_t_level = {"t_level", "Mid", 0, three_rows, nullptr};
ConsoleVariable cv_t_range = {"t_range", "3", CV_SAVE, zero_to_ten, nullptr};
ConsoleVariable cv_t_lower = {"t_lower", "9", 0, zero_to_nine_lower, nullptr};
ConsoleVariable cv_t_float = {"t_float", "0.25", CV_FLOAT, nullptr, nullptr};
// CV_CALL makes a change run Changed, and CV_NOINIT keeps registration from doing so.
ConsoleVariable cv_t_plain = {"t_plain", "7", CV_SAVE | CV_CALL | CV_NOINIT, nullptr, Changed};
ConsoleVariable cv_t_hidden = {"t_hidden", "1", CV_SAVE | CV_HIDDEN, nullptr, nullptr};
// Registered before its target, which is registered later.
ConsoleVariable cv_t_old = {"t_old", "5", CV_ALIAS | CV_DEPRECATED, nullptr, nullptr, "t_new"};
ConsoleVariable cv_t_new = {"t_new", "2", CV_SAVE, nullptr, nullptr};

// What the variables held right after registration: the other tests
// change them, in whatever order they run.
struct Registered {
  std::string sw, old;
  int32_t level = 0, fl = 0, plain = 0;
  uint32_t plainflags = 0;
  int changes = 0;
};
Registered registered;

struct Variables : Commands {
  static void SetUpTestSuite() {
    Commands::SetUpTestSuite();
    // The registry keeps pointers to these records, so they must have static storage.
    for (ConsoleVariable* v : {&cv_t_switch, &cv_t_level, &cv_t_range, &cv_t_lower, &cv_t_float, &cv_t_plain,
                               &cv_t_hidden, &cv_t_old, &cv_t_new})
      CV_RegisterVar(v);
    registered = {cv_t_switch.string, cv_t_old.string, cv_t_level.value, cv_t_float.value, cv_t_plain.value,
                  cv_t_plain.flags, changes};
  }
};

}  // namespace

TEST_F(Variables, RegistrationSetsTheDefault) {
  EXPECT_EQ(registered.sw, "Off");
  EXPECT_EQ(registered.level, 5);
  // 0.25 in 16.16 is 0.25 * 65536 = 16384.
  EXPECT_EQ(registered.fl, 16384);
  EXPECT_EQ(registered.plain, 7);
  EXPECT_EQ(registered.changes, 0);  // no change function during registration
  // Masks two flags at once: CV_CALL is still set and CV_MODIFIED is not, so the default does not
  // count as a modification.
  EXPECT_EQ(registered.plainflags & (CV_CALL | CV_MODIFIED), CV_CALL);
  EXPECT_EQ(CV_FindVar("t_hidden"), nullptr);
  EXPECT_EQ(CV_FindVar("T_SWITCH"), nullptr);
  EXPECT_EQ(CV_FindVar("t_switch"), &cv_t_switch);
  // The forwarder follows its target from the target's registration on.
  EXPECT_EQ(registered.old, "2");

  harness::ConsoleCapture capture;
  CV_RegisterVar(&cv_t_switch);
  EXPECT_EQ(capture.text(), "Variable t_switch is already defined\n");
  capture.clear();
  // Commands and variables share one set of names, and each side refuses a name the other has
  // taken.
  static ConsoleVariable clash = {"rec", "0", 0, nullptr, nullptr};
  CV_RegisterVar(&clash);
  EXPECT_EQ(capture.text(), "rec is a command name\n");
  capture.clear();
  COM_AddCommand("t_switch", Nop);
  EXPECT_EQ(capture.text(), "t_switch is a variable name\n");
}

TEST_F(Variables, SettingFromText) {
  struct Case {
    ConsoleVariable* v;
    const char* text;
    const char* string;
    int32_t value;
    bool refused;
  } cases[] = {
      {&cv_t_switch, "on", "On", 1, false},
      {&cv_t_switch, "0", "Off", 0, false},
      {&cv_t_switch, "1", "On", 1, false},
      {&cv_t_switch, "2", "On", 1, true},
      {&cv_t_switch, "maybe", "On", 1, true},
      {&cv_t_level, "9", "High", 9, false},
      {&cv_t_level, "LOW", "Low", 0, false},
      {&cv_t_range, "15", "10", 10, false},
      {&cv_t_range, "-3", "0", 0, false},
      {&cv_t_range, "4", "4", 4, false},
      {&cv_t_lower, "12", "9", 9, false},
      {&cv_t_float, "1.5", "1.5", 98304, false},
      {&cv_t_float, "-0.5", "-0.5", -32768, false},
      {&cv_t_float, "1e30", "1e30", INT32_MAX, false},
      {&cv_t_plain, "99999999999", "99999999999", INT32_MAX, false},
      {&cv_t_plain, "-12abc", "-12abc", -12, false},
  };
  // The order of the rows matters: a refused text leaves the value of the row before, so "2" and
  // "maybe" still show "On". Numbers too large for 32 bits stop at INT32_MAX, while the text is
  // kept as typed.
  for (const Case& c : cases) {
    harness::ConsoleCapture capture;
    CV_Set(c.v, c.text);
    EXPECT_STREQ(c.v->string, c.string) << c.v->name << " " << c.text;
    EXPECT_EQ(c.v->value, c.value) << c.v->name << " " << c.text;
    const std::string refusal = std::string("\"") + c.text + "\" is not a possible value for \"" + c.v->name + "\"\n";
    EXPECT_EQ(capture.text() == refusal, c.refused) << capture.text();
  }
}

TEST_F(Variables, StepsWrap) {
  struct Case {
    ConsoleVariable* v;
    const char* start;
    int32_t step;
    const char* string;
  } cases[] = {
      {&cv_t_level, "Low", -4, "High"},
      {&cv_t_level, "High", 1, "Low"},
      {&cv_t_level, "Mid", 5, "Low"},
      {&cv_t_range, "10", 1, "0"},
      {&cv_t_range, "0", -1, "10"},
      {&cv_t_range, "5", 3, "8"},
      {&cv_t_lower, "9", 1, "0"},
      {&cv_t_lower, "0", -1, "9"},
      {&cv_t_switch, "On", 1, "Off"},
      {&cv_t_plain, "7", -10, "-3"},
      {&cv_t_float, "1.5", 1, "2.5"},
  };
  // Lists step by rows and not by values: from "Mid", row 1, five steps reach row 6, which modulo
  // 3 is row 0, "Low". Ranges wrap past their ends, and the unbounded variable simply adds.
  for (const Case& c : cases) {
    CV_Set(c.v, c.start);
    CV_AddValue(c.v, c.step);
    EXPECT_STREQ(c.v->string, c.string) << c.v->name << " " << c.start << " " << c.step;
  }
  // Holds because the float row is the last one: 2.5 * 65536 = 163840.
  EXPECT_EQ(cv_t_float.value, 2 * 65536 + 32768);
}

TEST_F(Variables, ChangeFunctionAndMessages) {
  // Reset because other tests also change t_plain and so raise the counter.
  changes = 0;
  harness::ConsoleCapture capture;
  CV_Set(&cv_t_plain, "8");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(capture.text(), "");
  EXPECT_TRUE(cv_t_plain.flags & CV_MODIFIED);

  // "toggle" steps by 1 (or its argument) and announces that one change.
  CV_Set(&cv_t_level, "Low");
  Run("toggle t_level;toggle t_level -1;t_level Low");
  // The third command sets the value the variable already has and prints nothing, hence two
  // messages.
  EXPECT_EQ(capture.text(), "t_level set to Mid\nt_level set to Low\n");
  capture.clear();
  Run("toggle nothing");
  EXPECT_EQ(capture.text(), "nothing is not a cvar\n");
}

TEST_F(Variables, ForwardingVariable) {
  harness::ConsoleCapture capture;
  // The new value lands in the target, and the old name shows the same text afterwards.
  CV_Set(&cv_t_old, "6");
  EXPECT_EQ(capture.text(),
            "Please use \"t_new\" instead of \"t_old\", as the latter will be removed.\n"
            "t_new set to 6\n");
  EXPECT_EQ(cv_t_new.value, 6);
  EXPECT_STREQ(cv_t_old.string, "6");
}

TEST_F(Variables, ConsoleLinesReadAndSetVariables) {
  harness::ConsoleCapture capture;
  // Words after the value are ignored.
  Run("t_range 6 ignored");
  EXPECT_EQ(cv_t_range.value, 6);
  Run("t_range");
  EXPECT_EQ(capture.text(), "\"t_range\" is \"6\" default is \"3\"\n");
  capture.clear();
  Run("t_hidden 5");
  EXPECT_EQ(capture.text(), "");
}

TEST_F(Variables, InconsistentDeclarationsAreFatal) {
  // While the trap lives, a fatal error arrives as an exception and does not end the program.
  harness::FatalTrap trap;
  PossibleValue no_max[] = {{0, "MIN"}, {5, "TOP"}, {0, nullptr}};
  struct Case {
    ConsoleVariable v;
    const char* message;
  } cases[] = {
      {{"f_noinit", "0", CV_NOINIT, nullptr, nullptr}, "variable f_noinit have CV_NOINIT without CV_CALL\n"},
      {{"f_call", "0", CV_CALL, nullptr, nullptr}, "variable f_call have cv_call flags whitout func"},
      {{"f_nomax", "1", 0, no_max, nullptr}, "Bounded cvar \"f_nomax\" without Maximum !"},
      {{"f_default", "Maybe", 0, CV_OnOff, nullptr}, "Variable f_default default value \"Maybe\" is not a possible value\n"},
  };
  for (Case& c : cases) {
    try {
      c.v.flags |= CV_HIDDEN;  // keeps the broken records out of the list
      CV_RegisterVar(&c.v);
      // Reached only when registration returned normally, which is the failure here.
      ADD_FAILURE() << c.v.name << " was accepted";
    } catch (const harness::FatalError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // After a refused default a user's impossible value is a plain refusal.
  harness::ConsoleCapture capture;
  CV_Set(&cv_t_switch, "Maybe");
  EXPECT_NE(capture.text().find("is not a possible value"), std::string::npos);
}

TEST_F(Variables, NetVariablesGetIdsFromTheirNames) {
  static ConsoleVariable net = {"t_net", "0", CV_NETVAR, nullptr, nullptr};
  CV_RegisterVar(&net);
  // t=116 _=95 n=110 e=101 t=116 with the primes 2 3 5 7 11.
  EXPECT_EQ(net.netid, 116 * 2 + 95 * 3 + 110 * 5 + 101 * 7 + 116 * 11);
}

TEST_F(Variables, SavedValuesReadBackUnchanged) {
  static ConsoleVariable tricky = {"t_tricky", "", CV_SAVE, nullptr, nullptr};
  CV_RegisterVar(&tricky);
  const char* values[] = {
      "say \"hi\"; quit", "a;b", "semi;colon \"and\" quotes", "back\\slash\\", "\\\"", "// not a comment",
      "{(braces)}:'", "caf\xc3\xa9 \xff", "", "  spaced  ", "\"",
  };
  harness::TempDir dir;
  for (const char* value : values) {
    CV_Set(&tricky, value);
    // A second saved variable shows that a tricky text does not damage the lines around it.
    CV_Set(&cv_t_range, "7");
    FILE* f = std::fopen(dir.file("saved.cfg").c_str(), "w");
    ASSERT_NE(f, nullptr);
    CV_SaveVariables(f);
    std::fclose(f);
    // Both values are changed after saving, so the checks can pass only if the file restores them.
    CV_Set(&tricky, "changed");
    CV_Set(&cv_t_range, "1");
    Run("exec \"" + dir.file("saved.cfg") + "\"");
    EXPECT_STREQ(tricky.string, value) << dir.read("saved.cfg");
    EXPECT_EQ(cv_t_range.value, 7);
  }
  // The file is the one of the last round. t_hidden has CV_SAVE but is left out because it is
  // hidden.
  const std::string saved = dir.read("saved.cfg");
  EXPECT_EQ(saved.find("t_hidden"), std::string::npos);
  EXPECT_EQ(saved.find("t_old"), std::string::npos);
  EXPECT_NE(saved.find("t_range \"7\"\n"), std::string::npos);

  // A value holding a line break cannot be one line: it is not saved.
  CV_Set(&tricky, "two\nlines");
  harness::ConsoleCapture capture;
  FILE* f = std::fopen(dir.file("saved.cfg").c_str(), "w");
  CV_SaveVariables(f);
  std::fclose(f);
  EXPECT_EQ(dir.read("saved.cfg").find("t_tricky"), std::string::npos);
  EXPECT_EQ(capture.text(), "t_tricky holds a line break and is not saved\n");
  // Leaves a value that can be saved, since the record stays registered after this test.
  CV_Set(&tricky, "");
}

TEST_F(Variables, NumbersIgnoreTheUsersLocale) {
  // A locale that writes one and a half as "1,5", compiled for this test.
  harness::TempDir dir;
  const std::string build = "localedef -i de_DE -f UTF-8 " + dir.file("de_DE.utf8") + " >/dev/null 2>&1";
  if (std::system(build.c_str()) != 0) GTEST_SKIP() << "cannot compile a test locale";
  // Makes the C library look for locales in the temporary directory; it must be set before
  // setlocale.
  setenv("LOCPATH", dir.path.c_str(), 1);
  // Both a skip and a failed assertion return early, so a destructor restores the locale and the
  // environment for the tests that follow.
  struct Restore {
    ~Restore() {
      std::setlocale(LC_NUMERIC, "C");
      unsetenv("LOCPATH");
    }
  } restore;
  if (!std::setlocale(LC_NUMERIC, "de_DE.utf8")) GTEST_SKIP() << "test locale not usable";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // Proves that the comma locale is in effect; without it the checks below would show nothing.
  ASSERT_STREQ(probe, "1,5");

  CV_Set(&cv_t_float, "1.5");
  EXPECT_EQ(cv_t_float.value, 98304);
  CV_AddValue(&cv_t_float, 1);
  EXPECT_STREQ(cv_t_float.string, "2.5");
  EXPECT_EQ(cv_t_float.value, 2 * 65536 + 32768);
  CV_Set(&cv_t_float, "0,5");  // the user's notation is not a decimal point
  // Reading stops at the comma, which leaves 0.
  EXPECT_EQ(cv_t_float.value, 0);
}

TEST_F(Variables, HelpAndLists) {
  harness::ConsoleCapture capture;
  Run("help t_range");
  EXPECT_EQ(capture.text(), "Variable t_range:\n  flags :AUTOSAVE \n  range from 0 to 10\n");
  capture.clear();
  Run("help t_switch");
  EXPECT_EQ(capture.text(), "Variable t_switch:\n  flags :AUTOSAVE \n  possible value :\n    0  : Off\n    1  : On\n");
  capture.clear();
  Run("cvarlist");
  // Flags stand in fixed columns before the name: S for a saved variable, A and D for a deprecated
  // alias, whose line also names its target.
  EXPECT_NE(capture.text().find("S       \tt_switch\n"), std::string::npos);
  EXPECT_NE(capture.text().find("     AD \tt_old >>> t_new\n"), std::string::npos);
  EXPECT_EQ(capture.text().find("t_hidden"), std::string::npos);
}
