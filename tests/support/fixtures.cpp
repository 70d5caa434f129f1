/*
 * Sets up and undoes the process-wide state that module tests depend on: the main zone, the
 * argument globals and the environment. Setup and cleanup are paired, so a test that ends early
 * still leaves that state behind it. The free functions at the end build archive files, whole or
 * byte by byte.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/i_system.h"
#include "core/m_argv.h"
#include "core/w_wad.h"
#include "core/w_wadex.h"

namespace harness {

void ArchiveTest::SetUp() {
  saved = l_MainZone;
  l_MainZone = ZP_NewZone(8 << 20);
  WX_Init();
}

void ArchiveTest::TearDown() {
  W_Shutdown();
  while (l_FirstWAD) WX_UnLoadWAD(l_FirstWAD);
  // The zone goes after the unloading, which still runs with it as the current main zone.
  ZP_DeleteZone(l_MainZone);
  l_MainZone = saved;
  devparm = 0;
}

CommandLine::CommandLine(std::vector<std::string> w) : words(std::move(w)) {
  // The pointers aim into the strings held by `words`, so that vector must not change while myargv
  // is in use.
  for (std::string& s : words) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  myargc = static_cast<int>(words.size());
  myargv = pointers.data();
}

static std::vector<std::string> withProgram(const char* program, std::vector<std::string> words) {
  words.insert(words.begin(), program);
  return words;
}

CommandLine::CommandLine(const char* program, std::vector<std::string> w)
    : CommandLine(withProgram(program, std::move(w))) {}

CommandLine::~CommandLine() {
  myargc = 0;
  myargv = nullptr;
}

void Environment::set(const std::string& name, const char* value) {
  names.push_back(name);
  // A null value unsets the variable, while an empty string sets it to empty.
  if (value) setenv(name.c_str(), value, 1);
  else unsetenv(name.c_str());
}

Environment::~Environment() {
  for (const std::string& n : names) unsetenv(n.c_str());
}

std::string writeArchive(const TempDir& dir, const std::string& name, const wadwriter::Archive& archive) {
  const std::string path = dir.file(name);
  EXPECT_TRUE(archive.write(path));
  return path;
}

void writeBytes(const std::string& path, const wadwriter::Bytes& data) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!data.empty()) fwrite(data.data(), 1, data.size(), f);
  fclose(f);
}

void setLE32(wadwriter::Bytes& b, size_t at, int64_t v) {
  // The cast keeps the low 32 bits, so -1 is stored as FF FF FF FF and 0x1234 as 34 12 00 00. The
  // caller provides four bytes from `at` on.
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

}  // namespace harness
