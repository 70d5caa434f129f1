// Map geometry: sides of lines, distances, line openings, linking things
// into sectors and blocks, blockmap iteration and ordered path traces.
#pragma once

#include "play/p_mobj.h"
#include "render/r_defs.h"
#include "core/vantor.h"

// A partition or trace line.
struct DivLine {
  Fixed x, y, dx, dy;
};

// One crossing along a trace.
struct Intercept {
  Fixed frac;  // 0 at the trace start, FRACUNIT at its end
  int32_t isaline;
  union {
    MapObject* thing;
    Line* line;
  } d;
};

using TraverseFunc = bool (*)(Intercept* in);

// Map units per blockmap cell, as a shift of Fixed coordinates.
constexpr int MAPBLOCKUNITS = 128;
constexpr int MAPBLOCKSHIFT = FRACBITS + 7;
constexpr int MAPBTOFRAC = MAPBLOCKSHIFT - FRACBITS;
// Largest radius of any thing, for the blockmap search margin.
constexpr Fixed MAXRADIUS = 32 * FRACUNIT;

enum : int32_t { TRAVERSE_LINES = 1, TRAVERSE_THINGS = 2, TRAVERSE_EARLYOUT = 4 };

// The current trace.
extern DivLine trace;
extern bool earlyout;

// The intercept array: grows by doubling from 128, never shrinks.
extern Intercept* intercepts;
extern Intercept* intercept_p;
extern int max_intercepts;

// Results of P_LineOpening.
extern Fixed opentop;
extern Fixed openbottom;
extern Fixed openrange;
extern Fixed lowfloor;

Fixed P_AproxDistance(Fixed dx, Fixed dy);
int P_PointOnLineSide(Fixed x, Fixed y, const Line* line);
// 0 or 1 for the side the box is on, -1 when the line crosses it.
int P_BoxOnLineSide(const Fixed* box, const Line* line);
int P_PointOnDivlineSide(Fixed x, Fixed y, const DivLine* line);
void P_MakeDivline(const Line* line, DivLine* out);
// A 16.16 product in 64 bits, truncated toward zero like FixedMul but not
// cut to 32 bits.
constexpr int64_t mul64(int64_t a, int64_t b) { return a * b / FRACUNIT; }

// Fraction along `v2` (the trace) where it meets `v1`; 0 when parallel.
Fixed P_InterceptVector(const DivLine* v2, const DivLine* v1);
// The vertical gap through a line for `tmthing`; returns openrange.
Fixed P_LineOpening(const Line* line);

// Unlink from and link into the sector thing list, the touching-sector
// list and the blockmap.
void P_UnsetThingPosition(MapObject* thing);
void P_SetThingPosition(MapObject* thing);

// Call func for each line (each once per validcount) or thing of a cell;
// false as soon as func returns false.
bool P_BlockLinesIterator(int x, int y, bool (*func)(Line*));
bool P_BlockThingsIterator(int x, int y, bool (*func)(MapObject*));

// Makes room for one more intercept.
void P_CheckIntercepts();
bool PIT_AddLineIntercepts(Line* line);
bool PIT_AddThingIntercepts(MapObject* thing);
// Calls func on the collected intercepts nearest first, up to maxfrac.
bool P_TraverseIntercepts(TraverseFunc func, Fixed maxfrac);
// Traces from (x1, y1) to (x2, y2); true if func never returned false.
bool P_PathTraverse(Fixed x1, Fixed y1, Fixed x2, Fixed y2, int flags, TraverseFunc func);
