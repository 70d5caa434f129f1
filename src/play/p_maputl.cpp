// Map geometry: sides of lines, distances, line openings, linking things
// into sectors and blocks, blockmap iteration and ordered path traces.
#include "play/p_maputl.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "core/console.h"
#include "platform/i_system.h"
#include "core/m_bbox.h"
#include "play/p_map.h"
#include "render/r_point.h"

// Answers geometric questions about the map and keeps things linked to the places they occupy.
// Linking files a thing under one sector, the sectors it touches and one blockmap cell, and the
// block iterators later read those cells. A path trace walks the cells from start to end, collects
// line and thing crossings in a shared array, and then hands them to a callback nearest first.
// Trace line, crossings and opening heights are globals, so a result must be read before the next
// call of the same kind replaces it.
DivLine trace;
bool earlyout;

// The crossings in use run from intercepts up to, but not including, intercept_p. Growing the
// array may move it, so no pointer into it may be held across P_CheckIntercepts.
Intercept* intercepts = nullptr;
Intercept* intercept_p = nullptr;
int max_intercepts = 0;

Fixed opentop;
Fixed openbottom;
Fixed openrange;
Fixed lowfloor;

namespace {

constexpr Fixed MAPBLOCKSIZE = MAPBLOCKUNITS * FRACUNIT;

bool isNegative(Fixed v) { return v < 0; }

// |v| without the overflow of the smallest value.
int64_t abs64(int64_t v) { return v < 0 ? -v : v; }

// Whether the limit warning is still to be printed (once per run).
bool limitWarningPending = true;

}  // namespace

// Estimates the length as the longer side plus half the shorter, without a square root. Sides of 3
// and 4 units give 3 + 4 - 1.5 = 5.5, where the true length is 5.
Fixed P_AproxDistance(Fixed dx, Fixed dy) {
  // Unsigned magnitudes: the smallest Fixed has no positive twin.
  const uint32_t a = dx < 0 ? 0u - static_cast<uint32_t>(dx) : static_cast<uint32_t>(dx);
  const uint32_t b = dy < 0 ? 0u - static_cast<uint32_t>(dy) : static_cast<uint32_t>(dy);
  const uint32_t smaller = a < b ? a : b;
  return static_cast<Fixed>(a + b - (smaller >> 1));
}

// Returns 0 for the right-hand side, seen from v1 towards v2, and 1 for the left. A point exactly
// on the line gets 1 in the sloped case. For a line running 64 right and 64 up from the origin,
// the point (10, 0) gives left 640 and right 0, hence side 0.
int P_PointOnLineSide(Fixed x, Fixed y, const Line* line) {
  if (line->dx == 0) return x <= line->v1->x ? line->dy > 0 : line->dy < 0;
  if (line->dy == 0) return y <= line->v1->y ? line->dx < 0 : line->dx > 0;
  const Fixed px = x - line->v1->x;
  const Fixed py = y - line->v1->y;
  const Fixed left = FixedMul(line->dy >> FRACBITS, px);
  const Fixed right = FixedMul(py, line->dx >> FRACBITS);
  return right < left ? 0 : 1;
}

// Tests just the two corners that lie furthest apart across the line, chosen by its slope type; if
// they agree, the whole box is on that side. The comparisons are strict, so a box whose top edge
// lies on a horizontal line does not cross it, while one whose bottom edge lies on it does.
int P_BoxOnLineSide(const Fixed* box, const Line* line) {
  int p1 = 0;
  int p2 = 0;
  switch (line->slopetype) {
    case ST_HORIZONTAL:
      p1 = box[BOXTOP] > line->v1->y;
      p2 = box[BOXBOTTOM] > line->v1->y;
      if (line->dx < 0) {
        p1 ^= 1;
        p2 ^= 1;
      }
      break;
    case ST_VERTICAL:
      p1 = box[BOXRIGHT] < line->v1->x;
      p2 = box[BOXLEFT] < line->v1->x;
      if (line->dy < 0) {
        p1 ^= 1;
        p2 ^= 1;
      }
      break;
    case ST_POSITIVE:
      p1 = P_PointOnLineSide(box[BOXLEFT], box[BOXTOP], line);
      p2 = P_PointOnLineSide(box[BOXRIGHT], box[BOXBOTTOM], line);
      break;
    case ST_NEGATIVE:
      p1 = P_PointOnLineSide(box[BOXRIGHT], box[BOXTOP], line);
      p2 = P_PointOnLineSide(box[BOXLEFT], box[BOXBOTTOM], line);
      break;
    default:
      I_Error("P_BoxOnLineSide: unknow slopetype %d\n", line->slopetype);
  }
  return p1 == p2 ? p1 : -1;
}

