#include "fonts.h"

#include <cstdio>
#include <string>

#include "art.h"
#include "glyphs.h"

namespace sample {

void addFonts(wadwriter::Archive& wad) {
  // Warm ink, so the classic heads-up lines stand apart from the white text
  // of the engine's own fonts.
  const uint8_t ink = shadeOf(1, 2);
  const glyphs::Ranges ascii = {{0x21, 0x7E}};
  const glyphs::Font small = glyphs::readPsf(VANTOR_SMALL_PSF, ascii);
  const glyphs::Font large = glyphs::readHex(VANTOR_UNIFONT_HEX, ascii);
  char name[16];
  for (uint32_t c = 33; c <= 95; c++) {
    if (!small.count(c)) continue;
    // Names 121 and 124 are exchanged by the font loader.
    const uint32_t n = c == 124 ? 121 : c == 121 ? 124 : c;
    std::snprintf(name, sizeof name, "STCFN%03u", n);
    wad.add(name, glyphs::glyphPatch(small.at(c), ink));
  }
  for (uint32_t c = 33; c <= 126; c++) {
    if (!large.count(c)) continue;
    std::snprintf(name, sizeof name, "FONTC%02u", c - 32);
    wad.add(name, glyphs::glyphPatch(large.at(c), ink));
  }
  for (uint32_t c = '0'; c <= '9'; c++) {
    std::snprintf(name, sizeof name, "DIG%c", static_cast<char>(c));
    wad.add(name, glyphs::glyphPatch(small.at(c), ink));
  }
  for (uint32_t c = 'A'; c <= 'Z'; c++) {
    std::snprintf(name, sizeof name, "DIG%c", static_cast<char>(c));
    wad.add(name, glyphs::glyphPatch(small.at(c), ink));
  }
  for (uint32_t c : {'-', '%', '!', '.', '/', ':', '?', '+'}) {
    std::snprintf(name, sizeof name, "DIG%02u", c);
    wad.add(name, glyphs::glyphPatch(small.at(c), ink));
  }
}

}  // namespace sample
