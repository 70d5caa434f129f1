// BSP traversal, wall clipping and sector substitution.
#include "render/r_bsp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/command.h"
#include "core/console.h"
#include "game/d_player.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "render/r_colormap.h"
#include "render/r_main.h"
#include "render/r_plane.h"
#include "render/r_segs.h"
#include "render/r_things.h"
#include "core/tables.h"
#include "core/z_zone.h"

// Sorted by column, with at least one open column between neighbours. R_ClearClipSegs puts an
// unbounded range at each end, so the searches below need no end test.
SolidSeg* solidsegs;
SolidSeg* newend;
int maxsolidsegs;

Seg* curline;
Sector* frontsector;
Sector* backsector;
// World angle of the current seg's first vertex, kept from before the view angle is subtracted.
Angle rw_angle1;
// Set only for two-sided segs that reach the height tests; a one-sided wall leaves the previous
// value in place.
int doorclosed;

// Null when the current subsector needs no such plane from this eye height.
Visplane* floorplane;
Visplane* ceilingplane;

FFloorPlane ffloor[MAXFFLOORS];
int numffloors;

namespace {

// Scratch copies for the substituted front sector of the subsector and back
// sector of the line.
Sector fronttemp;
// Must be separate from `fronttemp`: while a line is compared, frontsector may point to one and
// backsector to the other.
Sector backtemp;

// The stored "dev_water" height; nothing reads it.
Fixed devwaterheight;

// Node visits of the current walk: a sound tree visits each node once, so
// more means a malformed tree and the walk stops.
int nodevisits;
// Depth of the running recursion. Zero marks an outermost call, which restarts `nodevisits`, so
// each return path has to undo its increment.
int walkdepth;

}  // namespace

// Has to run before the walk of each view, or the previous view's walls would still hide columns.
void R_ClearClipSegs() {
  // A new view: the walk starts counting again.
  nodevisits = 0;
  walkdepth = 0;
  // Without room for both end ranges the list stays empty: the clippers then draw nothing and
  // R_CheckBBox hides nothing by occlusion.
  if (!solidsegs || maxsolidsegs < 2) {
    newend = solidsegs;
    return;
  }
  // Everything left of column 0 and from viewwidth on counts as occluded, so walls are cut at the
  // view's edges by the same code that cuts them at other walls.
  solidsegs[0].first = -0x7fffffff;
  solidsegs[0].last = -1;
  solidsegs[1].first = viewwidth;
  solidsegs[1].last = 0x7fffffff;
  newend = solidsegs + 2;
}

void R_ClipSolidWallSegment(int first, int last) {
  if (!solidsegs || newend == solidsegs) return;
  // Finds the first range that ends at first - 1 or later. A range that only touches the wall
  // counts too, so that the two merge.
  SolidSeg* start = solidsegs;
  while (start->last < first - 1) ++start;

  if (first < start->first) {
    if (last < start->first - 1) {
      // A new range before `start`.
      R_StoreWallRange(first, last);
      // The shift below writes one record at `newend`, so the room is checked first.
      if (newend - solidsegs >= maxsolidsegs) I_Error("R_ClipSolidWallSegment: Solid Segs overflow!\n");
      SolidSeg* next = newend;
      ++newend;
      // Moves from the back, so that no record is overwritten before it has been copied.
      while (next != start) {
        *next = *(next - 1);
        --next;
      }
      next->first = first;
      next->last = last;
      return;
    }
    R_StoreWallRange(first, start->first - 1);
    // The range grows to the left only; its right end is dealt with below.
    start->first = first;
  }

  // The rest of the wall lies behind this range.
  if (last <= start->last) return;

  SolidSeg* next = start;
  bool merged = false;
  // Fills the gap before each following range the wall reaches. Reading next + 1 is fine because
  // the last range ends at 0x7fffffff and stops the loop. With 10..20, 30..40 and 50..60, a wall
  // over 15..45 stores 21..29 here and 41..45 after the loop.
  while (last >= (next + 1)->first - 1) {
    R_StoreWallRange(next->last + 1, (next + 1)->first - 1);
    ++next;
    // The wall ends inside this range, so the merged range takes over its right end.
    if (last <= next->last) {
      start->last = next->last;
      merged = true;
      break;
    }
  }
  if (!merged) {
    R_StoreWallRange(next->last + 1, last);
    start->last = last;
  }

  // Remove the ranges swallowed by `start`: those after it up to `next`.
  if (next == start) return;
  // In the example above `start` is now 10..45 and `next` is 30..40, so 50..60 slides down over
  // it.
  SolidSeg* to = start + 1;
  for (SolidSeg* from = next + 1; from < newend; ++from) *to++ = *from;
  newend = to;
}

