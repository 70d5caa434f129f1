// Computes the five translucency tables of the resource archive from the
// sample game's palette and writes them as raw 64 KB lumps into a directory.
// A table is indexed [source colour * 256 + background colour].
// Usage: mktrans <output directory>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: mktrans <output directory>\n";
    return 2;
  }
  const wadwriter::Bytes pal = wadwriter::makeBasePalette();
  for (const Blend& b : kBlends) {
    const wadwriter::Bytes t = makeTable(pal, b.source_weight);
    const std::string path = std::string(argv[1]) + "/" + b.name + ".lmp";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(t.data(), 1, t.size(), f) != t.size()) {
      std::cerr << "mktrans: cannot write " << path << "\n";
      if (f) std::fclose(f);
      return 1;
    }
    std::fclose(f);
  }
  return 0;
}
