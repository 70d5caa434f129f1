// Extra colormaps: light tables that replace the base ones in sectors that
// ask for them, read from colormap lumps or built from side texture names.
#pragma once

#include <cstdint>

constexpr int MAXEXTRACOLORMAPS = 30;
// Light tables a map holds: the 32 levels, the inverse map and one more.
constexpr int EXTRACOLORMAPTABLES = 34;

struct ExtraColormap {
  uint16_t maskcolor;  // RGB565 tint; 0xFFFF none
  uint16_t fadecolor;  // RGB565 colour the light levels fade to
  double maskamt;
  uint16_t fadestart;
  uint16_t fadeend;
  int fog;  // a fog map: no extra light, no full bright
  // Light table n is at colormap + 256 * n, as in the base light tables.
  uint8_t* colormap;
};

extern ExtraColormap extra_colormaps[MAXEXTRACOLORMAPS];
extern int num_extra_colormaps;
// The lump of each map read from a lump, -1 for a map built from names.
extern int foundcolormaps[MAXEXTRACOLORMAPS];

// Count 0, every record cleared.
void R_ClearColormaps();

// Map number of a colormap lump; a missing lump or a 31st map is fatal. A
// lump too short for the light tables gives -1 with a console line.
int R_ColormapNumForName(const char* name);
// The same for scripts: -1 instead of a fatal error.
int R_CheckColormapNumForName(const char* name);
// Map number of a map built from three texture-name strings (tint, fog and
// fade range, fade colour), shared by every line giving the same values.
int R_CreateColormap(const char* tint, const char* fog, const char* fade);
// "NONE" for -1 and unused numbers, "INLEVEL" for a built map, else the
// lump's name.
const char* R_ColormapNameForNum(int num);

// Palette index nearest to the colour in palette 0 (first of equals).
int NearestColor(uint8_t r, uint8_t g, uint8_t b);

// Nearest-colour search over one palette of 256 colours: the entry with the
// least squared RGB distance, the lowest index among equals. The entries are
// sorted by green once, so a search walks outward from the query's green and
// stops where the green difference alone exceeds the best distance found.
class PaletteSearch {
 public:
  // 256 entries `stride` bytes apart, each red, green, blue first.
  PaletteSearch(const uint8_t* rgb, int stride);
  int nearest(uint8_t r, uint8_t g, uint8_t b) const;

 private:
  struct Entry {
    uint8_t r, g, b, index;
  };
  Entry sorted_[256];
  // First sorted position whose green is at least v.
  uint16_t first_[257];
};
// A colour component rounded into 0..255 (fractions up to a half go up).
int RoundUp(double number);
