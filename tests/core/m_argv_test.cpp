// The command line: option search, the word cursor, response files and the
// "+" words that become console lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/command.h"
#include "fixtures.h"
#include "harness.h"
#include "core/m_argv.h"

namespace {

using harness::CommandLine;

// Copies the words out of myargv, so that a whole command line can be compared as one vector after
// M_FindResponseFile has replaced it.
std::vector<std::string> Words() {
  std::vector<std::string> out;
  for (int i = 0; i < myargc; ++i) out.emplace_back(myargv[i]);
  return out;
}

// One entry for each command run, in order. Record takes no arguments and returns nothing, so the
// tests read its results here and must clear the list between cases.
std::vector<std::vector<std::string>> runs;
void Record() {
  std::vector<std::string> args;
  for (int i = 0; i < COM_Argc(); ++i) args.emplace_back(COM_Argv(i));
  runs.push_back(args);
}

}  // namespace

TEST(CommandLine, SearchAndCursor) {
  // The switch stands at index 0 and again, in capitals, at index 1. The result 1 shows that the
  // search skips index 0 and ignores case.
  CommandLine line({"-file", "-FILE", "a.wad", "b.wad", "-deh", "x.deh", "+map", "e1m1"});
  EXPECT_EQ(M_CheckParm("-file"), 1);  // argv[0] is never searched
  CommandLine line2({"prog", "-FILE", "a.wad", "b.wad", "-deh", "x.deh", "+map", "e1m1"});
  ASSERT_EQ(M_CheckParm("-file"), 1);
  // A successful search leaves the cursor on the word it found, here index 1, and each
  // M_GetNextParm steps on from there until a word starting with "-" or "+".
  EXPECT_STREQ(M_GetNextParm(), "a.wad");
  // M_IsNextParm looks ahead without moving the cursor: the next call still returns "b.wad".
  EXPECT_TRUE(M_IsNextParm());
  EXPECT_STREQ(M_GetNextParm(), "b.wad");
  EXPECT_FALSE(M_IsNextParm());
  EXPECT_EQ(M_GetNextParm(), nullptr);
  EXPECT_EQ(M_CheckParm("-deh"), 4);
  EXPECT_STREQ(M_GetNextParm(), "x.deh");
  EXPECT_EQ(M_GetNextParm(), nullptr);  // "+map" is not a value
  EXPECT_EQ(M_CheckParm("-nothing"), 0);
  // After a failed search the cursor has no value to give, so a caller cannot pick up words of an
  // earlier switch by mistake.
  EXPECT_FALSE(M_IsNextParm());
  EXPECT_EQ(M_GetNextParm(), nullptr);
  CommandLine alone({"prog"});
  EXPECT_EQ(M_CheckParm("prog"), 0);
}

TEST(CommandLine, ResponseFileReplacesTheWords) {
  harness::TempDir dir;
  // A quote groups words just at the start of a word: a"b keeps its quote and ends at the space.
  // An unclosed quote runs to the end of the file, and "" gives an empty word. Byte 0x01 separates
  // words as a space does, while 0xe9 stays part of its word.
  struct Case {
    const char* contents;
    std::vector<std::string> words;  // after the program path
  } cases[] = {
      {"-file \"my maps/level one.wad\"\n-warp 3\n", {"-file", "my maps/level one.wad", "-warp", "3"}},
      {"  \t\r\n", {}},
      {"-last", {"-last"}},
      {"\"open quote reaches the end", {"open quote reaches the end"}},
      {"a\"b c\xe9\x01" "d", {"a\"b", "c\xe9", "d"}},
      {"\"\" x", {"", "x"}},
  };
  for (const Case& c : cases) {
    dir.write("args.rsp", c.contents);
    const std::string at = "@" + dir.file("args.rsp");
    CommandLine line({"prog", "-before", at, "-after", "@ignored"});
    harness::ConsoleCapture capture;
    M_FindResponseFile();
    // The file's words take the place of everything between the program path and the "@" word, so
    // "-before" is gone while the words after it stay.
    std::vector<std::string> expected = {"prog"};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    expected.push_back("-after");
    expected.push_back("@ignored");  // only the first "@" word is expanded
    EXPECT_EQ(Words(), expected) << c.contents;
    EXPECT_EQ(capture.text().rfind("Found response file " + dir.file("args.rsp") + "!\n", 0), 0u);
    EXPECT_NE(capture.text().find(std::to_string(expected.size()) + " command-line args:\n"), std::string::npos);
  }
}

TEST(CommandLine, BadResponseFilesAreFatal) {
  harness::TempDir dir;
  harness::FatalTrap trap;
  {
    CommandLine line({"prog", "@" + dir.file("missing.rsp")});
    try {
      M_FindResponseFile();
      ADD_FAILURE();
    } catch (const harness::FatalError& e) {
      EXPECT_EQ(std::string(e.what()), "\nResponse file " + dir.file("missing.rsp") + " not found !");
    }
  }
  // Opening a pipe that has no writer blocks, so this case would hang instead of failing if the
  // file type were checked after the open.
  ASSERT_EQ(mkfifo(dir.file("pipe.rsp").c_str(), 0600), 0);
  {
    CommandLine line({"prog", "@" + dir.file("pipe.rsp")});
    try {
      M_FindResponseFile();
      ADD_FAILURE();
    } catch (const harness::FatalError& e) {
      EXPECT_EQ(std::string(e.what()), "Response file " + dir.file("pipe.rsp") + " is not a regular file");
    }
  }
  std::string many;
  for (int i = 0; i < MAXARGVS + 10; ++i) many += "w ";
  dir.write("many.rsp", many);
  // A single word one byte over the limit, so the number of words cannot be what refuses this
  // file.
  dir.write("huge.rsp", std::string(MAXRESPONSEBYTES + 1, 'x'));
  for (const char* name : {"many.rsp", "huge.rsp"}) {
    CommandLine line({"prog", "@" + dir.file(name)});
    try {
      M_FindResponseFile();
      ADD_FAILURE() << name;
    } catch (const harness::FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(dir.file(name)), std::string::npos) << e.what();
    }
  }
}

TEST(CommandLine, PlusWordsBecomeConsoleLines) {
  COM_Init();
  COM_AddCommand("map", Record);
  COM_AddCommand("quit", Record);
  COM_AddCommand("name", Record);
  // The words after a "+" word are joined by spaces into one argument, up to the next "-" or "+"
  // word. Quotes, semicolons and backslashes in them are plain text, so "; quit" does not run a
  // second command. A line that grows past the console's limit is dropped whole, and the "+quit"
  // after it still runs.
  struct Case {
    std::vector<std::string> words;
    std::vector<std::vector<std::string>> expected;
  } cases[] = {
      {{"prog", "+map", "E1M1", "E2M2", "-skill", "3"}, {{"map", "E1M1 E2M2"}}},
      {{"prog", "+map", "-skill", "3", "+quit"}, {{"map"}, {"quit"}}},
      {{"prog", "-x", "loose", "+name", "say \"hi\"; quit", "+quit"}, {{"name", "say \"hi\"; quit"}, {"quit"}}},
      {{"prog", "+name", "back\\slash\\"}, {{"name", "back\\slash\\"}}},
      {{"prog", "+name", std::string(COM_MAXLINE, 'x'), "+quit"}, {{"quit"}}},
  };
  for (const Case& c : cases) {
    CommandLine line(c.words);
    runs.clear();
    harness::ConsoleCapture capture;
    M_PushSpecialParameters();
    COM_BufExecute();
    EXPECT_EQ(runs, c.expected) << c.words[1];
  }
}
