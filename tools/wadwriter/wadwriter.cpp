/*
 * Builds a lump archive and the graphics lumps that go into it, all as byte vectors in
 * little-endian order. An archive collects lumps in call order and is serialised only when its
 * bytes are asked for, so lumps can be added until then. The picture and palette builders are
 * independent of it: each returns a lump body for the caller to add under a name. Palette data
 * flows from a 768-byte base into the tinted palettes and, through a nearest-colour search, into
 * the light tables.
 */
#include "wadwriter.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace wadwriter {

// Keeps the low 16 bits, so 0x1234 becomes 34 12 and a negative offset such as -1 becomes ff ff.
void put16(Bytes& b, int v) {
  b.push_back(static_cast<uint8_t>(v & 0xff));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void put32(Bytes& b, int64_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>((u >> (8 * i)) & 0xff));
}

// Pads short names with zeros and cuts long ones; a name of exactly eight characters has no
// terminator.
void putName8(Bytes& b, std::string_view name) {
  for (size_t i = 0; i < 8; i++) b.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
}

// Appends without looking for an existing name, so duplicates stay in order. The returned
// reference allows chained calls.
Archive& Archive::add(std::string_view name, Bytes data) {
  lumps.push_back({std::string(name), std::move(data)});
  return *this;
}

Archive& Archive::add(std::string_view name, std::string_view text) {
  return add(name, Bytes(text.begin(), text.end()));
}

Archive& Archive::marker(std::string_view name) { return add(name, Bytes{}); }

// The header takes 12 bytes, so a single 5-byte lump starts at 12, the directory at 17, and the
// archive is 33 bytes long.
Bytes Archive::bytes() const {
  Bytes out;
  out.insert(out.end(), magic.begin(), magic.begin() + std::min<size_t>(4, magic.size()));
  while (out.size() < 4) out.push_back(0);
  put32(out, static_cast<int64_t>(lumps.size()));
  put32(out, 0);  // directory offset, patched below
  std::vector<uint32_t> offsets;
  for (const Lump& l : lumps) {
    // An empty lump adds no data, so it shares its offset with whatever follows it.
    offsets.push_back(static_cast<uint32_t>(out.size()));
    out.insert(out.end(), l.data.begin(), l.data.end());
  }
  const uint32_t dir = static_cast<uint32_t>(out.size());
  for (size_t i = 0; i < lumps.size(); i++) {
    put32(out, offsets[i]);
    put32(out, static_cast<int64_t>(lumps[i].data.size()));
    putName8(out, lumps[i].name);
  }
  // The directory's position is known only once all lump data is laid out; bytes 8 to 11 held zero
  // until now.
  for (int i = 0; i < 4; i++) out[8 + i] = static_cast<uint8_t>((dir >> (8 * i)) & 0xff);
  return out;
}

bool writeFile(const std::string& path, const Bytes& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // The close comes first so that it happens even after a short write, and its result counts
  // because buffered data may fail to reach the disk only then.
  return std::fclose(f) == 0 && written;
}

bool Archive::write(const std::string& path) const { return writeFile(path, bytes()); }

// `pixels` must hold width * height entries; the size is not checked. A fully transparent column
// consists of its end byte alone.
Bytes makePatch(int width, int height, const std::vector<uint8_t>& pixels, int leftoffset,
                int topoffset, int transparent) {
  Bytes out;
  put16(out, width);
  put16(out, height);
  put16(out, leftoffset);
  put16(out, topoffset);
  const size_t table = out.size();
  // Reserves one 32-bit offset per column, filled in as each column begins. With width 2 and three
  // opaque rows, column 0 starts at 16, takes 8 bytes, and column 1 starts at 24.
  out.resize(table + 4 * static_cast<size_t>(width));
  for (int x = 0; x < width; x++) {
    const uint32_t ofs = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; i++) out[table + 4 * x + i] = static_cast<uint8_t>((ofs >> (8 * i)) & 0xff);
    int y = 0;
    while (y < height) {
      auto opaque = [&](int yy) {
        return transparent < 0 || pixels[static_cast<size_t>(yy) * width + x] != transparent;
      };
      if (!opaque(y)) { y++; continue; }
      // A run stops at a transparent pixel, the bottom edge or 254 pixels; a longer opaque stretch
      // continues in another post.
      int run = 0;
      while (y + run < height && opaque(y + run) && run < 254) run++;
      out.push_back(static_cast<uint8_t>(y));
      out.push_back(static_cast<uint8_t>(run));
      out.push_back(0);  // unused byte before the pixels
      for (int i = 0; i < run; i++) out.push_back(pixels[static_cast<size_t>(y + i) * width + x]);
      out.push_back(0);  // unused byte after the pixels
      y += run;
      if (y > 254) break;  // post tops are one byte
    }
    out.push_back(0xff);
  }
  return out;
}