int P_PointOnDivlineSide(Fixed x, Fixed y, const DivLine* line) {
  if (line->dx == 0) return x <= line->x ? line->dy > 0 : line->dy < 0;
  if (line->dy == 0) return y <= line->y ? line->dx < 0 : line->dx > 0;
  const Fixed px = x - line->x;
  const Fixed py = y - line->y;
  // An odd count of negative signs decides the side without a product.
  if (isNegative(line->dy) ^ isNegative(line->dx) ^ isNegative(px) ^ isNegative(py))
    return isNegative(line->dy) != isNegative(px) ? 1 : 0;
  // Eight bits are dropped from both factors so that the product fits 32 bits. Offsets of 200 by
  // 200 units make 40000, too large for a 16.16 value, but here they give a raw 40000. Both sides
  // are scaled alike, so the comparison holds.
  const Fixed left = FixedMul(line->dy >> 8, px >> 8);
  const Fixed right = FixedMul(py >> 8, line->dx >> 8);
  return right < left ? 0 : 1;
}

void P_MakeDivline(const Line* line, DivLine* out) {
  out->x = line->v1->x;
  out->y = line->v1->y;
  out->dx = line->dx;
  out->dy = line->dy;
}

Fixed P_InterceptVector(const DivLine* v2, const DivLine* v1) {
  // Products, sums and differences in 64 bits: long lines and far-apart
  // points overflow 32. Each product truncates as a 16.16 product does.
  const int64_t den = mul64(v1->dy >> 8, v2->dx) - mul64(v1->dx >> 8, v2->dy);
  // Zero is not negative, so the intercept collectors below keep such a crossing and place it at
  // the start of the trace.
  if (den == 0) return 0;
  const int64_t ox = (static_cast<int64_t>(v1->x) - v2->x) >> 8;
  const int64_t oy = (static_cast<int64_t>(v2->y) - v1->y) >> 8;
  // Numerator and denominator both lose eight bits, which cancel in the division. A trace from (0,
  // 0) running 100 right, against a wall from (25, -50) running 100 up, gives 640000 / 2560000, so
  // the result is 16384, a quarter of FRACUNIT. A negative result means the crossing lies behind
  // the start.
  const int64_t num = mul64(ox, v1->dy) + mul64(oy, v1->dx);
  return static_cast<Fixed>(static_cast<uint32_t>(static_cast<uint64_t>(num * 65536 / den)));
}

