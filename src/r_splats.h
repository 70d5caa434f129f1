// Wall decals stuck on lines by the play code and drawn over the walls.
#pragma once

// Empties the decal ring (level set-up).
void R_ClearLevelSplats();
// Draws the splats of the current seg's line (see r_segs.h) within the
// columns of that seg, clipped by the rows saved before the wall.
void R_DrawWallSplats();
