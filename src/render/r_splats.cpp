// Wall decals. Not drawn yet.
#include "render/r_splats.h"

void R_ClearLevelSplats() {}
void R_DrawWallSplats() {}
void R_AddWallSplat(Line*, int, const char*, Fixed, Fixed, int) {}
