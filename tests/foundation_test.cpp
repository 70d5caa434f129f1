// The test harness itself: fatal errors caught in-process, the real program
// run as a process, and archives written by the archive writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/console.h"
#include "harness.h"
#include "platform/i_system.h"
#include "core/vantor.h"
#include "wadwriter.h"

TEST(Harness, FatalErrorBecomesException) {
  harness::FatalTrap trap;
  try {
    I_Error("bad lump %s at %d", "THINGS", 7);
    FAIL() << "I_Error returned";
  } catch (const harness::FatalError& e) {
    EXPECT_STREQ(e.what(), "bad lump THINGS at 7");
  }
}

TEST(Harness, ConsoleOutputIsCaptured) {
  harness::ConsoleCapture capture;
  CONS_Printf("hello %d\n", 42);
  EXPECT_EQ(capture.text(), "hello 42\n");
}

TEST(Harness, FatalPathExitsWithStatus255) {
  EXPECT_EXIT(I_Error("halted"), testing::ExitedWithCode(255), "Error: halted");
}

TEST(Harness, RealProgramRunsAndExits) {
  harness::TempDir dir;
  const harness::RunResult r = harness::runVantor({"-nonexistent-option"}, dir.path);
  // Whatever the program does with no base archive, it must end on its own
  // with a status, not by a signal: 0 to 127, or 255 for a fatal error
  // (exit status -1); signals show as 129 to 192.
  EXPECT_TRUE(r.status >= 0 && (r.status < 128 || r.status == 255)) << r.status << " " << r.err;
}

TEST(FixedPoint, ProductAndQuotient) {
  struct { Fixed a, b, mul, div; } cases[] = {
      {FRACUNIT, FRACUNIT, FRACUNIT, FRACUNIT},
      {3 * FRACUNIT, -2 * FRACUNIT, -6 * FRACUNIT, -98304},
      {-1, 1, 0, -65536},  // the product truncates toward zero
      {5 * FRACUNIT, 0, 0, 0x7fffffff},
      {-5 * FRACUNIT, 0, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixedMul(c.a, c.b), c.mul) << c.a << " * " << c.b;
    EXPECT_EQ(FixedDiv(c.a, c.b), c.div) << c.a << " / " << c.b;
  }
}

TEST(ArchiveWriter, HeaderAndDirectory) {
  wadwriter::Archive a;
  a.magic = "IWAD";
  a.add("PLAYPAL", wadwriter::Bytes(768, 1)).marker("F_START").add("lower", "abc");
  const wadwriter::Bytes b = a.bytes();
  auto le32 = [&](size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
  };
  ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "IWAD");
  EXPECT_EQ(le32(4), 3);
  const size_t dir = static_cast<size_t>(le32(8));
  ASSERT_EQ(dir + 3 * 16, b.size());
  EXPECT_EQ(le32(dir), 12);
  EXPECT_EQ(le32(dir + 4), 768);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[dir + 8]), 7), "PLAYPAL");
  EXPECT_EQ(le32(dir + 16 + 4), 0);
  EXPECT_EQ(le32(dir + 32), 12 + 768);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[le32(dir + 32)]), 3), "abc");
}

TEST(ArchiveWriter, PatchColumnsSkipTransparentPixels) {
  // 2x3 picture, column 0 opaque, column 1 with a hole in the middle.
  const std::vector<uint8_t> px = {1, 2, 3, 0, 5, 6};
  const wadwriter::Bytes p = wadwriter::makePatch(2, 3, px, 4, 5, 0);
  auto le16 = [&](size_t at) { return static_cast<int16_t>(p[at] | p[at + 1] << 8); };
  auto le32 = [&](size_t at) { return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | p[at + 3] << 24; };
  EXPECT_EQ(le16(0), 2);
  EXPECT_EQ(le16(2), 3);
  EXPECT_EQ(le16(4), 4);
  EXPECT_EQ(le16(6), 5);
  const size_t c0 = static_cast<size_t>(le32(8)), c1 = static_cast<size_t>(le32(12));
  // column 0: one post at 0 of 3 pixels 1, 3, 5
  EXPECT_EQ(p[c0], 0);
  EXPECT_EQ(p[c0 + 1], 3);
  EXPECT_EQ(p[c0 + 3], 1);
  EXPECT_EQ(p[c0 + 4], 3);
  EXPECT_EQ(p[c0 + 5], 5);
  EXPECT_EQ(p[c0 + 7], 0xff);
  // column 1: a post at row 1 holding 6 only (2 is at row 0, then hole... )
  EXPECT_EQ(p[c1], 0);
  EXPECT_EQ(p[c1 + 1], 1);
  EXPECT_EQ(p[c1 + 3], 2);
  EXPECT_EQ(p[c1 + 5], 2);
  EXPECT_EQ(p[c1 + 6], 1);
  EXPECT_EQ(p[c1 + 8], 6);
}

TEST(ResourceArchive, BuiltWithVersionLump) {
  std::ifstream f(harness::buildDir() + "/vantor.wad", std::ios::binary);
  ASSERT_TRUE(f.good());
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(data.substr(0, 4), "PWAD");
  EXPECT_NE(data.find("version"), std::string::npos);
}
