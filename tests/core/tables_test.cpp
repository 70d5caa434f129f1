// The trigonometry tables against their formulas, the entries the engine
// fixes, the slope division, and the generated source against its generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "harness.h"
#include "core/tables.h"

namespace {

// Entries sit at the middle of their steps, so none is exactly zero: entry 0 is 65536 * sin(0.5 *
// 2π / 8192) = 25.13, stored as 25, and entry 4096, half a turn on, is -25.
TEST(Trigonometry, FixedEntries) {
  EXPECT_EQ(finesine[0], 25);
  EXPECT_EQ(finesine[1], 75);
  EXPECT_EQ(finesine[2047], 65535);
  EXPECT_EQ(finesine[2048], 65535);
  EXPECT_EQ(finesine[4096], -25);
  EXPECT_EQ(finecosine, finesine + 2048);
  EXPECT_EQ(finecosine[0], 65535);
  EXPECT_EQ(finetangent[0], -170910304);
  EXPECT_EQ(finetangent[2047], -25);
  EXPECT_EQ(finetangent[2048], 25);
  EXPECT_EQ(finetangent[4095], 170910304);
  EXPECT_EQ(tantoangle[0], 0u);
  EXPECT_EQ(tantoangle[1024], 316933408u);
  EXPECT_EQ(tantoangle[2048], 0x20000000u);
}

TEST(Trigonometry, SineFollowsTheFormulaWithinOne) {
  // The table runs a quarter turn past the full circle because finecosine is only a pointer into
  // it, 2048 entries on.
  for (int i = 0; i < 5 * FINEANGLES / 4; ++i) {
    const double want = 65536.0 * std::sin((i + 0.5) * 2.0 * M_PI / FINEANGLES);
    EXPECT_LE(std::fabs(finesine[i] - std::round(want)), 1.0) << i;
    // At the peak the formula rounds to 65536 but the table holds 65535, which the tolerance of
    // one above lets through.
    EXPECT_LT(std::abs(finesine[i]), FRACUNIT) << i;
  }
  // A full turn later the cosine repeats the sine's start.
  for (int i = 0; i < FINEANGLES / 4; ++i) EXPECT_EQ(finecosine[FINEANGLES - FINEANGLES / 4 + i], finesine[i]);
}

TEST(Trigonometry, TangentFollowsTheFormula) {
  for (int i = 0; i < FINEANGLES / 2; ++i) {
    const double want = 65536.0 * std::tan((i - 2048 + 0.5) * M_PI / 4096);
    // One unit, or 0.012 per cent near the poles.
    EXPECT_LE(std::fabs(finetangent[i] - want), std::fmax(1.0, std::fabs(want) * 0.00012)) << i;
    // Strict growth catches repeated or swapped neighbours that the tolerance alone could hide.
    if (i > 0) {
      EXPECT_GT(finetangent[i], finetangent[i - 1]) << i;
    }
  }
}

TEST(Trigonometry, SlopeToAngleFollowsTheFormulaWithin16) {
  // The bound is inclusive: a slope of exactly 1 needs its own entry, 2048, which holds 45
  // degrees, 0x20000000.
  for (int i = 0; i <= SLOPERANGE; ++i) {
    const double want = std::atan(static_cast<double>(i) / SLOPERANGE) / (2.0 * M_PI) * 4294967296.0;
    EXPECT_LE(std::fabs(tantoangle[i] - want), 16.0) << i;
    if (i > 0) {
      EXPECT_GT(tantoangle[i], tantoangle[i - 1]) << i;
    }
  }
}

// A denominator below 512 gives 2048 whatever the numerator, and larger results are capped there.
// Otherwise the quotient is cut: 65535/65536 of 2048 gives 2047.
TEST(Trigonometry, SlopeDiv) {
  struct Case {
    uint32_t num, den;
    int want;
  } cases[] = {
      {0, 300, 2048},           {123456, 300, 2048},       {0, 511, 2048},
      {0, 512, 0},              {65536, 65536, 2048},      {32768, 65536, 1024},
      {1, 65536, 0},            {65535, 65536, 2047},      {65536, 32768, 2048},
      // Numerators from 2^29 on overflow a 32-bit product.
      {1u << 30, 1u << 31, 1024}, {0xffffffffu, 0xffffffffu, 2048}, {3u << 29, 1u << 31, 1536},
  };
  for (const Case& c : cases) EXPECT_EQ(SlopeDiv(c.num, c.den), c.want) << c.num << "/" << c.den;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Trigonometry, GeneratedSourceIsReproducible) {
  harness::TempDir dir;
  const std::string out = dir.file("tables_data.cpp");
  const std::string cmd = harness::buildDir() + "/gentables " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string committed = slurp(harness::sourceDir() + "/src/core/tables_data.cpp");
  // slurp returns an empty string for a file it cannot open, so without this check two unreadable
  // files would compare equal.
  ASSERT_FALSE(committed.empty());
  EXPECT_TRUE(slurp(out) == committed) << "src/core/tables_data.cpp differs from the generator's output";
}

}  // namespace
