// Wall decals. Not drawn yet.
#include "r_splats.h"

void R_ClearLevelSplats() {}
void R_DrawWallSplats() {}
