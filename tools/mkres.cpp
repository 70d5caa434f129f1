// Generates the lumps of the resource archive that are computed rather than
// drawn by hand: the five translucency tables (from the sample game's
// palette; a table is indexed [source colour * 256 + background colour]),
// the stand-in picture for missing pictures, the end-text screen and the
// marks that shots and explosions leave on walls.
// Usage: mkres <output directory>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "wadwriter.h"

namespace {

struct Blend {
  const char* name;
  int source_weight;  // out of 256; -1 for additive light
};

// Medium, more transparent, highly transparent, fire (additive) and a
// mostly opaque effect table.
constexpr Blend kBlends[] = {
    {"TRANSMED", 128}, {"TRANSMOR", 64}, {"TRANSHI", 26}, {"TRANSFIR", -1}, {"TRANSFX1", 192},
};

wadwriter::Bytes makeTable(const wadwriter::Bytes& pal, int weight) {
  wadwriter::Bytes t(65536);
  for (int s = 0; s < 256; s++) {
    for (int b = 0; b < 256; b++) {
      int rgb[3];
      for (int c = 0; c < 3; c++) {
        const int sc = pal[3 * s + c], bc = pal[3 * b + c];
        rgb[c] = weight < 0 ? std::min(255, sc + bc) : (sc * weight + bc * (256 - weight)) / 256;
      }
      t[static_cast<size_t>(s) * 256 + b] = wadwriter::nearestColour(pal, rgb[0], rgb[1], rgb[2]);
    }
  }
  return t;
}

bool writeLump(const std::string& dir, const char* name, const wadwriter::Bytes& data) {
  const std::string path = dir + "/" + name + ".lmp";
  FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && std::fwrite(data.data(), 1, data.size(), f) == data.size();
  if (f) std::fclose(f);
  if (!ok) std::cerr << "mkres: cannot write " << path << "\n";
  return ok;
}

// An 8x8 checker in two greys: obvious on screen, harmless in any palette.
wadwriter::Bytes standInPicture(const wadwriter::Bytes& pal) {
  std::vector<uint8_t> px(64);
  const uint8_t light = wadwriter::nearestColour(pal, 160, 160, 160);
  const uint8_t dark = wadwriter::nearestColour(pal, 64, 64, 64);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) px[y * 8 + x] = ((x / 4 + y / 4) % 2) ? light : dark;
  return wadwriter::makePatch(8, 8, px);
}

// An 80x25 text screen of character and attribute bytes.
wadwriter::Bytes endText() {
  wadwriter::Bytes screen(4000);
  for (int i = 0; i < 2000; i++) {
    screen[2 * i] = ' ';
    screen[2 * i + 1] = 0x17;  // grey on blue
  }
  auto put = [&](int row, const std::string& text, uint8_t attr) {
    const int col = (80 - static_cast<int>(text.size())) / 2;
    for (size_t i = 0; i < text.size(); i++) {
      screen[2 * (row * 80 + col + i)] = static_cast<uint8_t>(text[i]);
      screen[2 * (row * 80 + col + i) + 1] = attr;
    }
  };
  for (int c = 0; c < 80; c++) {
    screen[2 * c] = screen[2 * (24 * 80 + c)] = '=';
    screen[2 * c + 1] = screen[2 * (24 * 80 + c) + 1] = 0x1e;
  }
  put(9, "V A N T O R", 0x1f);
  put(11, "a software-rendered engine for first-person games", 0x17);
  put(14, "Thank you for playing. Your settings have been saved.", 0x1b);
  return screen;
}

// A mark left on a wall, drawn with the shade drawer: each pixel names the
// light table (0 the wall as it is, 31 the darkest) the wall behind it is
// seen through. Darkest in the middle, fading out toward a ragged edge;
// pixels outside it are see-through.
wadwriter::Bytes wallMark(int size, int darkest, uint32_t seed) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size, 255);
  const double centre = (size - 1) / 2.0, radius = size / 2.0;
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
      h = (h ^ (h >> 13)) * 1274126177u;
      const double rough = ((h >> 8) % 100) / 100.0 * 0.35;
      const double d = std::sqrt((x - centre) * (x - centre) + (y - centre) * (y - centre)) / radius + rough;
      if (d >= 1.0) continue;
      px[static_cast<size_t>(y) * size + x] = static_cast<uint8_t>(std::max(2.0, darkest * (1.0 - d * d)));
    }
  return wadwriter::makePatch(size, size, px, size / 2, size / 2, 255);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: mkres <output directory>\n";
    return 2;
  }
  const wadwriter::Bytes pal = wadwriter::makeBasePalette();
  for (const Blend& b : kBlends)
    if (!writeLump(argv[1], b.name, makeTable(pal, b.source_weight))) return 1;
  if (!writeLump(argv[1], "BRDR_MM", standInPicture(pal))) return 1;
  if (!writeLump(argv[1], "ENVANTOR", endText())) return 1;
  // A bullet hole and the scorch of an explosion.
  if (!writeLump(argv[1], "A_DMG1", wallMark(6, 28, 1))) return 1;
  if (!writeLump(argv[1], "A_DMG3", wallMark(20, 22, 3))) return 1;
  return 0;
}
