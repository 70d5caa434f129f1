// Writes archives in the lump-directory format, in memory or to disk, and
// builds the lump formats the engine reads. Shared by tests and tools.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wadwriter {

using Bytes = std::vector<uint8_t>;

struct Lump {
  std::string name;  // at most 8 characters are stored
  Bytes data;
};

struct Archive {
  std::string magic = "PWAD";  // "IWAD" or "PWAD"
  std::vector<Lump> lumps;

  Archive& add(std::string_view name, Bytes data);
  Archive& add(std::string_view name, std::string_view text);
  Archive& marker(std::string_view name);  // an empty lump
  // Header, lumps, then the 16-byte directory entries.
  Bytes bytes() const;
  // Writes bytes() to a file; returns false when the file cannot be written.
  bool write(const std::string& path) const;
};

// Writes bytes to a file; false when the file cannot be written.
bool writeFile(const std::string& path, const Bytes& data);

// Little-endian appenders.
void put16(Bytes& b, int v);
void put32(Bytes& b, int64_t v);
void putName8(Bytes& b, std::string_view name);

// A picture in column-post form. Pixels are row-major, width x height; a
// pixel equal to `transparent` (when >= 0) is left out of the posts.
Bytes makePatch(int width, int height, const std::vector<uint8_t>& pixels,
                int leftoffset = 0, int topoffset = 0, int transparent = -1);
// A one-colour picture.
Bytes makeSolidPatch(int width, int height, uint8_t colour, int leftoffset = 0, int topoffset = 0);
// A flat: side x side raw pixels of one colour (64 x 64 by default).
Bytes makeFlat(uint8_t colour, int side = 64);
// "PLAYPAL": `count` palettes of 256 RGB triples; palette 0 is `base`
// (768 bytes), later ones are tinted copies toward red, gold and green.
Bytes makePlaypal(const Bytes& base, int count = 14);
// A simple synthetic base palette: hue ramps, greys and a few primaries.
Bytes makeBasePalette();
// "COLORMAP": `count` tables of 256 entries; table i darkens the palette by
// i/32 toward black using the nearest colour; table 32 is grey inverse.
Bytes makeColormap(const Bytes& palette768, int count = 34);
// The identity colormap: every table maps each index to itself.
Bytes makeIdentityColormap(int count = 34);
// Nearest colour of a palette (768 bytes) to an RGB triple.
uint8_t nearestColour(const Bytes& palette768, int r, int g, int b);

}  // namespace wadwriter
