// Writes the glyph lumps of the resource archive's fonts and the
// case-mapping lump "VNT_UTTT" from installed bitmap fonts, with a manifest
// of them for the archive builder.
// Usage: mkfonts <whole-plane .hex> <8-row PSF> <16-row PSF> <output dir>
//   small font "UFNA" and heads-up font "UFNJ" from the 8-row console font,
//   large font "UFNB" from the .hex font, OEM font "UFNR" from the 16-row one.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>

#include "glyphs.h"
#include "wadwriter.h"

namespace {

// Palette index of the ink: white in the sample palette. Text is tinted
// through the engine's colour maps, which start from this brightness.
constexpr uint8_t kInk = 15;

// A box with a question mark, for fonts whose source has no U+FFFD.
glyphs::Bitmap replacement(int width, int height) {
  glyphs::Bitmap b;
  b.width = width;
  b.height = height;
  b.bits.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height - 1; y++)
    for (int x = 0; x < width - 1; x++)
      if (x == 0 || y == 0 || x == width - 2 || y == height - 2) b.bits[static_cast<size_t>(y) * width + x] = 1;
  return b;
}

struct Writer {
  std::string dir;
  std::ofstream manifest;
  int count = 0;
  void lump(const std::string& name, const wadwriter::Bytes& data) {
    if (!wadwriter::writeFile(dir + "/fonts/" + name + ".lmp", data))
      throw std::runtime_error("cannot write " + dir + "/fonts/" + name + ".lmp");
    manifest << name << " $gen/fonts/" << name << ".lmp\n";
    count++;
  }
  void font(const std::string& prefix, glyphs::Font font) {
    if (!font.count(0xFFFD)) {
      const glyphs::Bitmap& sample = font.count('A') ? font.at('A') : font.begin()->second;
      font[0xFFFD] = replacement(sample.width, sample.height);
    }
    for (const auto& [cp, glyph] : font) lump(glyphs::hexName(prefix, cp), glyphs::glyphPatch(glyph, kInk));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: mkfonts <font.hex> <8-row font.psf> <16-row font.psf> <output dir>\n";
    return 2;
  }
  try {
    Writer w;
    w.dir = argv[4];
    mkdir((w.dir + "/fonts").c_str(), 0777);
    w.manifest.open(w.dir + "/fonts.manifest");
    if (!w.manifest) throw std::runtime_error("cannot write " + w.dir + "/fonts.manifest");
    w.manifest << "# Written by mkfonts: glyph lumps and the case mapping.\n";
    const glyphs::Ranges& ranges = glyphs::engineRanges();
    const glyphs::Font small = glyphs::readPsf(argv[2], ranges);
    if (small.empty()) throw std::runtime_error(std::string(argv[2]) + ": no glyph in the wanted ranges");
    w.font("UFNA", small);
    glyphs::Font hud;
    for (uint32_t c = 0x21; c <= 0x5F; c++)
      if (small.count(c)) hud[c] = small.at(c);
    w.font("UFNJ", hud);
    const glyphs::Font large = glyphs::readHex(argv[1], ranges);
    if (large.empty()) throw std::runtime_error(std::string(argv[1]) + ": no glyph in the wanted ranges");
    w.font("UFNB", large);
    const glyphs::Font oem = glyphs::readPsf(argv[3], ranges);
    if (oem.empty()) throw std::runtime_error(std::string(argv[3]) + ": no glyph in the wanted ranges");
    w.font("UFNR", oem);
    w.lump("VNT_UTTT", glyphs::caseMapping());
    w.manifest.close();
    if (!w.manifest) throw std::runtime_error("cannot write " + w.dir + "/fonts.manifest");
  } catch (const std::exception& e) {
    std::cerr << "mkfonts: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
