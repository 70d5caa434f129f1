// Scaffolding shared by the module tests: a command line for the engine to
// read, environment variables, archives (whole, or raw bytes to patch) in
// scratch files, and a fresh archive state for each test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace harness {

// A test that loads archives: a zone of its own and empty archive lists to
// start with and a scratch directory; what it loaded is unloaded after it
// and developer mode is off again.
struct ArchiveTest : testing::Test {
  ZoneHeader* saved = nullptr;
  TempDir dir;
  void SetUp() override;
  void TearDown() override;
};

// Points myargc/myargv at its own copy of `words` for its lifetime and
// leaves no command line behind when it goes. With `program`, that word is
// put first, as the program path a real start passes.
struct CommandLine {
  explicit CommandLine(std::vector<std::string> words);
  CommandLine(const char* program, std::vector<std::string> words);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;
  std::vector<std::string> words;
  std::vector<char*> pointers;
};

// Environment variables for a test: each one it sets (or, given no value,
// unsets) is unset again when it goes.
struct Environment {
  Environment() = default;
  ~Environment();
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  void set(const std::string& name, const char* value);
  void set(const std::string& name, const std::string& value) { set(name, value.c_str()); }
  std::vector<std::string> names;
};

// Writes `archive` as `name` in `dir` and returns its path; a failed write
// is a test failure.
std::string writeArchive(const TempDir& dir, const std::string& name, const wadwriter::Archive& archive);

// Writes `data` to `path` as it is (a malformed archive, say); a failed
// open is a test failure.
void writeBytes(const std::string& path, const wadwriter::Bytes& data);

// Overwrites four bytes at `at` with `v`, little-endian, as archive headers
// and directories store their numbers.
void setLE32(wadwriter::Bytes& b, size_t at, int64_t v);

}  // namespace harness
