#include "glyphs.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace glyphs {

using wadwriter::Bytes;

const Ranges& engineRanges() {
  static const Ranges ranges = {
      {0x0020, 0x007E},  // Basic Latin
      {0x00A0, 0x017F},  // Latin-1 Supplement, Latin Extended-A
      {0x0370, 0x03FF},  // Greek
      {0x0400, 0x045F},  // Cyrillic
      {0x2010, 0x2027},  // dashes, quotes, bullets, ellipsis
      {0x2030, 0x203A},  // per mille, primes, angle quotes
      {0x20A0, 0x20BF},  // currency
      {0x2122, 0x2122},  // trade mark
      {0x2190, 0x2195},  // arrows
      {0x25A0, 0x25A1},  // squares
      {0x25B2, 0x25BC},  // triangles
      {0xFFFD, 0xFFFD},  // replacement character
  };
  return ranges;
}

bool inRanges(const Ranges& ranges, uint32_t codepoint) {
  for (const auto& [lo, hi] : ranges)
    if (codepoint >= lo && codepoint <= hi) return true;
  return false;
}

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Bytes readAll(const std::string& path) {
  Bytes data;
  const bool gz = path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0;
  FILE* f = nullptr;
  if (gz) {
    if (path.find('\'') != std::string::npos) fail(path, "cannot quote this name for gzip");
    f = popen(("gzip -dc '" + path + "'").c_str(), "r");
  } else {
    f = std::fopen(path.c_str(), "rb");
  }
  if (!f) fail(path, "cannot open");
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
  const int status = gz ? pclose(f) : std::fclose(f);
  if (status != 0) fail(path, "cannot read");
  return data;
}

Bitmap rowBits(const uint8_t* rows, int width, int height) {
  Bitmap b;
  b.width = width;
  b.height = height;
  b.bits.resize(static_cast<size_t>(width) * height);
  const int rowbytes = (width + 7) / 8;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      b.bits[static_cast<size_t>(y) * width + x] = (rows[y * rowbytes + x / 8] >> (7 - x % 8)) & 1;
  return b;
}

}  // namespace

Font readHex(const std::string& path, const Ranges& ranges) {
  std::ifstream in(path);
  if (!in) fail(path, "cannot open");
  Font font;
  std::string line;
  int lineno = 0;
  while (std::getline(in, line)) {
    lineno++;
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 6)
      fail(path, "line " + std::to_string(lineno) + " has no code point");
    uint32_t cp = 0;
    for (size_t i = 0; i < colon; i++) {
      const int d = hexDigit(line[i]);
      if (d < 0) fail(path, "line " + std::to_string(lineno) + " has a bad code point");
      cp = cp * 16 + static_cast<uint32_t>(d);
    }
    if (!inRanges(ranges, cp)) continue;
    std::string bits = line.substr(colon + 1);
    while (!bits.empty() && (bits.back() == '\r' || bits.back() == ' ')) bits.pop_back();
    if (bits.size() != 32 && bits.size() != 64)
      fail(path, "line " + std::to_string(lineno) + " is neither 8x16 nor 16x16");
    std::vector<uint8_t> rows(bits.size() / 2);
    for (size_t i = 0; i < rows.size(); i++) {
      const int hi = hexDigit(bits[2 * i]), lo = hexDigit(bits[2 * i + 1]);
      if (hi < 0 || lo < 0) fail(path, "line " + std::to_string(lineno) + " has a bad bitmap");
      rows[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    font[cp] = rowBits(rows.data(), bits.size() == 32 ? 8 : 16, 16);
  }
  return font;
}

Font readPsf(const std::string& path, const Ranges& ranges) {
  const Bytes d = readAll(path);
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
           static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
  };
  size_t glyphsAt = 0, count = 0, charsize = 0;
  int width = 8, height = 0;
  bool table = false, utf8 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    const int mode = d[2];
    height = d[3];
    charsize = static_cast<size_t>(height);
    count = (mode & 1) ? 512 : 256;
    table = (mode & 6) != 0;
    glyphsAt = 4;
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xb5 && d[2] == 0x4a && d[3] == 0x86) {
    glyphsAt = u32(8);
    table = (u32(12) & 1) != 0;
    count = u32(16);
    charsize = u32(20);
    height = static_cast<int>(u32(24));
    width = static_cast<int>(u32(28));
    utf8 = true;
  } else {
    fail(path, "not a PSF font");
  }
  if (width <= 0 || width > 64 || height <= 0 || height > 64 || count == 0 || count > 65536 ||
      charsize != static_cast<size_t>((width + 7) / 8 * height))
    fail(path, "impossible PSF header");
  if (glyphsAt + count * charsize > d.size()) fail(path, "glyphs run past the end");
  std::vector<std::vector<uint32_t>> codes(count);
  if (table) {
    size_t p = glyphsAt + count * charsize;
    for (size_t g = 0; g < count && p < d.size(); g++) {
      bool sequence = false;
      while (p < d.size()) {
        uint32_t c;
        if (utf8) {
          const uint8_t b = d[p];
          if (b == 0xff) { p++; break; }
          if (b == 0xfe) { sequence = true; p++; continue; }
          int len = b < 0x80 ? 1 : (b & 0xe0) == 0xc0 ? 2 : (b & 0xf0) == 0xe0 ? 3 : 4;
          if (p + static_cast<size_t>(len) > d.size()) fail(path, "Unicode table runs past the end");
          c = len == 1 ? b : b & (0x7f >> len);
          for (int i = 1; i < len; i++) c = (c << 6) | (d[p + i] & 0x3f);
          p += static_cast<size_t>(len);
        } else {
          if (p + 2 > d.size()) fail(path, "Unicode table runs past the end");
          c = d[p] | d[p + 1] << 8;
          p += 2;
          if (c == 0xffff) break;
          if (c == 0xfffe) { sequence = true; continue; }
        }
        if (!sequence) codes[g].push_back(c);
      }
    }
  } else {
    for (size_t g = 0; g < count; g++) codes[g].push_back(static_cast<uint32_t>(g));
  }
  Font font;
  for (size_t g = 0; g < count; g++)
    for (uint32_t c : codes[g])
      if (inRanges(ranges, c) && !font.count(c))
        font[c] = rowBits(d.data() + glyphsAt + g * charsize, width, height);
  return font;
}

