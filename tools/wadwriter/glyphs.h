// Reads bitmap fonts (the .hex format of a whole-plane font and PSF console
// fonts), turns glyphs into pictures and writes the case-mapping lump, so the
// resource archive, the sample archive and tests build their fonts alike.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "wadwriter.h"

namespace glyphs {

// One glyph: width x height bits, row-major, 1 = ink.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;
  bool at(int x, int y) const { return bits[static_cast<size_t>(y) * width + x] != 0; }
};

using Font = std::map<uint32_t, Bitmap>;
// Inclusive code point ranges.
using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;

// The code points the engine's fonts carry: Basic Latin, Latin-1, Latin
// Extended-A, Greek, Cyrillic, the punctuation, currency and symbols the
// game texts use, and the replacement character U+FFFD.
const Ranges& engineRanges();
bool inRanges(const Ranges& ranges, uint32_t codepoint);

// Reads "XXXX:bits" lines; keeps the code points in `ranges`. Throws
// std::runtime_error naming the file and line on malformed input.
Font readHex(const std::string& path, const Ranges& ranges);
// Reads a PSF (version 1 or 2) font, gzip-compressed when the name ends in
// ".gz", mapping glyphs through its Unicode table (or glyph number = code
// point when it has none). Throws std::runtime_error on malformed input.
Font readPsf(const std::string& path, const Ranges& ranges);

// The glyph as a column-post picture: ink in `colour`, the rest transparent.
wadwriter::Bytes glyphPatch(const Bitmap& glyph, uint8_t colour);

// "VNT_UTTT": blocks of {target, source} pairs. A font without a lower-case
// letter borrows its capital and the other way round; accented Latin letters
// borrow their base letter; curly quotes and dashes borrow the plain ones.
wadwriter::Bytes caseMapping();

// Lump name of a glyph under a four-letter prefix: "UFNA0041".
std::string hexName(const std::string& prefix, uint32_t codepoint);

}  // namespace glyphs