// The same search as for solid walls, for walls that can be seen through: open parts are stored
// but the list stays as it is, so what lies behind can still be drawn.
void R_ClipPassWallSegment(int first, int last) {
  if (!solidsegs || newend == solidsegs) return;
  SolidSeg* start = solidsegs;
  while (start->last < first - 1) ++start;

  if (first < start->first) {
    if (last < start->first - 1) {
      R_StoreWallRange(first, last);
      return;
    }
    R_StoreWallRange(first, start->first - 1);
  }
  if (last <= start->last) return;
  // Here `start` itself moves on, as nothing is merged into it.
  while (last >= (start + 1)->first - 1) {
    R_StoreWallRange(start->last + 1, (start + 1)->first - 1);
    ++start;
    if (last <= start->last) return;
  }
  R_StoreWallRange(start->last + 1, last);
}

namespace {

// Corners of a box to test, by the eye's position relative to it:
// indices into top 0, bottom 1, left 2, right 3 as x1, y1, x2, y2.
constexpr int checkcoord[12][4] = {
    {3, 0, 2, 1}, {3, 0, 2, 0}, {3, 1, 2, 0}, {0, 0, 0, 0}, {2, 0, 2, 1}, {0, 0, 0, 0},
    {3, 1, 3, 0}, {0, 0, 0, 0}, {2, 0, 3, 1}, {2, 1, 3, 1}, {2, 1, 3, 0}, {0, 0, 0, 0},
};

// Clips the view-relative angles of a span to the field of view; false when
// the span lies wholly outside it.
bool clipToView(Angle& angle1, Angle& angle2, Angle span) {
  // Angles are unsigned and wrap, so adding clipangle turns the test for -clipangle..clipangle
  // into one comparison. With clipangle at 45 degrees, angle1 at 60 gives 105, 15 past the limit
  // of 90: a span of 10 lies wholly outside, a longer one is cut to 45.
  Angle tspan = angle1 + clipangle;
  if (tspan > 2 * clipangle) {
    tspan -= 2 * clipangle;
    if (tspan >= span) return false;
    angle1 = clipangle;
  }
  // The mirror image for the right edge, which is at -clipangle.
  tspan = clipangle - angle2;
  if (tspan > 2 * clipangle) {
    tspan -= 2 * clipangle;
    if (tspan >= span) return false;
    angle2 = 0u - clipangle;
  }
  return true;
}

// Adding 90 degrees moves the view's -90..90 to 0..180 before the top bits pick a table entry:
// straight ahead gives index 2048. The mask keeps the index inside the half circle.
inline int angleToX(Angle a) { return viewangletox[((a + ANG90) >> 19) & (FINEANGLES_HALF - 1)]; }

}  // namespace

// Picks the two corners that bound the box as seen from the eye, turns them into columns and looks
// for one solid range that covers them all.
int R_CheckBBox(const Fixed* bspcoord) {
  int boxx, boxy;
  if (viewx <= bspcoord[BOXLEFT])
    boxx = 0;
  else if (viewx < bspcoord[BOXRIGHT])
    boxx = 1;
  else
    boxx = 2;
  if (viewy >= bspcoord[BOXTOP])
    boxy = 0;
  else if (viewy > bspcoord[BOXBOTTOM])
    boxy = 1;
  else
    boxy = 2;
  // Each row takes four slots of `checkcoord`, so 3 and 7 are never reached. An eye above and left
  // of the box gives 0, the right-top and left-bottom corners; 5 is an eye inside the box, which
  // always sees it.
  const int boxpos = (boxy << 2) + boxx;
  if (boxpos == 5) return 1;

  const Fixed x1 = bspcoord[checkcoord[boxpos][0]];
  const Fixed y1 = bspcoord[checkcoord[boxpos][1]];
  const Fixed x2 = bspcoord[checkcoord[boxpos][2]];
  const Fixed y2 = bspcoord[checkcoord[boxpos][3]];

  Angle angle1 = R_PointToAngle(x1, y1) - viewangle;
  Angle angle2 = R_PointToAngle(x2, y2) - viewangle;
  const Angle span = angle1 - angle2;
  // Happens for an eye on the box's edge: from the left edge the two left corners are 180 degrees
  // apart. Such a box counts as visible.
  if (span >= ANG180) return 1;
  if (!clipToView(angle1, angle2, span)) return 0;

  const int sx1 = angleToX(angle1);
  int sx2 = angleToX(angle2);
  // The box falls between two column boundaries and covers no column.
  if (sx1 == sx2) return 0;
  // From one past the end to the last column covered.
  --sx2;
  const SolidSeg* start = solidsegs;
  if (!start || newend == solidsegs) return 1;
  while (start->last < sx2) ++start;
  // Touching solid ranges are merged, so a hidden box lies within a single range; any column left
  // of it is open.
  return sx1 < start->first || sx2 > start->last;
}