Fixed P_LineOpening(const Line* line) {
  // A one-sided line sets openrange alone; opentop, openbottom and lowfloor keep the values of an
  // earlier call. Callers must look at openrange before they use the others.
  if (line->sidenum[1] == -1) {
    openrange = 0;
    return 0;
  }
  const Sector* front = line->frontsector;
  const Sector* back = line->backsector;
  if (!front) I_Error("lindef without front");
  if (!back) I_Error("lindef without back");

  // The gap runs from the higher floor to the lower ceiling, and lowfloor keeps the other floor.
  // Heights 0 to 128 in front and 24 to 96 behind give a gap from 24 to 96, an openrange of 72 and
  // a lowfloor of 0.
  opentop = front->ceilingheight < back->ceilingheight ? front->ceilingheight : back->ceilingheight;
  if (front->floorheight > back->floorheight) {
    openbottom = front->floorheight;
    lowfloor = back->floorheight;
  } else {
    openbottom = back->floorheight;
    lowfloor = front->floorheight;
  }

  // Solid fake floors narrow the gap according to where tmthing stands now, so the same line can
  // give different openings for different things. With tmthing null, the sector heights alone
  // count.
  if (tmthing && (front->ffloors || back->ffloors)) {
    const Fixed thingbot = tmthing->z;
    const Fixed thingtop = tmthing->z + tmthing->height;
    Fixed highestfloor = openbottom;
    Fixed lowestfloor = lowfloor;
    Fixed lowestceiling = opentop;
    for (const Sector* sector : {front, back}) {
      for (const FakeFloor* ff = sector->ffloors; ff; ff = ff->next) {
        if (!(ff->flags & FF_SOLID)) continue;
        const Fixed top = *ff->topheight;
        const Fixed bottom = *ff->bottomheight;
        const Fixed mid = static_cast<Fixed>((static_cast<int64_t>(bottom) + top) / 2);
        const int64_t d1 = abs64(static_cast<int64_t>(thingbot) - mid);
        const int64_t d2 = abs64(static_cast<int64_t>(thingtop) - mid);
        // A slab counts as ceiling when its middle is at least as near to the thing's top as to
        // its bottom, otherwise as floor. For a thing 56 tall at z 0, a slab from 64 to 80 has
        // distances 72 and 16 and lowers the ceiling to 64; at z 80 they are 8 and 64, and the
        // slab raises the floor to 80.
        if (bottom < lowestceiling && d1 >= d2) lowestceiling = bottom;
        if (top > highestfloor && d1 < d2)
          highestfloor = top;
        else if (top > lowestfloor && d1 < d2)
          lowestfloor = top;
      }
    }
    if (highestfloor > openbottom) openbottom = highestfloor;
    if (lowestceiling < opentop) opentop = lowestceiling;
    if (lowestfloor > lowfloor) lowfloor = lowestfloor;
  }

  // Negative when the higher floor is above the lower ceiling, so a closed gap is not just the
  // value 0.
  openrange = opentop - openbottom;
  return openrange;
}

namespace {

// The blockmap cell of a point, -1 outside the blockmap.
int32_t blockCellOf(Fixed x, Fixed y) {
  // The shift rounds down, so a point one unit left of the origin lands in column -1 and is
  // rejected, where a division would put it in column 0.
  const int bx = (x - bmaporgx) >> MAPBLOCKSHIFT;
  const int by = (y - bmaporgy) >> MAPBLOCKSHIFT;
  if (bx < 0 || by < 0 || bx >= bmapwidth || by >= bmapheight) return -1;
  return by * bmapwidth + bx;
}

}  // namespace

// Takes the thing out through its stored subsector and blockcell, so x and y may already have
// changed. MF_NOSECTOR and MF_NOBLOCKMAP must be as they were when it was linked: setting one in
// between would leave the thing in that list.
void P_UnsetThingPosition(MapObject* thing) {
  if (!(thing->flags & MF_NOSECTOR)) {
    if (thing->snext) thing->snext->sprev = thing->sprev;
    // Without a predecessor the thing is either the head of the list or not linked at all.
    // Comparing it with the head keeps a second unlink from overwriting the list.
    if (thing->sprev)
      thing->sprev->snext = thing->snext;
    else if (thing->subsector && thing->subsector->sector->thinglist == thing)
      thing->subsector->sector->thinglist = thing->snext;
    thing->snext = nullptr;
    thing->sprev = nullptr;
    // The nodes wait in sector_list for the next link, which reuses them.
    // Nodes still pending there belong to nobody now (a thing unlinked
    // twice): they leave the sectors' lists first.
    if (sector_list) P_DelSeclist(sector_list);
    sector_list = thing->touching_sectorlist;
    thing->touching_sectorlist = nullptr;
  }
  // A thing in no cell (outside the blockmap, or unlinked already) has no
  // neighbours to mend; its bnext and bprev keep their values for an
  // iteration that is passing over it.
  if (!(thing->flags & MF_NOBLOCKMAP) && thing->blockcell >= 0) {
    if (thing->bnext) thing->bnext->bprev = thing->bprev;
    if (thing->bprev)
      thing->bprev->bnext = thing->bnext;
    else if (blocklinks && blocklinks[thing->blockcell] == thing)
      blocklinks[thing->blockcell] = thing->bnext;
    thing->blockcell = -1;
  }
}