Bytes makeSolidPatch(int width, int height, uint8_t colour, int leftoffset, int topoffset) {
  // Leaves `transparent` at its default of -1, so every colour value is drawn.
  return makePatch(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, colour),
                   leftoffset, topoffset);
}

Bytes makeFlat(uint8_t colour, int side) { return Bytes(static_cast<size_t>(side) * side, colour); }

Bytes makeBasePalette() {
  Bytes p(768);
  for (int i = 0; i < 256; i++) {
    int r, g, b;
    if (i < 16) {  // greys
      r = g = b = i * 17;
    } else {
      const int ramp = (i - 16) / 16;  // 15 hue ramps of 16 shades
      const int shade = (i - 16) % 16;
      static const int hues[15][3] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {128, 255, 0},
                                      {0, 255, 0},   {0, 255, 128}, {0, 255, 255}, {0, 128, 255},
                                      {0, 0, 255},   {128, 0, 255}, {255, 0, 255}, {255, 0, 128},
                                      {160, 120, 80}, {120, 160, 120}, {200, 200, 220}};
      // Shades fall from 255 to 30, so no ramp reaches black. Index 18 is ramp 0, shade 2: level
      // 225, giving (225, 0, 0).
      const int level = 255 - shade * 15;
      r = hues[ramp][0] * level / 255;
      g = hues[ramp][1] * level / 255;
      b = hues[ramp][2] * level / 255;
    }
    p[3 * i] = static_cast<uint8_t>(r);
    p[3 * i + 1] = static_cast<uint8_t>(g);
    p[3 * i + 2] = static_cast<uint8_t>(b);
  }
  return p;
}

Bytes makePlaypal(const Bytes& base, int count) {
  Bytes out;
  for (int n = 0; n < count; n++) {
    int tr = 0, tg = 0, tb = 0, amount = 0;
    if (n >= 1 && n <= 8) { tr = 255; amount = n * 28; }            // pain
    else if (n >= 9 && n <= 12) { tr = 215; tg = 186; tb = 69; amount = (n - 8) * 32; }  // pickup
    else if (n == 13) { tg = 255; amount = 64; }                     // radiation suit
    for (int i = 0; i < 768; i++) {
      const int c = base[static_cast<size_t>(i)];
      const int t = (i % 3 == 0) ? tr : (i % 3 == 1) ? tg : tb;
      // Moves each channel amount/256 of the way to the tint; with amount 0 the base is copied
      // unchanged. In palette 12 the amount is 128, so a red of 15 becomes 15 + 200 * 128 / 256 =
      // 115.
      out.push_back(static_cast<uint8_t>(c + (t - c) * amount / 256));
    }
  }
  return out;
}

// Compares squared distances, which rank the same as true ones. The strict comparison lets the
// lowest index win a tie, so repeated colours resolve to their first entry.
uint8_t nearestColour(const Bytes& pal, int r, int g, int b) {
  int best = 0;
  long bestd = -1;
  for (int i = 0; i < 256; i++) {
    const long dr = pal[3 * i] - r, dg = pal[3 * i + 1] - g, db = pal[3 * i + 2] - b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestd < 0 || d < bestd) { bestd = d; best = i; }
  }
  return static_cast<uint8_t>(best);
}

Bytes makeColormap(const Bytes& pal, int count) {
  Bytes out;
  for (int t = 0; t < count; t++) {
    for (int i = 0; i < 256; i++) {
      const int r = pal[3 * i], g = pal[3 * i + 1], b = pal[3 * i + 2];
      if (t < 32) {
        // Table 0 keeps the full colour and table 31 keeps 1/32 of it; in table 16 a channel of
        // 200 becomes 100.
        const int keep = 32 - t;
        out.push_back(nearestColour(pal, r * keep / 32, g * keep / 32, b * keep / 32));
      } else if (t == 32) {
        // The weights add up to 100, so the result stays within 0 to 255: white maps to 0 and
        // black to 255.
        const int grey = 255 - (r * 30 + g * 59 + b * 11) / 100;
        out.push_back(nearestColour(pal, grey, grey, grey));
      } else {
        // Tables after 32 are filled with index 0, whatever colour the palette has there.
        out.push_back(0);
      }
    }
  }
  return out;
}

Bytes makeIdentityColormap(int count) {
  Bytes out;
  for (int t = 0; t < count; t++)
    for (int i = 0; i < 256; i++) out.push_back(static_cast<uint8_t>(i));
  return out;
}

}  // namespace wadwriter