// Reads curline, frontsector and backsector, which must be set for the same seg. A shut back
// sector closes the view only if each step that shows has a texture, and not when both ceilings
// are sky.
int R_DoorClosed() {
  const Side* side = curline->sidedef;
  return backsector->ceilingheight <= backsector->floorheight &&
         (backsector->ceilingheight >= frontsector->ceilingheight || (side && side->toptexture)) &&
         (backsector->floorheight <= frontsector->floorheight || (side && side->bottomtexture)) &&
         (backsector->ceilingpic != skyflatnum || frontsector->ceilingpic != skyflatnum);
}

namespace {

// The wall clipper for a seg whose vertices' angles from the eye are known.
void addLineAt(Seg* line, Angle angle1, Angle angle2) {
  curline = line;
  const Angle span = angle1 - angle2;
  if (span >= ANG180) return;  // the back side
  // Saved here because the next lines make both angles relative to the view.
  rw_angle1 = angle1;
  angle1 -= viewangle;
  angle2 -= viewangle;
  if (!clipToView(angle1, angle2, span)) return;

  const int x1 = angleToX(angle1);
  const int x2 = angleToX(angle2);
  // The seg covers no whole column.
  if (x1 >= x2) return;

  if (!line->backsector) {
    backsector = nullptr;
    // x2 belongs to the next seg: one from column 100 to 140 covers 100..139, and a neighbour
    // sharing the vertex starts at 140.
    R_ClipSolidWallSegment(x1, x2 - 1);
    return;
  }
  backsector = R_FakeFlat(line->backsector, &backtemp, nullptr, nullptr, 1);
  // Cleared first, since the test below skips R_DoorClosed when the heights alone already close
  // the opening.
  doorclosed = 0;
  // The back opening lies wholly below or above the front one, or is a shut door: nothing behind
  // can show, so the columns become solid.
  if (backsector->ceilingheight <= frontsector->floorheight ||
      backsector->floorheight >= frontsector->ceilingheight || (doorclosed = R_DoorClosed())) {
    R_ClipSolidWallSegment(x1, x2 - 1);
    return;
  }
  // A step or window leaves part of the view open, so the wall is stored without closing its
  // columns.
  if (backsector->ceilingheight != frontsector->ceilingheight ||
      backsector->floorheight != frontsector->floorheight) {
    R_ClipPassWallSegment(x1, x2 - 1);
    return;
  }
  // Two sides that look the same leave nothing to draw.
  const Side* side = line->sidedef;
  // Sides with 3D floors count as alike only when their sectors have equal tags.
  const bool same3d = (!backsector->ffloors && !frontsector->ffloors) || frontsector->tag == backsector->tag;
  if (backsector->ceilingpic == frontsector->ceilingpic && backsector->floorpic == frontsector->floorpic &&
      backsector->lightlevel == frontsector->lightlevel && (!side || side->midtexture == 0) &&
      backsector->floor_xoffs == frontsector->floor_xoffs && backsector->floor_yoffs == frontsector->floor_yoffs &&
      backsector->ceiling_xoffs == frontsector->ceiling_xoffs &&
      backsector->ceiling_yoffs == frontsector->ceiling_yoffs &&
      backsector->floorlightsec == frontsector->floorlightsec &&
      backsector->ceilinglightsec == frontsector->ceilinglightsec &&
      backsector->extra_colormap == frontsector->extra_colormap && same3d)
    return;
  // Equal heights, but a picture, offset, light, colour map or middle texture differs, so the line
  // still has to be stored.
  R_ClipPassWallSegment(x1, x2 - 1);
}

}  // namespace

// Works out both angles itself; R_Subsector goes straight to addLineAt to reuse them between segs.
// The caller must have set frontsector.
void R_AddLine(Seg* line) {
  curline = line;
  if (!line->v1 || !line->v2) return;
  addLineAt(line, R_PointToAngle(line->v1->x, line->v1->y), R_PointToAngle(line->v2->x, line->v2->y));
}

