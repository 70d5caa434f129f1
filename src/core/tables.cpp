#include "core/tables.h"

// The table data itself is generated into tables_data.cpp.

int SlopeDiv(uint32_t num, uint32_t den) {
  if (den < 512) return SLOPERANGE;
  // 64-bit product: a numerator of 2^29 or more would wrap in 32 bits and
  // give a small, wrong slope.
  const uint64_t ans = (static_cast<uint64_t>(num) << 3) / (den >> 8);
  return ans <= SLOPERANGE ? static_cast<int>(ans) : SLOPERANGE;
}
