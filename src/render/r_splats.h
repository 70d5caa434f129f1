// Wall decals stuck on lines by the play code and drawn over the walls.
#pragma once

#include "core/vantor.h"

struct Line;

// Sticks the named patch on a line: side 0 front, 1 back; height the z of
// the impact; frac the position along the line (0 first vertex, 1.0 second).
void R_AddWallSplat(Line* line, int side, const char* patchname, Fixed height, Fixed frac, int flags);
// Empties the decal ring (level set-up).
void R_ClearLevelSplats();
// Draws the splats of the current seg's line (see r_segs.h) within the
// columns of that seg, clipped by the rows saved before the wall.
void R_DrawWallSplats();