namespace {

// Light level of a sector's light-transfer sector, or its own.
int16_t lightOf(const Sector* sec, int32_t lightsec) {
  if (lightsec >= 0 && lightsec < numsectors) return sectors[lightsec].lightlevel;
  return sec->lightlevel;
}

// A negative index means that no sector is linked, so callers test the result for null.
const Sector* sectorAt(int32_t index) {
  return index >= 0 && index < numsectors ? &sectors[index] : nullptr;
}

// The height-transfer sector of the sector the viewer stands in.
const Sector* viewerTransferSector() {
  const MapObject* viewer = R_ViewerMobj();
  if (!viewer || !viewer->subsector || !viewer->subsector->sector) return nullptr;
  return sectorAt(viewer->subsector->sector->heightsec);
}

// The offsets go along with the picture, so that its alignment is kept.
void copyFloorPic(Sector* to, const Sector* from) {
  to->floorpic = from->floorpic;
  to->floor_xoffs = from->floor_xoffs;
  to->floor_yoffs = from->floor_yoffs;
}
void copyCeilingPic(Sector* to, const Sector* from) {
  to->ceilingpic = from->ceilingpic;
  to->ceiling_xoffs = from->ceiling_xoffs;
  to->ceiling_yoffs = from->ceiling_yoffs;
}
// The floor of `to` shows the ceiling of `from`, and the other way round.
void floorFromCeiling(Sector* to, const Sector* from) {
  to->floorpic = from->ceilingpic;
  to->floor_xoffs = from->ceiling_xoffs;
  to->floor_yoffs = from->ceiling_yoffs;
}
void ceilingFromFloor(Sector* to, const Sector* from) {
  to->ceilingpic = from->floorpic;
  to->ceiling_xoffs = from->floor_xoffs;
  to->ceiling_yoffs = from->floor_yoffs;
}

// Takes the light of `s` for the whole sector, and each plane's light from the transfer that `s`
// names, if any.
void lightsFrom(Sector* tempsec, const Sector* s, int* floorlightlevel, int* ceilinglightlevel) {
  tempsec->lightlevel = s->lightlevel;
  if (floorlightlevel) *floorlightlevel = lightOf(s, s->floorlightsec);
  if (ceilinglightlevel) *ceilinglightlevel = lightOf(s, s->ceilinglightsec);
}

}  // namespace

// The altheightsec value picks the method: 0 replaces heights by those of the linked sector, 1
// only narrows the sector's own opening, 2 changes the colour map alone. In the first two cases
// the result is `tempsec`, so it lasts only until that copy is filled again.
Sector* R_FakeFlat(Sector* sec, Sector* tempsec, int* floorlightlevel, int* ceilinglightlevel, int back) {
  if (floorlightlevel) *floorlightlevel = lightOf(sec, sec->floorlightsec);
  if (ceilinglightlevel) *ceilinglightlevel = lightOf(sec, sec->ceilinglightsec);

  int colormapnum = -1;
  if (sec->altheightsec == 2 && sec->midmap >= 0) colormapnum = sec->midmap;

  const Sector* s = sectorAt(sec->heightsec);
  if (s && sec->altheightsec == 0) {
    const Sector* w = viewerTransferSector();
    // Decided by the sector the viewer stands in, not by `sec`, so that all sectors of a view
    // agree.
    const bool underwater = w && w->floorheight >= viewz;
    *tempsec = *sec;
    colormapnum = s->midmap;
    if (underwater) {
      // Below the surface the room runs from the real floor to one fixed-point step under the
      // linked floor.
      tempsec->floorheight = sec->floorheight;
      tempsec->ceilingheight = s->floorheight - 1;
    } else {
      tempsec->floorheight = s->floorheight;
      tempsec->ceilingheight = s->ceilingheight;
    }
    // The back side of a line gets the pictures and lights below only when the linked floor is at
    // or above the eye.
    if ((underwater && !back) || s->floorheight >= viewz) {
      copyFloorPic(tempsec, s);
      if (underwater) {
        if (s->ceilingpic == skyflatnum) {
          // With a sky ceiling in the linked sector the floor ends one step above the ceiling, and
          // the ceiling shows the linked floor's picture.
          tempsec->floorheight = tempsec->ceilingheight + 1;
          ceilingFromFloor(tempsec, s);
        } else {
          copyCeilingPic(tempsec, s);
        }
        colormapnum = s->bottommap;
      }
      lightsFrom(tempsec, s, floorlightlevel, ceilinglightlevel);
    } else if (w && viewz >= w->ceilingheight && sec->ceilingheight > s->ceilingheight) {
      // The eye is above the linked ceiling: that ceiling's picture becomes a floor one step over
      // it.
      tempsec->ceilingheight = s->ceilingheight;
      tempsec->floorheight = s->ceilingheight + 1;
      floorFromCeiling(tempsec, s);
      copyCeilingPic(tempsec, s);
      colormapnum = s->topmap;
      // Unless the linked floor is sky, the real ceiling comes back, opening the space above, and
      // the floor takes the linked floor's picture.
      if (s->floorpic != skyflatnum) {
        tempsec->ceilingheight = sec->ceilingheight;
        copyFloorPic(tempsec, s);
      }
      lightsFrom(tempsec, s, floorlightlevel, ceilinglightlevel);
    }
    sec = tempsec;
  } else if (s && sec->altheightsec == 1) {
    const Sector* w = viewerTransferSector();
    *tempsec = *sec;
    if (w && w->floorheight >= viewz) {
      colormapnum = s->bottommap;
      // Only a caller that wants both plane lights gets this; addLineAt passes none, so a back
      // sector keeps its own light level here.
      if (floorlightlevel && ceilinglightlevel && sec->floorlightsec >= 0 && sec->floorlightsec < numsectors) {
        const int16_t light = sectors[sec->floorlightsec].lightlevel;
        tempsec->lightlevel = light;
        *floorlightlevel = *ceilinglightlevel = light;
      }
      // The surface is seen from below as a ceiling, but only where it lies under the sector's
      // real ceiling.
      if (s->floorheight < tempsec->ceilingheight) {
        tempsec->ceilingheight = s->floorheight;
        ceilingFromFloor(tempsec, s);
      }
    } else if (w && viewz >= w->ceilingheight) {
      colormapnum = s->topmap;
      if (floorlightlevel && ceilinglightlevel && sec->ceilinglightsec >= 0 && sec->ceilinglightsec < numsectors) {
        const int16_t light = sectors[sec->ceilinglightsec].lightlevel;
        tempsec->lightlevel = light;
        *floorlightlevel = *ceilinglightlevel = light;
      }
      // The same for an eye above the linked ceiling, which then serves as the floor.
      if (s->ceilingheight > tempsec->floorheight) {
        tempsec->floorheight = s->ceilingheight;
        floorFromCeiling(tempsec, s);
      }
    } else {
      colormapnum = s->midmap;
      // Between the two surfaces each one replaces a real plane only where it narrows the opening.
      // A plane that is not replaced is lit by the sector's own level, even if a light transfer
      // was found above.
      if (s->floorheight > tempsec->floorheight) {
        tempsec->floorheight = s->floorheight;
        copyFloorPic(tempsec, s);
      } else if (floorlightlevel) {
        *floorlightlevel = tempsec->lightlevel;
      }
      if (s->ceilingheight < tempsec->ceilingheight) {
        tempsec->ceilingheight = s->ceilingheight;
        copyCeilingPic(tempsec, s);
      } else if (ceilinglightlevel) {
        *ceilinglightlevel = tempsec->lightlevel;
      }
    }
    sec = tempsec;
  }

  // Stored only when it changes: a view reaches thousands of sectors, and
  // a store makes each one's line dirty.
  ExtraColormap* const extra =
      colormapnum >= 0 && colormapnum < num_extra_colormaps ? &extra_colormaps[colormapnum] : nullptr;
  if (sec->extra_colormap != extra) sec->extra_colormap = extra;
  return sec;
}