// Expects a thing that P_UnsetThingPosition has released, or one not linked yet. New things go to
// the head of both lists, so later iterations meet them first.
void P_SetThingPosition(MapObject* thing) {
  Subsector* const ss = R_PointInSubsector(thing->x, thing->y);
  thing->subsector = ss;

  if (!(thing->flags & MF_NOSECTOR)) {
    if (thing->snext || thing->sprev)
      I_Error("linking a think(%d) that is allready linked", thing->type);
    Sector* const sec = ss->sector;
    thing->sprev = nullptr;
    thing->snext = sec->thinglist;
    if (sec->thinglist) sec->thinglist->sprev = thing;
    sec->thinglist = thing;

    // Builds the list in the global sector_list, and the thing then takes it over. The global must
    // be cleared afterwards, or the next unlink would free nodes this thing still holds.
    P_CreateSecNodeList(thing, thing->x, thing->y);
    thing->touching_sectorlist = sector_list;
    sector_list = nullptr;
  }

  if (!(thing->flags & MF_NOBLOCKMAP)) {
    const int32_t cell = blocklinks ? blockCellOf(thing->x, thing->y) : -1;
    thing->blockcell = cell;
    if (cell >= 0) {
      MapObject** const link = &blocklinks[cell];
      thing->bprev = nullptr;
      thing->bnext = *link;
      if (*link) (*link)->bprev = thing;
      *link = thing;
    } else {
      thing->bnext = thing->bprev = nullptr;
    }
  }
}

// A line may be listed in several cells, so the caller raises validcount once before scanning a
// group of cells. A cell outside the map counts as empty and returns true.
bool P_BlockLinesIterator(int x, int y, bool (*func)(Line*)) {
  if (x < 0 || y < 0 || x >= bmapwidth || y >= bmapheight) return true;
  const int32_t offset = blockmap[y * bmapwidth + x];
  if (offset < 0) {
    if (limitWarningPending) {
      CONS_Printf("Warning: this map has reached a limit of the brak engine.\n");
      limitWarningPending = false;
    }
    return true;
  }
  for (const int32_t* list = blockmaplump + offset; *list != -1; ++list) {
    if (*list < 0 || *list >= numlines) continue;
    Line* const line = &lines[*list];
    if (line->validcount == validcount) continue;
    // Marked before the call, so a scan started by func under the same validcount does not report
    // this line again.
    line->validcount = validcount;
    if (!func(line)) return false;
  }
  return true;
}

// A thing is linked only into the cell of its centre, so it needs no visited mark. One that merely
// reaches into this cell from a neighbour is not reported; callers that need it must scan that
// cell too.
bool P_BlockThingsIterator(int x, int y, bool (*func)(MapObject*)) {
  if (x < 0 || y < 0 || x >= bmapwidth || y >= bmapheight) return true;
  for (MapObject* mobj = blocklinks[y * bmapwidth + x]; mobj;) {
    // Read the next first: func may unlink the thing (a kill, a pickup).
    // A thing that an earlier call took out of the world is passed over:
    // it must not be touched, hit or picked up a second time.
    MapObject* const next = mobj->bnext;
    if (!P_MobjRemoved(mobj) && !func(mobj)) return false;
    mobj = next;
  }
  return true;
}

void P_CheckIntercepts() {
  // Kept as a count because realloc may move the block; intercept_p is rebuilt from it. On first
  // use both pointers are null, the count is 0, and room for 128 entries is made.
  const ptrdiff_t count = intercept_p - intercepts;
  if (count < max_intercepts) return;
  const int capacity = max_intercepts ? max_intercepts * 2 : 128;
  void* const grown = std::realloc(intercepts, sizeof(Intercept) * static_cast<size_t>(capacity));
  if (!grown) I_Error("P_CheckIntercepts: out of memory for %d intercepts", capacity);
  intercepts = static_cast<Intercept*>(grown);
  max_intercepts = capacity;
  intercept_p = intercepts + count;
}

bool PIT_AddLineIntercepts(Line* line) {
  int s1;
  int s2;
  // With more than 16 units on either axis, the line's ends are tested against the trace extended
  // both ways; a shorter trace has its own ends tested against the line. The first test also lets
  // through lines beyond the trace: those behind the start fall to the negative fraction below,
  // those past the end to maxfrac in P_TraverseIntercepts.
  if (trace.dx > 16 * FRACUNIT || trace.dy > 16 * FRACUNIT || trace.dx < -16 * FRACUNIT ||
      trace.dy < -16 * FRACUNIT) {
    s1 = P_PointOnDivlineSide(line->v1->x, line->v1->y, &trace);
    s2 = P_PointOnDivlineSide(line->v2->x, line->v2->y, &trace);
  } else {
    s1 = P_PointOnLineSide(trace.x, trace.y, line);
    s2 = P_PointOnLineSide(trace.x + trace.dx, trace.y + trace.dy, line);
  }
  if (s1 == s2) return true;

  DivLine dl;
  P_MakeDivline(line, &dl);
  const Fixed frac = P_InterceptVector(&trace, &dl);
  if (frac < 0) return true;
  // A one-sided line before the end stops the collecting, and P_PathTraverse returns false without
  // having called its callback once.
  if (earlyout && frac < FRACUNIT && !line->backsector) return false;

  P_CheckIntercepts();
  intercept_p->frac = frac;
  intercept_p->isaline = 1;
  intercept_p->d.line = line;
  ++intercept_p;
  return true;
}

