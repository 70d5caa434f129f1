/*
 * Paints 8-bit pictures in memory and adds them to the archive as patches. addPages loads the font
 * before its first add, so a font failure leaves the archive as it was. Each page then goes the
 * same way: backdrop fills a canvas, text stamps lettering over it, and picture converts the
 * result. The small menu pieces need no canvas; piece asks a function for the colour of each
 * pixel. Nothing here uses a random source, so every run draws the same pixels.
 */
#include "menus.h"

#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "glyphs.h"

namespace sample {

namespace {

// The three fields belong together: set uses width as the row length, so changing width or height
// means resizing pixels too, as the logo does below.
struct Canvas {
  int width = 320, height = 200;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200, 0);
  // Clips silently, so lettering and shadows may hang over an edge without a check by the caller.
  void set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = c;
  }
};

// Text in the font's glyphs, each pixel a scale x scale block, with a one
// block shadow; centred on x = 160.
void text(Canvas& c, const glyphs::Font& font, const std::string& s, int y, int scale, uint8_t ink, uint8_t shadow) {
  // Measures in unscaled pixels. A character without a glyph counts as 8 here and advances by 8
  // below; the two must agree or the line is no longer centred.
  int width = 0;
  for (char ch : s) width += font.count(static_cast<uint8_t>(ch)) ? font.at(static_cast<uint8_t>(ch)).width : 8;
  // Six glyphs of width 8 at scale 5 take 240 pixels, so they start at 160 - 120 = 40.
  int x = 160 - width * scale / 2;
  for (char ch : s) {
    const auto it = font.find(static_cast<uint8_t>(ch));
    if (it == font.end()) {
      x += 8 * scale;
      continue;
    }
    const glyphs::Bitmap& g = it->second;
    // The shadow pass comes first so that the glyph's own ink covers it.
    for (int pass = 0; pass < 2; pass++)
      for (int gy = 0; gy < g.height; gy++)
        for (int gx = 0; gx < g.width; gx++)
          if (g.at(gx, gy))
            for (int k = 0; k < scale * scale; k++) {
              // One counter walks the whole block: at scale 2, k = 3 is column 1, row 1.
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
      // Rows 111 to 189 form the glow: step 8 at row 150, rising to 14 at distance 39.
      const int glow = std::abs(y - 150);
      uint8_t v = glow < 40 ? shadeOf(0, 8 + glow * 7 / 40) : shadeOf(8, 14 - std::min(y, 60) / 30);
      // A fixed hash of position and seed picks roughly one pixel in 997, and another seed moves
      // the stars.
      if (((x * 7919 + y * 104729 + seed * 31) % 997) == 0) v = shadeOf(-1, 15);
      c.set(x, y, v);
    }
  // A jagged ridge against the glow.
  for (int x = 0; x < c.width; x++) {
    // The two waves add at most 18 either way, so the ridge top stays between rows 132 and 168.
    const int top = 150 + static_cast<int>(12 * std::sin(x * 0.05 + seed) + 6 * std::sin(x * 0.17));
    for (int y = top; y < c.height; y++) c.set(x, y, shadeOf(12, 13 + (y - top) / 30 % 3));
  }
  return c;
}

wadwriter::Bytes picture(const Canvas& c) { return wadwriter::makePatch(c.width, c.height, c.pixels); }

// A small picture: `draw` gives each pixel's colour, 0 for none.
template <typename F>
wadwriter::Bytes piece(int width, int height, F draw, int leftoffset = 0, int topoffset = 0) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) pixels[static_cast<size_t>(y) * width + x] = draw(x, y);
  // The last argument makes index 0 see-through, so draw cannot use it as a visible colour.
  return wadwriter::makePatch(width, height, pixels, leftoffset, topoffset, 0);
}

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

  // The menu logo: the name in gold over a dark bar.
  Canvas logo;
  logo.width = 200;
  logo.height = 40;
  logo.pixels.assign(200 * 40, shadeOf(8, 14));
  for (int x = 0; x < 200; x++) {
    logo.set(x, 0, gold);
    logo.set(x, 39, gold);
  }
  {
    // Lettering centred on the bar (the text helper centres on 160).
    Canvas wide;
    wide.pixels.assign(320 * 200, 0);
    text(wide, font, "VANTOR", 4, 2, gold, black);
    for (int y = 0; y < 40; y++)
      for (int x = 0; x < 200; x++) {
        // Column 160 of the wide canvas has to land on column 100, the middle of the bar, hence
        // the shift of 60.
        const uint8_t c = wide.pixels[static_cast<size_t>(y) * 320 + x + 60];
        if (c) logo.set(x, y, c);
      }
  }
  wad.add("M_BRAK", picture(logo));

  // The cursor: a round eye that blinks between its two pictures.
  for (int frame = 0; frame < 2; frame++) {
    wad.add(frame == 0 ? "M_SKULL1" : "M_SKULL2", piece(16, 16, [&](int x, int y) -> uint8_t {
      const int dx = x - 8, dy = y - 8, d = dx * dx + dy * dy;
      // With the centre at (8, 8), distance 7 gives 49 and is kept, while 8 gives 64 and is cut.
      if (d > 56) return 0;
      if (d < (frame == 0 ? 10 : 4)) return shadeOf(0, 1);
      return shadeOf(2, 2 + d / 12);
    }));
  }
  // Slider and thermometer pieces: a groove with end caps and a knob.
  auto groove = [&](int x, int y, bool left, bool right) -> uint8_t {
    if (y < 2 || y > 9) return 0;
    if ((left && x == 0) || (right && x == 7) || y == 2 || y == 9) return shadeOf(-1, 12);
    return shadeOf(-1, 4);
  };
  wad.add("M_SLIDEL", piece(8, 12, [&](int x, int y) { return groove(x, y, true, false); }));
  wad.add("M_SLIDEM", piece(8, 12, [&](int x, int y) { return groove(x, y, false, false); }));
  wad.add("M_SLIDER", piece(8, 12, [&](int x, int y) { return groove(x, y, false, true); }));
  wad.add("M_SLIDEC", piece(8, 12, [&](int x, int y) -> uint8_t {
    return x >= 1 && x <= 6 ? shadeOf(2, 1 + y / 3) : 0;
  }));
  wad.add("M_THERML", piece(8, 13, [&](int x, int y) { return groove(x, y, true, false); }));
  wad.add("M_THERMM", piece(8, 13, [&](int x, int y) { return groove(x, y, false, false); }));
  wad.add("M_THERMR", piece(8, 13, [&](int x, int y) { return groove(x, y, false, true); }));
  wad.add("M_THERMO", piece(8, 13, [&](int x, int y) -> uint8_t {
    return x >= 1 && x <= 6 ? shadeOf(0, 1 + y / 3) : 0;
  }));
}

}  // namespace sample
