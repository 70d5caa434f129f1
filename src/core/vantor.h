// Shared types of the whole engine: fixed point, angles, tics and the
// bounding box order. Every module may include this header.
#pragma once

#include <cstddef>
#include <cstdint>

using Fixed = int32_t;   // 16.16 fixed point; one map unit is FRACUNIT
using Angle = uint32_t;  // binary angle, 2^32 units per turn
using Tic = uint64_t;    // count of game tics, 35 per second
using Byte = uint8_t;

constexpr int FRACBITS = 16;
constexpr Fixed FRACUNIT = 1 << FRACBITS;
constexpr Fixed MAXINT = 0x7fffffff;
constexpr Fixed MININT = static_cast<Fixed>(0x80000000u);

constexpr Angle ANG45 = 0x20000000u;
constexpr Angle ANG90 = 0x40000000u;
constexpr Angle ANG180 = 0x80000000u;
constexpr Angle ANG270 = 0xc0000000u;

constexpr int TICRATE = 35;

// For hot loops whose branches follow arithmetic on data already read, not
// the input's structure: the fuzz build leaves them without coverage
// tracing, which would cost more than the loop and teach the fuzzer nothing.
// They stay under the sanitizers.
#if defined(__clang__)
#define VANTOR_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define VANTOR_NO_COVERAGE
#endif

// BoundingBox: four Fixed values in this order.
enum { BOXTOP, BOXBOTTOM, BOXLEFT, BOXRIGHT };

// The product of two 16.16 numbers, taken sign-magnitude so it truncates
// toward zero, wrapped to 32 bits.
constexpr Fixed FixedMul(Fixed a, Fixed b) {
  const bool negative = (a < 0) != (b < 0);
  const uint64_t ma = a < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(a)) : static_cast<uint64_t>(a);
  const uint64_t mb = b < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(b)) : static_cast<uint64_t>(b);
  const uint64_t m = (ma * mb) >> FRACBITS;
  const uint32_t r = static_cast<uint32_t>(m);
  return static_cast<Fixed>(negative ? 0u - r : r);
}

// a * 65536 / b in 64 bits cut to 32; dividing by 0 gives a | 0x7fffffff.
constexpr Fixed FixedDiv(Fixed a, Fixed b) {
  if (b == 0) return a < 0 ? -1 : 0x7fffffff;
  const int64_t q = (static_cast<int64_t>(a) * 65536) / b;
  return static_cast<Fixed>(static_cast<uint32_t>(static_cast<uint64_t>(q)));
}
