/*
 * Builds 34 tables that send each palette index to the nearest palette colour after reddening and
 * dimming it.
 */
#include "colormaps.h"

#include <algorithm>

namespace sample {

wadwriter::Bytes redTintColormap(const wadwriter::Bytes& palette) {
  wadwriter::Bytes out(34 * 256);
  for (int level = 0; level < 34; level++) {
    const int light = level < 32 ? 32 - level : 20;  // the last two tables: a dim copy
    for (int c = 0; c < 256; c++) {
      const int r = palette[3 * c], g = palette[3 * c + 1], b = palette[3 * c + 2];
      const int grey = (r * 3 + g * 6 + b) / 10;
      // The added 70 tints even black: at full light its red is (0 + 0) / 2 + 70.
      const int tr = std::min(255, (grey + r) / 2 + 70) * light / 32;
      const int tg = (g / 3) * light / 32, tb = (b / 3) * light / 32;
      out[static_cast<size_t>(level) * 256 + c] = wadwriter::nearestColour(palette, tr, tg, tb);
    }
  }
  return out;
}

}  // namespace sample
