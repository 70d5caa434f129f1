// The sky texture of the level and how it is drawn.
#pragma once

#include <cstdint>

// Texture number of the level's sky (set by level set-up).
extern int32_t skytexture;

// Prepares sky drawing from skytexture (each level).
void R_SetupSkyDraw();
