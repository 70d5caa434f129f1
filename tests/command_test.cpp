// The command buffer, the tokenizer, commands, aliases and console variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command.h"
#include "console.h"
#include "harness.h"

namespace {

std::vector<std::vector<std::string>> runs;

// Copies the arguments into strings, so each call stays comparable after later lines have been
// tokenized.
void Record() {
  std::vector<std::string> args;
  for (int i = 0; i < COM_Argc(); ++i) args.emplace_back(COM_Argv(i));
  runs.push_back(args);
}

struct Commands : testing::Test {
  static void SetUpTestSuite() {
    COM_Init();
    COM_AddCommand("rec", Record);
  }
  void SetUp() override {
    // Runs before the list is cleared, so leftover "rec" lines do not count in the next test.
    COM_BufExecute();  // drain anything left
    com_wait = 0;
    runs.clear();
  }
};

}  // namespace

TEST_F(Commands, SemicolonsOutsideQuotesSeparateLines) {
  COM_BufAddText("rec a;rec \"a;b\"\n");
  COM_BufExecute();
  // The quoted semicolon is part of an argument, hence two calls and not three.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (std::vector<std::string>{"rec", "a"}));
  EXPECT_EQ(runs[1], (std::vector<std::string>{"rec", "a;b"}));
}
