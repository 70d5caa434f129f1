#include "menus.h"

#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "glyphs.h"

namespace sample {

namespace {

struct Canvas {
  int width = 320, height = 200;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200, 0);
  void set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = c;
  }
};

// Text in the font's glyphs, each pixel a scale x scale block, with a one
// block shadow; centred on x = 160.
void text(Canvas& c, const glyphs::Font& font, const std::string& s, int y, int scale, uint8_t ink, uint8_t shadow) {
  int width = 0;
  for (char ch : s) width += font.count(static_cast<uint8_t>(ch)) ? font.at(static_cast<uint8_t>(ch)).width : 8;
  int x = 160 - width * scale / 2;
  for (char ch : s) {
    const auto it = font.find(static_cast<uint8_t>(ch));
    if (it == font.end()) {
      x += 8 * scale;
      continue;
    }
    const glyphs::Bitmap& g = it->second;
    for (int pass = 0; pass < 2; pass++)
      for (int gy = 0; gy < g.height; gy++)
        for (int gx = 0; gx < g.width; gx++)
          if (g.at(gx, gy))
            for (int k = 0; k < scale * scale; k++) {
              const int off = pass == 0 ? scale : 0;
              c.set(x + gx * scale + k % scale + off, y + gy * scale + k / scale + off, pass == 0 ? shadow : ink);
            }
    x += g.width * scale;
  }
}

// A dark sky of blue ramps over a red horizon glow, with a few stars.
Canvas backdrop(int seed) {
  Canvas c;
  for (int y = 0; y < c.height; y++)
    for (int x = 0; x < c.width; x++) {
      const int glow = std::abs(y - 150);
      uint8_t v = glow < 40 ? shadeOf(0, 8 + glow * 7 / 40) : shadeOf(8, 14 - std::min(y, 60) / 30);
      if (((x * 7919 + y * 104729 + seed * 31) % 997) == 0) v = shadeOf(-1, 15);
      c.set(x, y, v);
    }
  // A jagged ridge against the glow.
  for (int x = 0; x < c.width; x++) {
    const int top = 150 + static_cast<int>(12 * std::sin(x * 0.05 + seed) + 6 * std::sin(x * 0.17));
    for (int y = top; y < c.height; y++) c.set(x, y, shadeOf(12, 13 + (y - top) / 30 % 3));
  }
  return c;
}

wadwriter::Bytes picture(const Canvas& c) { return wadwriter::makePatch(c.width, c.height, c.pixels); }

}  // namespace

void addPages(wadwriter::Archive& wad) {
  const glyphs::Font font = glyphs::readHex(VANTOR_UNIFONT_HEX, {{0x20, 0x7E}});
  const uint8_t gold = shadeOf(2, 1), white = shadeOf(-1, 15), black = shadeOf(-1, 0);

  Canvas title = backdrop(1);
  text(title, font, "VANTOR", 30, 5, gold, black);
  text(title, font, "a sample game", 120, 1, white, black);
  wad.add("TITLEPIC", picture(title));

  Canvas engine = backdrop(2);
  text(engine, font, "VANTOR ENGINE", 20, 2, gold, black);
  text(engine, font, "software-rendered, 8-bit, UTF-8 text", 70, 1, white, black);
  text(engine, font, "fonts from GNU Unifont and", 100, 1, white, black);
  text(engine, font, "the console fonts of Debian", 116, 1, white, black);
  wad.add("VNCREDIT", picture(engine));

  Canvas game = backdrop(3);
  text(game, font, "SAMPLE GAME", 20, 2, gold, black);
  text(game, font, "levels, pictures and sprites", 70, 1, white, black);
  text(game, font, "all drawn by its own code", 86, 1, white, black);
  text(game, font, "press Esc for the menu", 130, 1, white, black);
  wad.add("CREDIT", picture(game));
}

}  // namespace sample
