// Wall decals stuck on lines by the play code and drawn over the walls: a
// fixed ring of splats, each line keeping the list of its own.
#pragma once

#include "core/vantor.h"

struct Line;

// Drawing modes of WallSplat::flags (bits 0..1).
enum : int { SPLATDRAWMODE_OPAQUE = 0, SPLATDRAWMODE_SHADE = 1, SPLATDRAWMODE_TRANS = 2, SPLATDRAWMODE_MASK = 3 };

struct WallSplat {
  int patch;               // patch lump number
  Fixed v1x, v1y, v2x, v2y;  // the splat's ends on the line
  // Height of the patch's vertical centre; relative to *yoffset when set.
  Fixed top;
  Fixed offset;  // from the line's first vertex to the patch's left edge
  int flags;
  Fixed* yoffset;  // the floor or ceiling the splat rides on, or null
  Line* line;      // null for a free slot
  WallSplat* next;  // next splat of the same line
};

constexpr int MAXLEVELSPLATS = 1024;
extern WallSplat wallsplats[MAXLEVELSPLATS];
extern int freewallsplat;

// Sticks the named patch on a line: side 0 front, 1 back; height the z of
// the impact; frac the position along the line (0 first vertex, 1.0 second).
void R_AddWallSplat(Line* line, int side, const char* patchname, Fixed height, Fixed frac, int flags);
// The next slot of the ring, taken from the line that had it and cleared.
WallSplat* R_AllocWallSplat();
// Empties the decal ring (level set-up).
void R_ClearLevelSplats();
// Draws the splats of the current seg's line (see r_segs.h) within the
// columns of that seg, clipped by the rows saved before the wall.
void R_DrawWallSplats();