// Treats the thing as one diagonal of its square box, so the fraction marks a point inside the box
// and not its near edge. A trace running 100 right and 50 up uses the upper left and lower right
// corners. Height plays no part, and a thing at the trace start can be recorded with fraction 0;
// callbacks must deal with both.
bool PIT_AddThingIntercepts(MapObject* thing) {
  const bool tracepositive = (trace.dx ^ trace.dy) > 0;
  Fixed x1, y1, x2, y2;
  if (tracepositive) {
    x1 = thing->x - thing->radius;
    y1 = thing->y + thing->radius;
    x2 = thing->x + thing->radius;
    y2 = thing->y - thing->radius;
  } else {
    x1 = thing->x - thing->radius;
    y1 = thing->y - thing->radius;
    x2 = thing->x + thing->radius;
    y2 = thing->y + thing->radius;
  }
  if (P_PointOnDivlineSide(x1, y1, &trace) == P_PointOnDivlineSide(x2, y2, &trace)) return true;

  const DivLine dl = {x1, y1, x2 - x1, y2 - y1};
  const Fixed frac = P_InterceptVector(&trace, &dl);
  if (frac < 0) return true;

  P_CheckIntercepts();
  intercept_p->frac = frac;
  intercept_p->isaline = 0;
  intercept_p->d.thing = thing;
  ++intercept_p;
  return true;
}

bool P_TraverseIntercepts(TraverseFunc func, Fixed maxfrac) {
  // The walk keeps its own copy of the crossings and of the trace line: a
  // callback may start another trace (a shot that starts a script, blood
  // sprayed from a hit), which refills and may move the shared array and
  // replaces the trace.
  std::vector<Intercept> own(intercepts, intercept_p);
  const DivLine line = trace;
  const bool early = earlyout;
  // Each round picks the smallest remaining fraction, and a used entry is set to MAXINT so that it
  // cannot win again. Fractions 0.75, 0.25 and 1.5 with a limit of 1 give calls for 0.25 and 0.75,
  // then a return of true. Equal fractions come in the order they were collected.
  for (size_t count = own.size(); count > 0; --count) {
    Fixed dist = MAXINT;
    Intercept* in = nullptr;
    for (Intercept& scan : own) {
      if (scan.frac < dist) {
        dist = scan.frac;
        in = &scan;
      }
    }
    if (!in || dist > maxfrac) return true;
    const bool goOn = func(in);
    trace = line;
    earlyout = early;
    if (!goOn) return false;
    in->frac = MAXINT;
  }
  return true;
}

