/*
 * Draws the wall, flat, sky and view-frame pictures pixel by pixel as palette indices. A drawing
 * function starts from a blank canvas, works out a shade from the pixel's position and often some
 * hashed noise, turns hue ramp and shade into an index with shadeOf, and stores it with set. No
 * state is kept between calls, so equal arguments give equal pictures. The functions after the
 * unnamed namespace choose the names, ramps and seeds.
 */
#include "art.h"

#include <algorithm>
#include <cstdint>

namespace sample {

namespace {

// Ramps of the sample palette (see wadwriter::makeBasePalette).
enum Ramp { RED = 0, ORANGE, YELLOW, LIME, GREEN, SPRING, CYAN, AZURE, BLUE, VIOLET, MAGENTA, ROSE,
            BROWN, MOSS, PALE };

// A small deterministic hash, so the art is identical on every build.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// The result runs from 0 to range - 1, so range must be above 0. The remainder is taken unsigned
// and can't go negative.
int noise(int x, int y, int seed, int range) { return static_cast<int>(hash(x, y, seed) % range); }

Picture blank(const std::string& name, int w, int h) {
  return {name, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 0)};
}

void set(Picture& p, int x, int y, uint8_t c) {
  if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.pixels[static_cast<size_t>(y) * p.width + x] = c;
}

int clampShade(int s) { return std::clamp(s, 0, 15); }

Picture bricks(const std::string& name, int ramp, int seed) {
  Picture p = blank(name, 64, 128);
  for (int y = 0; y < 128; y++) {
    const int row = y / 16;
    for (int x = 0; x < 64; x++) {
      // Odd rows slide by 16, half a brick: in row 1 the joint falls at x = 15, since (15 + 16) %
      // 32 is 31. The width of 64 holds two whole bricks, so the pattern meets itself at the
      // sides.
      const int bx = (x + (row % 2) * 16) % 32;
      const bool mortar = (y % 16) == 15 || bx == 31;
      int shade = mortar ? 12 : 3 + noise(x / 4 + row * 7, y / 4, seed, 3) + noise(x, y, seed + 1, 2);
      if (!mortar && (y % 16) == 0) shade = 2;
      set(p, x, y, mortar ? shadeOf(-1, 5) : shadeOf(ramp, clampShade(shade)));
    }
  }
  return p;
}

Picture stone(const std::string& name, int seed) {
  Picture p = blank(name, 64, 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 64; x++) {
      // Each course moves its upright seam 21 pixels left: x = 63 in the first, x = 42 in the
      // second, where 42 + 21 is 63.
      const bool seam = (y % 32) == 31 || ((x + (y / 32) * 21) % 64) == 63;
      // On the grey ramp larger is lighter, the reverse of the hue ramps, so seam 3 is darker than
      // the block's 7 to 11.
      const int grey = seam ? 3 : 7 + noise(x / 2, y / 2, seed, 4) + noise(x, y, seed + 5, 2);
      set(p, x, y, shadeOf(-1, std::clamp(grey, 0, 15)));
    }
  return p;
}

Picture metal(const std::string& name, int ramp, int seed) {
  Picture p = blank(name, 64, 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 64; x++) {
      const int px = x % 32, py = y % 64;
      int shade = 5 + noise(x, y / 8, seed, 2);
      if (px == 0 || py == 0) shade = 2;
      // Comes after the bright edge, so the corner at px 31, py 0 ends up dark.
      if (px == 31 || py == 63) shade = 11;
      if ((px == 4 || px == 27) && (py == 4 || py == 59)) shade = 1;  // rivets
      set(p, x, y, shadeOf(ramp, shade));
    }
  return p;
}

Picture planks(const std::string& name, int seed) {
  Picture p = blank(name, 64, 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 64; x++) {
      const int plank = x / 16;
      const bool gap = (x % 16) == 15;
      // Noise pushes the three-row grain steps on by 0 to 2, and % 4 keeps the final shade within
      // 4 to 7.
      const int grain = ((y + plank * 37) / 3 + noise(plank, y / 9, seed, 3)) % 4;
      set(p, x, y, gap ? shadeOf(BROWN, 14) : shadeOf(BROWN, clampShade(4 + grain)));
    }
  return p;
}

Picture stripes(const std::string& name) {
  Picture p = blank(name, 64, 32);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 64; x++) {
      // Diagonal bands 8 pixels wide repeat every 16, which divides both 64 and 32, so the picture
      // tiles without a break.
      const bool dark = ((x + y) / 8) % 2 == 0;
      set(p, x, y, dark ? shadeOf(-1, 2) : shadeOf(YELLOW, 3));
    }
  return p;
}