namespace {

// 3D-floor flag bits that decide the light bands.
constexpr int32_t FF_NOSHADE = 0x20;
// Any of these gives a floor with FF_NOSHADE a list entry all the same; it then passes on the
// light from above.
constexpr int32_t FF_SHADEKEEPERS = 0x40 | 0x80 | 0x100;
// Such a floor takes two entries, one at its top and one at its bottom.
constexpr int32_t FF_DOUBLESHADOW = 0x10000;

// Used both to count and to fill the list, so the two passes agree on which floors take part.
bool castsBand(const FakeFloor* rover) {
  if (!(rover->flags & FF_EXISTS)) return false;
  return !(rover->flags & FF_NOSHADE) || (rover->flags & FF_SHADEKEEPERS);
}

ExtraColormap* colormapNumbered(int32_t n) {
  return n >= 0 && n < num_extra_colormaps ? &extra_colormaps[n] : nullptr;
}

}  // namespace

// Builds the sector's light bands from the top down. Entry 0 is the sector's own light, and each
// pass adds the highest face below the previous entry, so the heights strictly fall.
void R_Prep3DFloors(Sector* sector) {
  // An upper bound: faces at equal heights share one entry.
  int count = 1;
  for (const FakeFloor* rover = sector->ffloors; rover; rover = rover->next) {
    if (!castsBand(rover)) continue;
    ++count;
    if (rover->flags & FF_DOUBLESHADOW) ++count;
  }
  // The block is reused only when the count is unchanged, so a caller can force a new one by
  // zeroing numlights.
  if (count != sector->numlights || !sector->lightlist) {
    if (sector->lightlist) Z_Free(sector->lightlist);
    sector->lightlist = static_cast<LightListEntry*>(
        Z_Malloc(sizeof(LightListEntry) * static_cast<size_t>(count), PU_LEVEL, nullptr));
  }
  std::memset(sector->lightlist, 0, sizeof(LightListEntry) * static_cast<size_t>(count));
  sector->numlights = count;

  LightListEntry* list = sector->lightlist;
  // One step over the ceiling, so that a face at ceiling height still sorts below it.
  list[0].height = sector->ceilingheight + 1;
  list[0].lightlevel = &sector->lightlevel;
  list[0].extra_colormap = sector->extra_colormap;

  // The entry above each double-band floor's top band, for its bottom one.
  std::vector<std::pair<const FakeFloor*, int>> remembered;
  Fixed maxheight = MAXINT;
  for (int i = 1; i < count; ++i) {
    FakeFloor* best = nullptr;
    Fixed bestheight = MININT;
    bool bestbottom = false;
    for (FakeFloor* rover = sector->ffloors; rover; rover = rover->next) {
      if (!castsBand(rover) || !rover->topheight) continue;
      Fixed height = *rover->topheight;
      bool bottom = false;
      // The bottom is tried once the top cannot win this pass. For a floor from 80 to 100, one
      // pass takes 100; in the next, 100 is no longer below maxheight and 80 is offered.
      if ((rover->flags & FF_DOUBLESHADOW) && !(height < maxheight && height > bestheight) && rover->bottomheight) {
        height = *rover->bottomheight;
        bottom = true;
      }
      if (height < maxheight && height > bestheight) {
        best = rover;
        bestheight = height;
        bestbottom = bottom;
      }
    }
    // No face is left, so the list is cut to the entries filled.
    if (!best) {
      sector->numlights = i;
      break;
    }
    maxheight = bestheight;
    LightListEntry& entry = list[i];
    entry.height = bestheight;
    entry.flags = best->flags;
    entry.caster = best;
    Sector* control = best->model >= 0 && best->model < numsectors ? &sectors[best->model] : nullptr;
    // Refreshed before it is read for this entry below.
    if (control) control->extra_colormap = colormapNumbered(control->midmap);
    if ((best->flags & FF_NOSHADE) || !best->toplightlevel) {
      entry.lightlevel = list[i - 1].lightlevel;
      entry.extra_colormap = list[i - 1].extra_colormap;
    } else {
      entry.lightlevel = best->toplightlevel;
      entry.extra_colormap = control ? control->extra_colormap : nullptr;
    }
    // The bottom entry brings back the light from above the floor. If entry 0 has level 200 and
    // the floor's top, entry 1, has 120, index 0 is remembered and the bottom entry gets 200
    // again.
    if (best->flags & FF_DOUBLESHADOW) {
      auto at = std::find_if(remembered.begin(), remembered.end(), [best](const auto& r) { return r.first == best; });
      if (bestbottom && at != remembered.end()) {
        entry.lightlevel = list[at->second].lightlevel;
        entry.extra_colormap = list[at->second].extra_colormap;
      } else if (!bestbottom) {
        if (at != remembered.end())
          at->second = i - 1;
        else
          remembered.emplace_back(best, i - 1);
      }
    }
  }
}