Bytes glyphPatch(const Bitmap& glyph, uint8_t colour) {
  // Transparent pixels get a value that differs from the ink.
  const uint8_t clear = colour == 0 ? 1 : 0;
  std::vector<uint8_t> pixels(glyph.bits.size());
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = glyph.bits[i] ? colour : clear;
  return wadwriter::makePatch(glyph.width, glyph.height, pixels, 0, 0, clear);
}

std::string hexName(const std::string& prefix, uint32_t codepoint) {
  char name[16];
  std::snprintf(name, sizeof name, "%.4s%04X", prefix.c_str(), codepoint & 0xffff);
  return name;
}

namespace {

using Pairs = std::vector<std::pair<uint16_t, uint16_t>>;  // {upper, lower}

Pairs casePairs() {
  Pairs p;
  for (uint16_t c = 'A'; c <= 'Z'; c++) p.push_back({c, static_cast<uint16_t>(c + 32)});
  for (uint16_t c = 0xC0; c <= 0xDE; c++)
    if (c != 0xD7) p.push_back({c, static_cast<uint16_t>(c + 32)});
  p.push_back({0x178, 0xFF});
  for (uint16_t c = 0x100; c < 0x180; c++) {
    const bool upperOdd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) continue;
    if ((c % 2 == 1) == upperOdd && c + 1 < 0x180) p.push_back({c, static_cast<uint16_t>(c + 1)});
  }
  for (uint16_t c = 0x391; c <= 0x3A9; c++)
    if (c != 0x3A2) p.push_back({c, static_cast<uint16_t>(c + 32)});
  p.push_back({0x3A3, 0x3C2});
  p.push_back({0x386, 0x3AC});
  for (uint16_t c = 0x388; c <= 0x38A; c++) p.push_back({c, static_cast<uint16_t>(c + 37)});
  p.push_back({0x38C, 0x3CC});
  p.push_back({0x38E, 0x3CD});
  p.push_back({0x38F, 0x3CE});
  for (uint16_t c = 0x410; c <= 0x42F; c++) p.push_back({c, static_cast<uint16_t>(c + 32)});
  for (uint16_t c = 0x400; c <= 0x40F; c++) p.push_back({c, static_cast<uint16_t>(c + 80)});
  return p;
}

// Base letters of U+00C0-U+00FF and U+0100-U+017F ('-' = none).
constexpr const char* kLatin1Bases = "AAAAAAACEEEEIIII" "DNOOOOO-OUUUUY--" "aaaaaaaceeeeiiii" "-nooooo-ouuuuy-y";
constexpr const char* kExtABases =
    "AaAaAaCcCcCcCcDdDd" "EeEeEeEeEeGgGgGgGg" "HhHhIiIiIiIiIi" "--" "JjKkk" "LlLlLlLlLlNnNnNnnNn"
    "OoOoOo--RrRrRrSsSsSsSsTtTtTt" "UuUuUuUuUuUuWwYyYZzZzZzs";

void block(Bytes& out, const Pairs& pairs) {
  out.push_back(1);
  for (const auto& [target, source] : pairs) {
    wadwriter::put16(out, target);
    wadwriter::put16(out, source);
  }
  wadwriter::put16(out, 0);
}

}  // namespace

Bytes caseMapping() {
  const Pairs cases = casePairs();
  Pairs lowerFromUpper, upperFromLower, accents, punctuation;
  for (const auto& [upper, lower] : cases) {
    lowerFromUpper.push_back({lower, upper});
    upperFromLower.push_back({upper, lower});
  }
  for (uint16_t c = 0xC0; c <= 0xFF; c++)
    if (kLatin1Bases[c - 0xC0] != '-') accents.push_back({c, static_cast<uint8_t>(kLatin1Bases[c - 0xC0])});
  for (uint16_t c = 0x100; c <= 0x17F; c++)
    if (kExtABases[c - 0x100] != '-') accents.push_back({c, static_cast<uint8_t>(kExtABases[c - 0x100])});
  for (uint16_t c : {0x2018, 0x2019, 0x201A, 0x201B, 0x2032}) punctuation.push_back({c, '\''});
  for (uint16_t c : {0x201C, 0x201D, 0x201E, 0x201F, 0x2033}) punctuation.push_back({c, '"'});
  for (uint16_t c = 0x2010; c <= 0x2015; c++) punctuation.push_back({c, '-'});
  punctuation.push_back({0x2039, '<'});
  punctuation.push_back({0x203A, '>'});
  punctuation.push_back({0x00AB, '<'});
  punctuation.push_back({0x00BB, '>'});
  Bytes out;
  block(out, lowerFromUpper);
  block(out, upperFromLower);
  block(out, accents);
  block(out, punctuation);
  return out;
}

}  // namespace glyphs
