// Wall segments: the projection and drawing of the visible columns of a
// seg, the plane rows it leaves open, and the drawsegs that later clip
// sprites and masked textures.
#pragma once

#include <cstdint>

#include "render/r_bsp.h"
#include "render/r_defs.h"
#include "core/vantor.h"

// Silhouette bits of a drawseg.
enum { SIL_NONE = 0, SIL_BOTTOM = 1, SIL_TOP = 2, SIL_BOTH = 3 };

// Where a drawseg's per-column array lives: an index into `openings` of
// the entry for column x1, or one of the shared arrays (indexed by screen
// column), or none. Indices stay valid when the openings array grows.
enum : int32_t { DS_NONE = -1, DS_SCREENHEIGHT = -2, DS_NEGONE = -3 };

// What every wall writes and every sprite reads comes first, in one cache
// line; the 3D-floor lists, seldom used, after it. A large view has
// thousands of drawsegs.
struct alignas(64) DrawSeg {
  Seg* curline;
  int x1, x2;
  Fixed scale1, scale2, scalestep;
  int silhouette;
  Fixed bsilheight;
  Fixed tsilheight;
  int32_t sprtopclip;
  int32_t sprbottomclip;
  int32_t maskedtexturecol;
  int numffloorplanes;
  int numthicksides;
  int32_t thicksidecol;
  int32_t* frontscale;  // one entry per screen column
  Visplane* ffloorplanes[MAXFFLOORS];
  FakeFloor* thicksides[MAXFFLOORS];
};

// One per drawseg of the view, in the same order: what the masked pass
// looks at for every drawseg, packed so that it walks thousands of them
// without touching each drawseg.
struct DrawSegBrief {
  int x1, x2;
  Fixed lowscale, scale;  // the smaller and larger of scale1, scale2
  bool clips;             // a silhouette or a masked middle: clips sprites
  bool silhouetted;       // a silhouette, which stays
  bool nodes;             // masked middle, 3D-floor sides or planes to draw
};
// The briefs of drawsegs .. ds_p; made again from the drawsegs when they
// are out of step with them.
const DrawSegBrief* R_DrawSegBriefs();

extern DrawSeg* drawsegs;
extern int maxdrawsegs;
extern DrawSeg* ds_p;
extern DrawSeg* firstseg;
extern DrawSeg* firstnewseg;

// Openings: 16-bit entries handed out to drawsegs per view.
extern int16_t* openings;
extern int32_t maxopenings;
extern int32_t lastopening;  // index of the next free entry

// The entries of a drawseg array for columns x1..x2 of `ds`: element 0 is
// column ds->x1. Null for DS_NONE.
const int16_t* R_DrawSegColumns(const DrawSeg* ds, int32_t ref);
// The entry of that array at screen column x (x1 <= x <= x2).
int16_t R_DrawSegEntry(const DrawSeg* ds, int32_t ref, int x);

// Per screen column.
extern int16_t* floorclip;
extern int16_t* ceilingclip;
extern int16_t* last_floorclip;
extern int16_t* last_ceilingclip;
extern int32_t* frontscale;

// State of the seg being drawn.
extern Side* sidedef;
extern Line* linedef;
extern int rw_x;
extern int rw_stopx;
extern Angle rw_normalangle;
extern Fixed rw_distance;
extern Fixed rw_offset;
extern Fixed rw_offset2;
extern Angle rw_centerangle;
extern Fixed rw_scale;
extern Fixed rw_scalestep;
extern Fixed rw_midtexturemid;
extern Fixed rw_toptexturemid;
extern Fixed rw_bottomtexturemid;
extern int segtextured;
extern int markfloor;
extern int markceiling;
extern int maskedtexture;

void R_StoreWallRange(int start, int stop);
void R_RenderSegLoop();

// Sizes the per-column arrays and every drawseg slot's frontscale array.
void R_ReclassSegBuffers(int width);

// ---- Masked drawing: middle textures of two-sided lines, 3D-floor sides
// and the patch columns that sprites share with them.

// Unset value of sprbotscreen, windowtop and windowbottom.
constexpr Fixed MASKED_UNSET = 0x7fffffff;

extern Fixed spryscale;
extern Fixed sprtopscreen;  // screen row of the picture's top, Fixed
extern Fixed sprbotscreen;
extern Fixed windowtop;     // a vertical window in Fixed rows
extern Fixed windowbottom;
// Per screen column clip rows: drawn rows lie strictly between them.
extern int16_t* mfloorclip;
extern int16_t* mceilingclip;
extern int column2s_length;  // height of a composed middle texture

// Draws the posts of one patch column (its first post header) at dc_x.
void R_DrawMaskedColumn(const uint8_t* column);
// Draws a composed texture column (its pixels) as one solid run.
void R_Render2sidedMultiPatchColumn(const uint8_t* column);
void R_RenderMaskedSegRange(DrawSeg* ds, int x1, int x2);
void R_RenderThickSideRange(DrawSeg* ds, int x1, int x2, FakeFloor* pfloor);