// Index of the band that lights a plane, or -1 for an empty list. With heights 129, 100 and 50, a
// plane at 100 gets band 0 from above but band 1 on its underside, since only there an entry at
// the same height counts as passed.
int R_GetPlaneLight(Sector* sector, Fixed planeheight, int underside) {
  const int n = sector->numlights;
  if (n <= 1) return n - 1;
  for (int i = 1; i < n; ++i) {
    const Fixed h = sector->lightlist[i].height;
    if (underside ? h < planeheight : h <= planeheight) return i - 1;
  }
  return n - 1;
}

namespace {

// The band lighting a 3D-floor face: its light level and colour map.
void faceLight(Fixed height, int* lightlevel, ExtraColormap** colormap) {
  *lightlevel = frontsector->lightlevel;
  *colormap = frontsector->extra_colormap;
  // An eye below the face sees its underside. Without a band the sector's own light, set above,
  // stands.
  const int band = R_GetPlaneLight(frontsector, height, viewz < height);
  if (band < 0 || !frontsector->lightlist) return;
  const LightListEntry& light = frontsector->lightlist[band];
  if (light.lightlevel) *lightlevel = *light.lightlevel;
  *colormap = light.extra_colormap;
}

// Asks for the visible faces of the subsector's 3D floors, bottom face
// first, at most MAXFFLOORS of them.
void addFFloorPlanes() {
  for (FakeFloor* rover = frontsector->ffloors; rover && numffloors < MAXFFLOORS; rover = rover->next) {
    if (!(rover->flags & FF_EXISTS) || !(rover->flags & FF_RENDERPLANES)) continue;
    if (!rover->topheight || !rover->bottomheight) continue;
    const Fixed bottom = *rover->bottomheight;
    const Fixed top = *rover->topheight;
    // Normally a face shows from outside the floor: the bottom from below, the top from above. The
    // inverted flag takes that view away, and the both flag adds the view from the other side.
    const bool inverted = rover->flags & FF_INVERTPLANES;
    const bool both = rover->flags & FF_BOTHPLANES;
    int light;
    ExtraColormap* colormap;
    if (bottom <= frontsector->ceilingheight && bottom >= frontsector->floorheight &&
        ((viewz < bottom && !inverted) || (viewz > bottom && both))) {
      faceLight(bottom, &light, &colormap);
      FFloorPlane& slot = ffloor[numffloors++];
      slot.plane = R_FindPlane(bottom, rover->bottompic ? *rover->bottompic : 0, light,
                               rover->bottomxoffs ? *rover->bottomxoffs : 0,
                               rover->bottomyoffs ? *rover->bottomyoffs : 0, colormap, rover);
      slot.height = bottom;
      slot.ffloor = rover;
    }
    // The bottom face may have taken the last slot.
    if (numffloors >= MAXFFLOORS) break;
    if (top >= frontsector->floorheight && top <= frontsector->ceilingheight &&
        ((viewz > top && !inverted) || (viewz < top && both))) {
      faceLight(top, &light, &colormap);
      FFloorPlane& slot = ffloor[numffloors++];
      slot.plane = R_FindPlane(top, rover->toppic ? *rover->toppic : 0, light, rover->topxoffs ? *rover->topxoffs : 0,
                               rover->topyoffs ? *rover->topyoffs : 0, colormap, rover);
      slot.height = top;
      slot.ffloor = rover;
    }
  }
}

}  // namespace