bool P_PathTraverse(Fixed x1, Fixed y1, Fixed x2, Fixed y2, int flags, TraverseFunc func) {
  earlyout = (flags & TRAVERSE_EARLYOUT) != 0;
  // A new number makes lines seen by earlier scans count as unvisited.
  ++validcount;
  intercept_p = intercepts;

  // A trace never starts exactly on a cell border.
  if (((x1 - bmaporgx) & (MAPBLOCKSIZE - 1)) == 0) x1 += FRACUNIT;
  if (((y1 - bmaporgy) & (MAPBLOCKSIZE - 1)) == 0) y1 += FRACUNIT;

  // Stored in map coordinates before the origin is subtracted below, since lines and things are
  // compared with it there. The length is taken from the shifted start, so the end stays where the
  // caller put it.
  trace.x = x1;
  trace.y = y1;
  trace.dx = x2 - x1;
  trace.dy = y2 - y1;

  x1 -= bmaporgx;
  y1 -= bmaporgy;
  const int xt1 = x1 >> MAPBLOCKSHIFT;
  const int yt1 = y1 >> MAPBLOCKSHIFT;
  x2 -= bmaporgx;
  y2 -= bmaporgy;
  const int xt2 = x2 >> MAPBLOCKSHIFT;
  const int yt2 = y2 >> MAPBLOCKSHIFT;

  // Steps in 8.24 cell units: fixed quotients of the differences, taken in
  // 64 bits; an axis that does not move gets a slope of 256 cells.
  auto stepOf = [](int64_t along, int64_t across) {
    const int64_t d = abs64(across);
    if (d == 0) return static_cast<Fixed>(256 * FRACUNIT);
    const int64_t q = along * 65536 / d;
    return static_cast<Fixed>(static_cast<uint32_t>(static_cast<uint64_t>(q)));
  };

  int mapxstep;
  int mapystep;
  Fixed partial;
  Fixed ystep;
  Fixed xstep;
  if (xt2 > xt1) {
    mapxstep = 1;
    // Shifting by MAPBTOFRAC turns map units into cells with a 16-bit fraction, and partial is the
    // share of a cell left before the first border. At 192 units from the origin, x is 1.5 cells
    // and partial is 0.5.
    partial = FRACUNIT - ((x1 >> MAPBTOFRAC) & (FRACUNIT - 1));
    ystep = stepOf(static_cast<int64_t>(y2) - y1, static_cast<int64_t>(x2) - x1);
  } else if (xt2 < xt1) {
    mapxstep = -1;
    partial = (x1 >> MAPBTOFRAC) & (FRACUNIT - 1);
    ystep = stepOf(static_cast<int64_t>(y2) - y1, static_cast<int64_t>(x2) - x1);
  } else {
    // No column border is crossed. The large ystep puts yintercept far from the start row, which
    // leaves the stepping to the y axis.
    mapxstep = 0;
    partial = FRACUNIT;
    ystep = 256 * FRACUNIT;
  }
  // The row position where the trace meets the next column border; xintercept is its counterpart
  // for row borders.
  Fixed yintercept = (y1 >> MAPBTOFRAC) + FixedMul(partial, ystep);

  if (yt2 > yt1) {
    mapystep = 1;
    partial = FRACUNIT - ((y1 >> MAPBTOFRAC) & (FRACUNIT - 1));
    xstep = stepOf(static_cast<int64_t>(x2) - x1, static_cast<int64_t>(y2) - y1);
  } else if (yt2 < yt1) {
    mapystep = -1;
    partial = (y1 >> MAPBTOFRAC) & (FRACUNIT - 1);
    xstep = stepOf(static_cast<int64_t>(x2) - x1, static_cast<int64_t>(y2) - y1);
  } else {
    mapystep = 0;
    partial = FRACUNIT;
    xstep = 256 * FRACUNIT;
  }
  Fixed xintercept = (x1 >> MAPBTOFRAC) + FixedMul(partial, xstep);

  int mapx = xt1;
  int mapy = yt1;
  // Ends the walk even if rounding makes it miss the last cell. It also bounds the reach: a trace
  // along one axis covers at most 64 cells of 128 units, and crossings further on are not
  // collected.
  for (int count = 0; count < 64; ++count) {
    if ((flags & TRAVERSE_LINES) && !P_BlockLinesIterator(mapx, mapy, PIT_AddLineIntercepts)) return false;
    if ((flags & TRAVERSE_THINGS) && !P_BlockThingsIterator(mapx, mapy, PIT_AddThingIntercepts))
      return false;
    if (mapx == xt2 && mapy == yt2) break;
    // If the next column border is met within the current row, the walk steps sideways, otherwise
    // up or down. From (192, 64) to (448, 192), relative to the origin, yintercept starts at 0.75
    // and xintercept at 2.5, and the cells visited are (1,0), (2,0), (2,1) and (3,1).
    if ((yintercept >> FRACBITS) == mapy) {
      yintercept += ystep;
      mapx += mapxstep;
    } else if ((xintercept >> FRACBITS) == mapx) {
      xintercept += xstep;
      mapy += mapystep;
    }
  }
  // Callbacks run only after the cells have been scanned, so things they move or remove cannot
  // disturb the collecting.
  return P_TraverseIntercepts(func, FRACUNIT);
}
