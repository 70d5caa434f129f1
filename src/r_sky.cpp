/*
 * Holds the level's sky texture number, 0 at program start.
 */
#include "r_sky.h"

int32_t skytexture = 0;

void R_SetupSkyDraw() {}