// Sets up the front sector and its planes first, then sprites, then walls, because addLineAt
// compares each seg with frontsector.
void R_Subsector(int num) {
  if (num < 0 || num >= numsubsectors) return;
  ++sscount;
  Subsector* sub = &subsectors[num];
  Sector* realsector = sub->sector;
  if (!realsector) return;
  // A large view walks thousands of subsectors whose lines lie all over
  // memory: ask for the segs now, and for what they point to once they are
  // in, so that the loads overlap the planes' set-up below.
  const int first = sub->firstline;
  int count = sub->numlines;
  const bool segsinrange = first >= 0 && first < numsegs;
  // Keeps a seg run that goes past the end of the array from being read beyond it.
  if (count > numsegs - first) count = numsegs - first;
  if (segsinrange)
    for (int i = 0; i < count; i += 2) __builtin_prefetch(&segs[first + i]);

  int floorlightlevel = 0;
  int ceilinglightlevel = 0;
  frontsector = R_FakeFlat(realsector, &fronttemp, &floorlightlevel, &ceilinglightlevel, 0);
  ExtraColormap* floorcolormap = frontsector->extra_colormap;
  ExtraColormap* ceilingcolormap = frontsector->extra_colormap;

  if (frontsector->ffloors) {
    if (realsector->moved) {
      // A count of zero makes R_Prep3DFloors allocate a new list, as it always counts at least one
      // entry.
      realsector->numlights = frontsector->numlights = 0;
      R_Prep3DFloors(frontsector);
      // When frontsector is a copy, the old list was freed through it, so the real sector must
      // take over the new pointer and count.
      realsector->lightlist = frontsector->lightlist;
      realsector->numlights = frontsector->numlights;
      realsector->moved = frontsector->moved = 0;
    }
    // The bands that light the floor and the ceiling.
    const int floorband = R_GetPlaneLight(frontsector, frontsector->floorheight, 0);
    if (floorband >= 0 && frontsector->lightlist) {
      const LightListEntry& band = frontsector->lightlist[floorband];
      // A light transfer of the plane's own (not -1) outranks the band's level, but the colour map
      // still comes from the band.
      if (frontsector->floorlightsec == -1 && band.lightlevel) floorlightlevel = *band.lightlevel;
      floorcolormap = band.extra_colormap;
    }
    const int ceilingband = R_GetPlaneLight(frontsector, frontsector->ceilingheight, 0);
    if (ceilingband >= 0 && frontsector->lightlist) {
      const LightListEntry& band = frontsector->lightlist[ceilingband];
      if (frontsector->ceilinglightsec == -1 && band.lightlevel) ceilinglightlevel = *band.lightlevel;
      ceilingcolormap = band.extra_colormap;
    }
  }
  if (realsector->extra_colormap != frontsector->extra_colormap) realsector->extra_colormap = frontsector->extra_colormap;

  const Sector* transfer = sectorAt(frontsector->heightsec);
  // A floor at or above the eye is left out, except where the linked sector has a sky ceiling.
  if (frontsector->floorheight < viewz || (transfer && transfer->ceilingpic == skyflatnum)) {
    floorplane = R_FindPlane(frontsector->floorheight, frontsector->floorpic, floorlightlevel,
                             frontsector->floor_xoffs, frontsector->floor_yoffs, floorcolormap, nullptr);
  } else {
    floorplane = nullptr;
  }
  if (frontsector->ceilingheight > viewz || frontsector->ceilingpic == skyflatnum ||
      (transfer && transfer->floorpic == skyflatnum)) {
    ceilingplane = R_FindPlane(frontsector->ceilingheight, frontsector->ceilingpic, ceilinglightlevel,
                               frontsector->ceiling_xoffs, frontsector->ceiling_yoffs, ceilingcolormap, nullptr);
  } else {
    ceilingplane = nullptr;
  }

  numffloors = 0;
  if (frontsector->ffloors) addFFloorPlanes();
  R_AddSprites(realsector, frontsector->lightlevel);

  firstseg = nullptr;
  // Planes and sprites are already requested by now; only the walls are left out.
  if (!segsinrange) return;
  for (int i = 0; i < count; ++i) {
    const Seg& seg = segs[first + i];
    __builtin_prefetch(seg.v1);
    __builtin_prefetch(seg.v2);
    __builtin_prefetch(seg.linedef);
    __builtin_prefetch(seg.sidedef);
    __builtin_prefetch(seg.backsector);
  }
  // The segs of a subsector run around it, so one seg's second vertex is
  // often the next one's first.
  const Vertex* last = nullptr;
  // Angle of the vertex in `last`. For segs A-B and B-C the angle of B is worked out once.
  Angle lastangle = 0;
  for (int i = 0; i < count; ++i) {
    Seg* seg = &segs[first + i];
    if (!seg->v1 || !seg->v2) {
      curline = seg;
      continue;
    }
    const Angle angle1 = seg->v1 == last ? lastangle : R_PointToAngle(seg->v1->x, seg->v1->y);
    last = seg->v2;
    lastangle = R_PointToAngle(last->x, last->y);
    addLineAt(seg, angle1, lastangle);
  }
}

