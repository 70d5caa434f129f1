// Extra colormaps: light tables that replace the base ones in sectors that
// ask for them, read from colormap lumps or built from side texture names.
#pragma once

#include <cstdint>

constexpr int MAXEXTRACOLORMAPS = 30;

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
extern int foundcolormaps[MAXEXTRACOLORMAPS];

// Count 0, every record cleared.
void R_ClearColormaps();

// Map number of a colormap lump.
int R_ColormapNumForName(const char* name);
// Map number of a map built from three texture-name strings.
int R_CreateColormap(const char* tint, const char* fog, const char* fade);
