// Extra colormaps. Reading and building the maps comes later; until then a
// level has none and every sector uses the base light tables.
#include "render/r_colormap.h"

#include <cstring>

ExtraColormap extra_colormaps[MAXEXTRACOLORMAPS];
int num_extra_colormaps;
int foundcolormaps[MAXEXTRACOLORMAPS];

void R_ClearColormaps() {
  num_extra_colormaps = 0;
  for (int& lump : foundcolormaps) lump = -1;
  for (ExtraColormap& map : extra_colormaps) map = ExtraColormap{};
}

int R_ColormapNumForName(const char*) { return -1; }
int R_CreateColormap(const char*, const char*, const char*) { return -1; }