// Recurses into the side nearer the eye and loops on for the far side, so walls come front to back
// and near ones hide far ones.
void R_RenderBSPNode(int bspnum) {
  if (walkdepth == 0) nodevisits = 0;
  ++walkdepth;
  while (!(bspnum & NF_SUBSECTOR)) {
    // A child index out of range or a loop in the tree ends this branch instead of running on.
    if (bspnum >= numnodes || ++nodevisits > numnodes) {
      --walkdepth;
      return;
    }
    const BspNode* node = &nodes[bspnum];
    const int side = R_PointOnSide(viewx, viewy, node);
    // The far side is walked after the whole near side: ask for it now.
    const int far = node->children[side ^ 1];
    if (far & NF_SUBSECTOR) {
      // A child of -1 stands for subsector 0; masking off the flag alone would leave a huge index.
      const int sub = far == -1 ? 0 : (far & ~static_cast<int>(NF_SUBSECTOR));
      if (sub < numsubsectors) __builtin_prefetch(&subsectors[sub]);
    } else if (far < numnodes) {
      __builtin_prefetch(&nodes[far]);
    }
    R_RenderBSPNode(node->children[side]);
    // A far subsector's record is in by now: ask for its sector and segs,
    // which the box test below gives time to arrive.
    if (far & NF_SUBSECTOR) {
      const int sub = far == -1 ? 0 : (far & ~static_cast<int>(NF_SUBSECTOR));
      if (sub < numsubsectors) {
        const Subsector& s = subsectors[sub];
        __builtin_prefetch(s.sector);
        if (s.firstline >= 0 && s.firstline < numsegs) {
          const int n = std::min(s.numlines, numsegs - s.firstline);
          for (int i = 0; i < n && i < 8; ++i) __builtin_prefetch(&segs[s.firstline + i].sidedef);
        }
      }
    }
    // Only useful after the near side has been walked, since its walls are what fills `solidsegs`.
    if (!R_CheckBBox(node->bbox[side ^ 1])) {
      --walkdepth;
      return;
    }
    bspnum = node->children[side ^ 1];
  }
  R_Subsector(bspnum == -1 ? 0 : (bspnum & ~static_cast<int>(NF_SUBSECTOR)));
  --walkdepth;
}

void Command_Water_f() {
  if (COM_Argc() >= 2) {
    // Whole map units to fixed point, plus one step; text that is not a number counts as 0.
    devwaterheight = static_cast<Fixed>(std::atoi(COM_Argv(1))) * FRACUNIT + 1;
    return;
  }
  CONS_Printf("dev_water [height] : set water level (development test)\n");
  const Player& p = players[consoleplayer[0]];
  // Without an argument the level goes 16 units above the base of the console player's object, if
  // there is one.
  if (p.mo) devwaterheight = p.mo->z + 16 * FRACUNIT + 1;
}