Picture flat(const std::string& name, int kind, int seed) {
  Picture p = blank(name, 64, 64);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      uint8_t c = 0;
      switch (kind) {
        case 0:  // square tiles
          c = ((x % 32) == 0 || (y % 32) == 0) ? shadeOf(-1, 4)
                                               : shadeOf(PALE, clampShade(4 + noise(x, y, seed, 3)));
          break;
        case 1:  // grass
          c = shadeOf(GREEN, clampShade(7 + noise(x, y, seed, 4) + noise(x / 4, y / 4, seed + 3, 2)));
          break;
        case 2:  // ceiling light panel
          c = (x > 8 && x < 56 && y > 8 && y < 56) ? shadeOf(-1, 15 - noise(x, y, seed, 2))
                                                   : shadeOf(-1, 6);
          break;
        case 3:  // dark ceiling boards
          c = (y % 16) == 0 ? shadeOf(BROWN, 14) : shadeOf(BROWN, clampShade(9 + noise(x / 8, y, seed, 3)));
          break;
        case 4:  // glowing liquid
          c = shadeOf(LIME, clampShade(2 + ((x * 3 + y * 5 + noise(x, y, seed, 6)) / 6) % 5));
          break;
        case 5:  // rough stone floor
          c = shadeOf(MOSS, clampShade(6 + noise(x / 2, y / 2, seed, 5)));
          break;
        default:  // the sky marker flat
          c = shadeOf(AZURE, 4);
      }
      set(p, x, y, c);
    }
  return p;
}

}  // namespace

// Indices 0 to 15 are grey and each hue ramp takes the next 16: BROWN, 12, at shade 14 is 16 + 192
// + 14 = 222. The shade is clamped, but ramp must not pass 14, whose last index is 255.
uint8_t shadeOf(int ramp, int shade) {
  if (ramp < 0) return static_cast<uint8_t>(std::clamp(shade, 0, 15));
  return static_cast<uint8_t>(16 + ramp * 16 + std::clamp(shade, 0, 15));
}

std::vector<Picture> wallPatches() {
  return {bricks("WBRICK", RED, 1), bricks("WBRICKB", BROWN, 2), stone("WSTONE", 3),
          metal("WMETAL", BLUE, 4), metal("WMETALG", MOSS, 5), planks("WPLANKS", 6), stripes("WSTRIPE")};
}

std::vector<Picture> flats() {
  return {flat("FTILES", 0, 1), flat("FGRASS", 1, 2), flat("CLIGHT", 2, 3), flat("CBOARDS", 3, 4),
          flat("FSLIME", 4, 5), flat("FROCK", 5, 6), flat("F_SKY1", 6, 7)};
}

Picture sky() {
  Picture p = blank("PSKY1", 256, 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 256; x++) {
      int shade = 2 + y / 12;  // brighter high up, darker toward the horizon
      // The two noises add up to 0 to 14, so only sums of 12 to 14 pass as cloud below.
      const int cloud = noise(x / 16, y / 8, 11, 10) + noise(x / 8, y / 4, 12, 6);
      uint8_t c = shadeOf(AZURE, clampShade(shade));
      if (cloud > 11 && y < 90) c = shadeOf(PALE, clampShade(1 + (y / 30)));
      if (y > 110) c = shadeOf(MOSS, clampShade(10 + noise(x / 3, y, 13, 3)));  // distant hills
      set(p, x, y, c);
    }
  return p;
}

std::vector<Picture> borderPieces() {
  // A bevel: light on the top and left edges of the window, dark on the
  // bottom and right, so the view looks set into the frame.
  const uint8_t light = shadeOf(-1, 12), dark = shadeOf(-1, 3), mid = shadeOf(-1, 7);
  auto piece = [&](const char* name, auto colourAt) {
    Picture p = blank(name, 8, 8);
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) set(p, x, y, colourAt(x, y));
    return p;
  };
  // The strip is two pixels wide on the side facing the view: rows 6 and 7 of the top piece, rows
  // 0 and 1 of the bottom one. Corners colour just the 2x2 block nearest the view, which joins the
  // strips.
  return {
      piece("BRDR_T", [&](int, int y) { return y >= 6 ? dark : mid; }),
      piece("BRDR_B", [&](int, int y) { return y <= 1 ? light : mid; }),
      piece("BRDR_L", [&](int x, int) { return x >= 6 ? dark : mid; }),
      piece("BRDR_R", [&](int x, int) { return x <= 1 ? light : mid; }),
      piece("BRDR_TL", [&](int x, int y) { return (x >= 6 && y >= 6) ? dark : mid; }),
      piece("BRDR_TR", [&](int x, int y) { return (x <= 1 && y >= 6) ? dark : mid; }),
      piece("BRDR_BL", [&](int x, int y) { return (x >= 6 && y <= 1) ? light : mid; }),
      piece("BRDR_BR", [&](int x, int y) { return (x <= 1 && y <= 1) ? light : mid; }),
  };
}

}  // namespace sample
