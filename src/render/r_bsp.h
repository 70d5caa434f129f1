// The front-to-back walk of the BSP tree for one view: bounding-box culling
// against the occluded columns, sector substitution for height transfers,
// plane requests per subsector and the clipping of walls into visible
// column ranges.
#pragma once

#include <cstdint>

#include "render/r_defs.h"
#include "core/vantor.h"

struct FakeFloor;
struct Visplane;

// A run of fully occluded screen columns, first..last inclusive.
struct SolidSeg {
  int32_t first;
  int32_t last;
};

extern SolidSeg* solidsegs;  // vid.width / 2 + 1 records
extern SolidSeg* newend;     // past the last used record
extern int maxsolidsegs;

// The wall being clipped.
extern Seg* curline;
extern Sector* frontsector;
extern Sector* backsector;
extern Angle rw_angle1;
extern int doorclosed;

extern Visplane* floorplane;
extern Visplane* ceilingplane;

// 3D-floor planes of the subsector being drawn.
constexpr int MAXFFLOORS = 40;
// 3D-floor flag bits read by the walk and the walls.
enum : int32_t {
  FF_CUTLEVEL = 0x40,       // the floor hides the wall between its faces
  FF_RENDERPLANES = 0x8,    // its planes are drawn
  FF_BOTHPLANES = 0x200,    // both faces of a plane are drawn
  FF_FOG = 0x1000,
  FF_INVERTPLANES = 0x2000,
};
struct FFloorPlane {
  Visplane* plane;
  Fixed height;
  FakeFloor* ffloor;
  int16_t* f_clip;  // per column, rows already covered by planes above / below
  int16_t* c_clip;
  Fixed f_pos, b_pos;  // height - viewz in 20.12 for the front and back sides
  Fixed f_frac, f_step;
  Fixed b_frac, b_step;
  int marked;  // the back side of the wall being drawn has this face
};
extern FFloorPlane ffloor[MAXFFLOORS];
extern int numffloors;

void R_ClearClipSegs();
void R_ClearDrawSegs();
void R_ClipSolidWallSegment(int first, int last);
void R_ClipPassWallSegment(int first, int last);
// 1 when any part of the box (top, bottom, left, right) may be visible.
int R_CheckBBox(const Fixed* bspcoord);
void R_AddLine(Seg* line);
void R_Subsector(int num);
void R_RenderBSPNode(int bspnum);

// The sector to draw for `sec`: the sector itself or `tempsec` filled with
// the substituted heights, pictures and lights. The light outputs are
// optional.
Sector* R_FakeFlat(Sector* sec, Sector* tempsec, int* floorlightlevel, int* ceilinglightlevel, int back);
int R_DoorClosed();
void R_Prep3DFloors(Sector* sector);
int R_GetPlaneLight(Sector* sector, Fixed planeheight, int underside);

// Console command "dev_water".
void Command_Water_f();
