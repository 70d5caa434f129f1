// The sky: texture, placement and drawer of the level's sky planes.
#pragma once

#include <cstdint>

#include "render/r_draw.h"
#include "core/vantor.h"

// Texture number of the level's sky (set by level set-up).
extern int32_t skytexture;
extern Fixed skytexturemid;
extern Fixed skyscale;
extern int skymode;  // 0 normal, 1 tall
extern DrawFunc skycolfunc;

void R_InitSkyMap();
// Prepares sky drawing from skytexture (each level).
void R_SetupSkyDraw();
// After each view-size change.
void R_SetSkyScale();
