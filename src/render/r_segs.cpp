// Wall segments, drawsegs and openings.
#include "render/r_segs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/console.h"
#include "platform/i_util.h"
#include "render/r_colormap.h"
#include "render/r_data.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_plane.h"
#include "render/r_splats.h"
#include "core/tables.h"

// Turns column ranges of map segs into drawn walls and keeps a record of each for a later masked
// pass. R_StoreWallRange reads curline, frontsector and backsector, works out scales, textures and
// plane marks into the globals below, and runs R_RenderSegLoop, which draws the solid parts,
// writes plane rows and narrows the open rows of each column. The finished record in drawsegs
// refers to rows in openings by index, and R_RenderMaskedSegRange and R_RenderThickSideRange later
// draw middle textures and 3D-floor sides from it. R_ReclassSegBuffers has to size the column
// arrays before the first wall, and R_ClearDrawSegs starts a new set of records.
DrawSeg* drawsegs;
int maxdrawsegs;
DrawSeg* ds_p;
// The record that holds the 3D-floor planes for the walls being stored. The first wall stored
// while this is null and numffloors is nonzero becomes it; later walls widen its planes and write
// their columns into its frontscale.
DrawSeg* firstseg;
DrawSeg* firstnewseg;

// One shared pool of per-column values: clip rows and texture columns of the drawsegs. It moves
// when reserveOpenings grows it, so keep indices, not pointers, across that call.
int16_t* openings;
int32_t maxopenings;
int32_t lastopening;

// Both bounds are exclusive: the rows still open in column x are ceilingclip[x] + 1 to
// floorclip[x] - 1. Walls only narrow this range, which is what lets nearer walls hide farther
// ones without a depth test.
int16_t* floorclip;
int16_t* ceilingclip;
// The clip rows as they were before the current wall, filled only for lines that carry splats.
int16_t* last_floorclip;
int16_t* last_ceilingclip;
// The scale of the last wall that passed through each column, or 0x7fffffff after a resize.
int32_t* frontscale;

Side* sidedef;
Line* linedef;
int rw_x;
int rw_stopx;
Angle rw_normalangle;
Fixed rw_distance;
Fixed rw_offset;
Fixed rw_offset2;
Angle rw_centerangle;
Fixed rw_scale;
Fixed rw_scalestep;
Fixed rw_midtexturemid;
Fixed rw_toptexturemid;
Fixed rw_bottomtexturemid;
// Used as a truth value: the bitwise OR of the wall's texture numbers and masked flags, so its
// number means nothing beyond zero or nonzero.
int segtextured;
int markfloor;
int markceiling;
int maskedtexture;

namespace {

std::vector<DrawSeg> drawsegstore;
// Each slot is its own heap block, so growing the vectors moves the records but leaves the column
// arrays their raw pointers refer to in place.
std::vector<std::unique_ptr<int32_t[]>> frontscalestore;  // one per drawseg slot
std::vector<int16_t> openingstore;
std::vector<int16_t> floorclipstore, ceilingclipstore, lastfloorstore, lastceilingstore;
std::vector<int32_t> frontscalecolumns;
std::vector<ColumnLight> lightstore;  // dc_lightlist
int bufferwidth;
// Slots of `ffloor` the wall being drawn marks (3D-floor faces behind a
// two-sided wall); every slot from here on is unmarked, so the column loop
// stops at the larger of this and numffloors.
int ffmarked;

// Entry i describes drawsegs[i]. R_StoreWallRange appends while the two are in step, and
// R_DrawSegBriefs rebuilds the whole list when the counts differ.
std::vector<DrawSegBrief> briefstore;

// Either end of a wall may be the nearer one, so the two scales are stored in sorted order: scale1
// of 1.5 and scale2 of 0.5 give 0.5, then 1.5. Call it once silhouette, masked columns and
// 3D-floor counts are final, since the flags are copied, not followed.
DrawSegBrief briefOf(const DrawSeg& ds) {
  return {ds.x1,
          ds.x2,
          std::min(ds.scale1, ds.scale2),
          std::max(ds.scale1, ds.scale2),
          ds.silhouette != 0 || ds.maskedtexturecol != DS_NONE,
          ds.silhouette != 0,
          ds.numthicksides > 0 || ds.maskedtexturecol != DS_NONE || ds.numffloorplanes > 0};
}

int midtexture, toptexture, bottomtexture;
Fixed worldtop, worldbottom, worldhigh, worldlow;
Fixed pixhigh, pixlow, pixhighstep, pixlowstep;
Fixed topfrac, topstep, bottomfrac, bottomstep;

// Screen rows of walls carry 12 fraction bits, not 16. World heights are divided by 16 before they
// are multiplied by the 16.16 scale, which leaves four more integer bits for walls that reach far
// off screen. Row 100 is 100 << 12 = 409600.
constexpr int HEIGHTBITS = 12;
constexpr int HEIGHTUNIT = 1 << HEIGHTBITS;

// The texture to draw for a side's texture number, after animation; 0 for
// none or a number outside the texture table.
int drawnTexture(int tex) {
  if (tex <= 0 || tex >= numtextures) return 0;
  // Animation can replace the number, so the result is range-checked again before anyone indexes a
  // table with it.
  int t = texturetranslation ? texturetranslation[tex] : tex;
  return t > 0 && t < numtextures ? t : 0;
}

// Callers pass the side's own texture number, before animation, so pegging does not shift as
// frames change. A missing texture counts as height 0.
Fixed heightOf(int tex) {
  if (tex <= 0 || tex >= numtextures || !textureheight) return 0;
  return textureheight[tex];
}

// Grows the drawseg array by 128 records, keeping every record and
// rebasing the pointers into it.
void growDrawSegs() {
  // The offsets have to be taken before the resize, which may move the array and leave the old
  // pointers dangling; -1 stands for a null pointer.
  const ptrdiff_t used = ds_p - drawsegs;
  const ptrdiff_t first = firstseg ? firstseg - drawsegs : -1;
  const ptrdiff_t firstnew = firstnewseg ? firstnewseg - drawsegs : -1;
  const size_t newsize = drawsegstore.size() + 128;
  drawsegstore.resize(newsize);
  // New slots need a column array as wide as the current view buffers; one entry is allotted when
  // no width has been set yet.
  while (frontscalestore.size() < newsize)
    frontscalestore.emplace_back(new int32_t[static_cast<size_t>(bufferwidth > 0 ? bufferwidth : 1)]());
  drawsegs = drawsegstore.data();
  maxdrawsegs = static_cast<int>(newsize);
  for (size_t i = 0; i < newsize; ++i) drawsegs[i].frontscale = frontscalestore[i].get();
  ds_p = drawsegs + used;
  firstseg = first >= 0 ? drawsegs + first : nullptr;
  firstnewseg = firstnew >= 0 ? drawsegs + firstnew : nullptr;
}

// Makes room for `needed` more opening entries. Drawsegs keep indices, so
// nothing else changes when the array moves.
void reserveOpenings(int32_t needed) {
  // The sum is made in 64 bits so that it cannot wrap. The size doubles until it fits: with 16000
  // entries used of 16384, a request for 1280 needs 17280, so the array grows to 32768.
  if (static_cast<int64_t>(lastopening) + needed <= maxopenings) return;
  int64_t size = maxopenings > 0 ? maxopenings : 16384;
  while (size < static_cast<int64_t>(lastopening) + needed) size *= 2;
  openingstore.resize(static_cast<size_t>(size));
  openings = openingstore.data();
  maxopenings = static_cast<int32_t>(size);
}

// Hands out the next `count` entries by index without a bounds check; the caller must have
// reserved them through reserveOpenings first.
int32_t takeOpenings(int count) {
  const int32_t at = lastopening;
  lastopening += count;
  return at;
}

// Moves a light table to the same offset inside another colormap: a table 512 bytes into colormaps
// becomes extra->colormap + 512. The table must therefore point into colormaps. A fixed colormap
// overrides coloured light, so the table is then returned as it came.
uint8_t* intoExtraColormap(uint8_t* table, const ExtraColormap* extra) {
  if (!extra || !extra->colormap || fixedcolormap || !colormaps) return table;
  return extra->colormap + (table - colormaps);
}

// Clamps a light level index to the table range.
int clampLight(int n) { return n < 0 ? 0 : (n >= LIGHTLEVELS ? LIGHTLEVELS - 1 : n); }

// Relies on prepare() having set dc_x, dc_iscale and dc_colormap for this column. One-sided walls
// do not test yl against yh first, so colfunc also receives empty ranges.
void drawColumn(int tex, Fixed texturemid, int texturecolumn, int yl, int yh) {
  dc_yl = yl;
  dc_yh = yh;
  dc_texturemid = texturemid;
  dc_source = R_GetColumn(tex, texturecolumn);
  dc_texheight = textureheight ? textureheight[tex] >> FRACBITS : 0;
  if (dc_source && colfunc) colfunc();
}

// 3D floors whose sides show along a two-sided wall (drawn in the masked
// pass), at most MAXFFLOORS.
constexpr int32_t FF_CUTSOLIDS = 0x40;
constexpr int32_t FF_CUTEXTRA = 0x80;
constexpr int32_t FF_EXTRA = 0x400;
constexpr int32_t FF_EXTRAKIND = 0x1800;
constexpr int32_t FF_RENDERSIDES = 0x4;
constexpr int32_t FF_ALLSIDES = 0x4000;    // front floors show their sides too
constexpr int32_t FF_INVERTSIDES = 0x8000;  // back floors hide theirs

// Testing the height pointers here is what allows the callers to dereference them once this
// returns true.
bool hasSides(const FakeFloor* f) {
  return (f->flags & FF_EXISTS) && (f->flags & FF_RENDERSIDES) && f->topheight && f->bottomheight;
}

// b hides the side of a where it encloses a.
bool cuts(const FakeFloor* b, const FakeFloor* a) {
  // For a plain floor b's solid-cutting flag is enough. Where a has FF_EXTRA, b must cut such
  // floors and, if it has FF_EXTRA itself, be of the same kind: kind 0x800 does not cut kind
  // 0x1000.
  if (!(a->flags & FF_EXTRA)) return b->flags & FF_CUTSOLIDS;
  return (b->flags & FF_CUTEXTRA) &&
         (!(b->flags & FF_EXTRA) || (a->flags & FF_EXTRAKIND) == (b->flags & FF_EXTRAKIND));
}

// Equal faces count as enclosing, so two floors of the same extent can hide each other.
bool encloses(const FakeFloor* b, const FakeFloor* a) {
  return *b->topheight >= *a->topheight && *b->bottomheight <= *a->bottomheight;
}

// Picks the 3D floors whose sides the masked pass will draw on this wall. Back-sector floors show
// unless FF_INVERTSIDES is set, front-sector floors only with FF_ALLSIDES, and where both sectors
// have floors a side is dropped when a floor across the line encloses and cuts it. The last branch
// assumes the back sector has a list; the caller checks that at least one sector does.
void collectThickSides(DrawSeg* ds) {
  ds->numthicksides = 0;
  auto add = [ds](FakeFloor* f) {
    // Floors beyond MAXFFLOORS are dropped, since thicksides has a fixed size.
    if (ds->numthicksides < MAXFFLOORS) ds->thicksides[ds->numthicksides++] = f;
  };
  // A side has to overlap the gap common to both sectors. With ceilings at 128 and 96 and floors
  // at 0 and 16 the gap is 16 to 96, so a 3D floor from 100 to 110 is skipped.
  const Fixed lowestceiling = std::min(frontsector->ceilingheight, backsector->ceilingheight);
  const Fixed highestfloor = std::max(frontsector->floorheight, backsector->floorheight);
  auto qualifies = [&](const FakeFloor* f) {
    return hasSides(f) && *f->bottomheight < lowestceiling && *f->topheight > highestfloor;
  };
  if (frontsector->ffloors && backsector->ffloors) {
    for (FakeFloor* b = backsector->ffloors; b; b = b->next) {
      if (!qualifies(b) || (b->flags & FF_INVERTSIDES)) continue;
      bool hidden = false;
      for (FakeFloor* f = frontsector->ffloors; f && !hidden; f = f->next)
        hidden = qualifies(f) && encloses(f, b) && cuts(f, b);
      if (!hidden) add(b);
    }
    for (FakeFloor* f = frontsector->ffloors; f; f = f->next) {
      if (!qualifies(f) || !(f->flags & FF_ALLSIDES)) continue;
      bool hidden = false;
      for (FakeFloor* b = backsector->ffloors; b && !hidden; b = b->next)
        hidden = qualifies(b) && encloses(b, f) && cuts(b, f);
      if (!hidden) add(f);
    }
  } else if (frontsector->ffloors) {
    for (FakeFloor* f = frontsector->ffloors; f; f = f->next) {
      if (!hasSides(f) || !(f->flags & FF_ALLSIDES)) continue;
      if (*f->topheight > frontsector->floorheight && *f->bottomheight < frontsector->ceilingheight &&
          *f->topheight > backsector->floorheight && *f->bottomheight < backsector->ceilingheight)
        add(f);
    }
  } else {
    for (FakeFloor* b = backsector->ffloors; b; b = b->next) {
      if (!hasSides(b) || (b->flags & FF_INVERTSIDES)) continue;
      if (*b->topheight > frontsector->floorheight && *b->bottomheight < frontsector->ceilingheight) add(b);
    }
  }
}

// The light bands of the front sector's 3D floors that cross this wall, in
// 20.12 screen rows at rw_x with their steps per column.
void setupLightBands() {
  // Zero bands is the signal to the column loop to use walllights, so this is reset before any
  // early return.
  dc_numlights = 0;
  const int n = frontsector->numlights;
  if (n <= 0 || !frontsector->lightlist) return;
  if (lightstore.size() < static_cast<size_t>(n)) lightstore.resize(static_cast<size_t>(n));
  dc_lightlist = lightstore.data();
  dc_maxlights = static_cast<int>(lightstore.size());
  const LightListEntry* list = frontsector->lightlist;
  const Fixed top = centeryfrac / 16;
  for (int i = 0; i < n; ++i) {
    const LightListEntry& light = list[i];
    // The first entry is kept whatever its height, since it lights the wall from the top. Of later
    // entries above the ceiling only the lowest matters: with a ceiling at 128 and entries at 200,
    // 180, 160 and 64, 180 is dropped because 160 is also above, while 160 stays. This depends on
    // a list ordered from top to bottom.
    if (i > 0) {
      if (light.height < frontsector->floorheight) continue;
      if (light.height > frontsector->ceilingheight && i + 1 < n && list[i + 1].height > frontsector->ceilingheight)
        continue;
    }
    ColumnLight& band = dc_lightlist[dc_numlights++];
    band = ColumnLight{};
    // Dividing by 16 turns the 16.16 height into 20.12. An edge 64 units above the eye at scale
    // 1.0 lands 64 rows above the centre row.
    const Fixed rel = (light.height - viewz) / 16;
    band.height = top - FixedMul(rel, rw_scale);
    band.heightstep = -FixedMul(rw_scalestep, rel);
    band.flags = light.flags;
    const FakeFloor* caster = light.caster;
    if (caster && (caster->flags & FF_SOLID) && caster->bottomheight) {
      const Fixed brel = (*caster->bottomheight - viewz) / 16;
      band.botheight = top - FixedMul(brel, rw_scale);
      band.botheightstep = -FixedMul(rw_scalestep, brel);
    }
    band.lightlevel = light.lightlevel ? *light.lightlevel : 0;
    band.extra_colormap = light.extra_colormap;
    // Fog adds no extra light; neither does a fog floor's band except where
    // the band is that floor's bottom.
    const bool fogmap = band.extra_colormap && band.extra_colormap->fog;
    const bool fogfloor = caster && (caster->flags & FF_FOG) && caster->bottomheight &&
                          light.height != *caster->bottomheight;
    int lightnum = (band.lightlevel >> LIGHTSEGSHIFT) + (fogmap || fogfloor ? 0 : extralight);
    // Walls along the x axis are one level darker and those along the y axis one level lighter, so
    // corners stay visible in even light. Bands with their own colormap skip this.
    if (!band.extra_colormap) {
      if (curline->v1->y == curline->v2->y)
        --lightnum;
      else if (curline->v1->x == curline->v2->x)
        ++lightnum;
    }
    band.lightnum = clampLight(lightnum);
  }
  // The banded drawer stays in place for this wall alone; R_StoreWallRange puts basecolfunc back
  // after the column loop.
  if (dc_numlights) colfunc = R_DrawColumnShadowed_8;
}

// Rows of the subsector's 3D-floor faces along this wall, and the faces of
// the 3D floors behind a two-sided wall, which clip the planes beyond it.
void setupFFloorRows() {
  const Fixed top = centeryfrac / 16;
  for (int i = 0; i < numffloors; ++i) {
    FFloorPlane& slot = ffloor[i];
    // f_pos comes in as height - viewz from R_StoreWallRange and is shifted in place, so this must
    // run once per wall. A second run would shrink it by another 16.
    slot.f_pos >>= 4;
    slot.f_step = -FixedMul(rw_scalestep, slot.f_pos);
    slot.f_frac = top - FixedMul(slot.f_pos, rw_scale);
  }
  if (!backsector) return;
  const Sector* owner = backsector->ffloors ? backsector : frontsector;
  int n = 0;
  // Takes the next slot and keeps ffmarked in step, so that the column loop visits it and the next
  // wall knows which marks to clear. The caller must check n against MAXFFLOORS before each call.
  auto mark = [&](Fixed height) {
    FFloorPlane& slot = ffloor[n++];
    slot.marked = 1;
    ffmarked = n;
    slot.b_pos = (height - viewz) / 16;
    slot.b_step = -FixedMul(rw_scalestep, slot.b_pos);
    slot.b_frac = top - FixedMul(slot.b_pos, rw_scale);
  };
  for (const FakeFloor* rover = owner->ffloors; rover && n < MAXFFLOORS; rover = rover->next) {
    if (!(rover->flags & FF_EXISTS) || !(rover->flags & FF_RENDERPLANES)) continue;
    if (!rover->topheight || !rover->bottomheight) continue;
    const bool inverted = rover->flags & FF_INVERTPLANES;
    const bool both = rover->flags & FF_BOTHPLANES;
    const Fixed bottom = *rover->bottomheight;
    const Fixed topface = *rover->topheight;
    // A bottom face is normally seen from below and a top face from above; inverted floors drop
    // that view, and FF_BOTHPLANES adds the opposite one. With the eye at 41 and a plain floor
    // from 64 to 80, only the bottom at 64 is marked.
    if (bottom <= owner->ceilingheight && bottom >= owner->floorheight &&
        ((viewz < bottom && !inverted) || (viewz > bottom && both)))
      mark(bottom);
    // One 3D floor can take two slots, so the limit is tested again between its faces.
    if (n >= MAXFFLOORS) break;
    if (topface <= owner->ceilingheight && topface >= owner->floorheight &&
        ((viewz > topface && !inverted) || (viewz < topface && both)))
      mark(topface);
  }
}

}  // namespace

// Index 0 of the result is column ds->x1, not screen column 0; the two constant arrays are offset
// by x1 merely to match. DS_NONE gives null, which callers read as no clipping on that side. A
// pointer into openings holds until the pool grows.
const int16_t* R_DrawSegColumns(const DrawSeg* ds, int32_t ref) {
  if (ref == DS_SCREENHEIGHT) return screenheightarray + ds->x1;
  if (ref == DS_NEGONE) return negonearray + ds->x1;
  if (ref < 0) return nullptr;
  return openings + ref;
}

// x must lie within ds->x1 to ds->x2 and ref must not be DS_NONE, as the row is read without a
// test.
int16_t R_DrawSegEntry(const DrawSeg* ds, int32_t ref, int x) { return R_DrawSegColumns(ds, ref)[x - ds->x1]; }

// Replaces every column array, including those of existing drawseg slots, so whatever they held is
// lost. Call it between views, not while records are still to be drawn.
void R_ReclassSegBuffers(int width) {
  bufferwidth = width;
  const size_t w = static_cast<size_t>(width > 0 ? width : 1);
  floorclipstore.assign(w, 0);
  ceilingclipstore.assign(w, 0);
  lastfloorstore.assign(w, 0);
  lastceilingstore.assign(w, 0);
  frontscalecolumns.assign(w, 0x7fffffff);
  floorclip = floorclipstore.data();
  ceilingclip = ceilingclipstore.data();
  last_floorclip = lastfloorstore.data();
  last_ceilingclip = lastceilingstore.data();
  frontscale = frontscalecolumns.data();
  for (size_t i = 0; i < frontscalestore.size(); ++i) {
    frontscalestore[i].reset(new int32_t[w]());
    drawsegstore[i].frontscale = frontscalestore[i].get();
  }
}

// Walks rw_x to rw_stopx with the values R_StoreWallRange set up. Order matters within each
// column: plane rows are written against the clip rows left by nearer walls, then the wall pieces
// are drawn, and only then are the clips narrowed for what lies behind.
void R_RenderSegLoop() {
  const bool onesided = backsector == nullptr;
  const ExtraColormap* extra = frontsector->extra_colormap;
  int texturecolumn = 0;
  // When a wall has both a middle texture and 3D-floor sides, the two references name the same
  // entries, so one write serves both.
  const int32_t maskedref = ds_p->maskedtexturecol >= 0 ? ds_p->maskedtexturecol : ds_p->thicksidecol;
  int16_t* maskedcol = maskedtexture && maskedref >= 0 ? openings + maskedref : nullptr;
  const int ffslots = std::max(numffloors, ffmarked);
  const int lastx = rw_stopx - 1;

  // The texture column, light and scale of a column are worked out only
  // for a column that draws or keeps its texture column: far walls of a
  // large view mostly fall in columns closed already. The last column
  // always has them, so that what the loop leaves behind is the same.
  int preparedx = -1;
  const auto prepare = [&](int x) {
    preparedx = x;
    // The column's angle relative to the wall, reduced to an index into the half circle of
    // finetangent. The tangent times the wall's distance is how far along the wall the column
    // hits, measured from rw_offset.
    const unsigned angle = ((rw_centerangle + xtoviewangle[x]) >> 19) & (FINEANGLES_HALF - 1);
    texturecolumn = (rw_offset - FixedMul(finetangent[angle], rw_distance)) >> FRACBITS;
    int index = rw_scale >> LIGHTSCALESHIFT;
    if (index >= MAXLIGHTSCALE) index = MAXLIGHTSCALE - 1;
    if (index < 0) index = 0;
    dc_colormap = walllights ? intoExtraColormap(walllights[index], extra) : nullptr;
    dc_x = x;
    // Reciprocal of the scale, used as the texture step per screen row: scale 2.0 (0x20000) gives
    // 0x7fff, just under half a texel. The unsigned division makes use of all 32 bits, and a scale
    // of zero or less is replaced by 1 to avoid dividing by zero.
    dc_iscale = static_cast<Fixed>(0xffffffffu / static_cast<uint32_t>(rw_scale > 0 ? rw_scale : 1));
  };

  for (; rw_x < rw_stopx; ++rw_x) {
    const int x = rw_x;
    // Rounded up, so the wall starts at the first row whose top lies inside it: 10.25 gives row
    // 11, exactly 10.0 gives row 10. The bottom edge is rounded down for the same reason.
    int yl = (topfrac + HEIGHTUNIT - 1) >> HEIGHTBITS;
    if (yl < ceilingclip[x] + 1) yl = ceilingclip[x] + 1;

    if (markceiling) {
      const int top = ceilingclip[x] + 1;
      int bottom = yl - 1;
      if (bottom >= floorclip[x]) bottom = floorclip[x] - 1;
      // An empty range is not written, which leaves whatever the plane already has for this
      // column, normally its unused mark.
      if (top <= bottom) {
        ceilingplane->top[x] = static_cast<uint16_t>(top);
        ceilingplane->bottom[x] = static_cast<uint16_t>(bottom);
      }
    }

    int yh = bottomfrac >> HEIGHTBITS;
    if (yh >= floorclip[x]) yh = floorclip[x] - 1;

    if (markfloor) {
      int top = yh + 1;
      const int bottom = floorclip[x] - 1;
      if (top <= ceilingclip[x]) top = ceilingclip[x] + 1;
      if (top <= bottom) {
        floorplane->top[x] = static_cast<uint16_t>(top);
        floorplane->bottom[x] = static_cast<uint16_t>(bottom);
      }
    }

    if (segtextured && (x == lastx || onesided)) prepare(x);

    if (numffloors && firstseg) {
      // Copied before the line further down overwrites it, so firstseg receives the scale of the
      // wall that came through this column earlier, not of this one.
      firstseg->frontscale[x] = frontscale[x];
      for (int i = 0; i < numffloors; ++i) {
        FFloorPlane& slot = ffloor[i];
        int top, bottom;
        // A face below the eye fills from the row under its edge on this wall down to the clip of
        // that slot; one above the eye fills from its clip down to its edge. A face exactly at eye
        // height is seen edge-on and has no rows.
        if (slot.height < viewz) {
          top = (slot.f_frac >> HEIGHTBITS) + 1;
          bottom = slot.f_clip[x];
        } else if (slot.height > viewz) {
          top = slot.c_clip[x] + 1;
          bottom = slot.f_frac >> HEIGHTBITS;
        } else {
          continue;
        }
        if (top < ceilingclip[x] + 1) top = ceilingclip[x] + 1;
        if (bottom > floorclip[x] - 1) bottom = floorclip[x] - 1;
        if (top <= bottom) {
          slot.plane->top[x] = static_cast<uint16_t>(top);
          slot.plane->bottom[x] = static_cast<uint16_t>(bottom);
        }
      }
    }

    // The tables depend on the scale, so they are chosen anew for each column and must be ready
    // before any part of it is drawn.
    if (segtextured && dc_numlights) {
      int index = rw_scale >> LIGHTSCALESHIFT;
      if (index >= MAXLIGHTSCALE) index = MAXLIGHTSCALE - 1;
      if (index < 0) index = 0;
      for (int i = 0; i < dc_numlights; ++i) {
        ColumnLight& band = dc_lightlist[i];
        band.rcolormap = fixedcolormap ? fixedcolormap
                                       : intoExtraColormap(scalelight[band.lightnum][index], band.extra_colormap);
      }
    }

    frontscale[x] = rw_scale;

    if (onesided) {
      if (midtexture) drawColumn(midtexture, rw_midtexturemid, texturecolumn, yl, yh);
      // Closes the column for good. With a view height of 200 the next wall here gets yl of at
      // least 201 and yh of at most -2, so it can neither draw nor mark a plane.
      ceilingclip[x] = static_cast<int16_t>(viewheight);
      floorclip[x] = -1;
    } else {
      // The edge is stepped even when the piece is hidden, or later columns would use a stale row.
      // Where nothing of the upper part shows, the clip still moves to just above the wall's top,
      // because the ceiling has used those rows.
      if (toptexture) {
        int mid = pixhigh >> HEIGHTBITS;
        pixhigh += pixhighstep;
        if (mid >= floorclip[x]) mid = floorclip[x] - 1;
        if (mid >= yl) {
          if (preparedx != x) prepare(x);
          drawColumn(toptexture, rw_toptexturemid, texturecolumn, yl, mid);
          ceilingclip[x] = static_cast<int16_t>(mid);
        } else {
          ceilingclip[x] = static_cast<int16_t>(yl - 1);
        }
      } else if (markceiling) {
        ceilingclip[x] = static_cast<int16_t>(yl - 1);
      }

      // Runs after the upper part and clips against the updated ceilingclip, so the two pieces
      // cannot overlap in a column where the opening has closed.
      if (bottomtexture) {
        int mid = (pixlow + HEIGHTUNIT - 1) >> HEIGHTBITS;
        pixlow += pixlowstep;
        if (mid <= ceilingclip[x]) mid = ceilingclip[x] + 1;
        if (mid <= yh) {
          if (preparedx != x) prepare(x);
          drawColumn(bottomtexture, rw_bottomtexturemid, texturecolumn, mid, yh);
          floorclip[x] = static_cast<int16_t>(mid);
        } else {
          floorclip[x] = static_cast<int16_t>(yh + 1);
        }
      } else if (markfloor) {
        floorclip[x] = static_cast<int16_t>(yh + 1);
      }

      if (maskedcol) {
        if (preparedx != x) prepare(x);
        maskedcol[x - ds_p->x1] = static_cast<int16_t>(texturecolumn);
      }
    }

    // The stored row bounds the 3D-floor planes beyond this wall, so it is written after this
    // wall's own planes were clipped with the old values. Unmarked slots keep their clips and only
    // step their edge.
    for (int i = 0; i < ffslots; ++i) {
      FFloorPlane& slot = ffloor[i];
      if (slot.marked) {
        slot.f_clip[x] = slot.c_clip[x] = static_cast<int16_t>(slot.b_frac >> HEIGHTBITS);
        slot.b_frac += slot.b_step;
      }
      slot.f_frac += slot.f_step;
    }

    for (int i = 0; i < dc_numlights; ++i) {
      ColumnLight& band = dc_lightlist[i];
      band.height += band.heightstep;
      if (band.flags & FF_SOLID) band.botheight += band.botheightstep;
    }

    rw_scale += rw_scalestep;
    topfrac += topstep;
    bottomfrac += bottomstep;
  }
}

// Sets up, draws and records one wall over columns start to stop, both included. An invalid range
// or missing side returns without leaving a record, because ds_p is advanced only at the very end.
// The steps build on each other: texture heights use full world units, the row steps need them
// divided by 16, and the planes must be ready before the column loop writes to them.
void R_StoreWallRange(int start, int stop) {
  if (start > stop || start < 0 || stop >= viewwidth || !curline || !frontsector) return;
  // Growth moves the array, so it has to come before a pointer to the current record is taken.
  if (ds_p == drawsegs + maxdrawsegs) growDrawSegs();

  sidedef = curline->sidedef;
  linedef = curline->linedef;
  if (!sidedef || !linedef) return;
  // Seen: the overhead map shows it. Written only once, so that a view of
  // thousands of lines leaves them clean in the cache.
  if (!(linedef->flags & ML_MAPPED)) linedef->flags |= ML_MAPPED;

  rw_normalangle = curline->angle + ANG90;
  Angle offsetangle = rw_normalangle - rw_angle1;
  if (static_cast<int32_t>(offsetangle) < 0) offsetangle = 0u - offsetangle;
  if (offsetangle > ANG90) offsetangle = ANG90;
  const Angle distangle = ANG90 - offsetangle;
  const Fixed hyp = R_PointToDist(curline->v1->x, curline->v1->y);
  rw_distance = FixedMul(hyp, finesine[distangle >> 19]);

  DrawSeg* ds = ds_p;
  ds->x1 = rw_x = start;
  ds->x2 = stop;
  ds->curline = curline;
  rw_stopx = stop + 1;

  const int count = stop - start + 1;
  // Reserved up front because R_RenderSegLoop holds a raw pointer into openings. At most three
  // ranges of `count` entries are taken below: one for texture columns and two for clip rows.
  reserveOpenings(4 * count);

  rw_scale = ds->scale1 = R_ScaleFromGlobalAngle(viewangle + xtoviewangle[start]);
  if (stop > start) {
    ds->scale2 = R_ScaleFromGlobalAngle(viewangle + xtoviewangle[stop]);
    // Scale changes evenly across screen columns, so the ends suffice. From 1.0 to 1.5 over
    // columns 0 to 8 the step is 0x8000 / 8 = 0x1000. A single column would divide by zero and
    // gets step 0.
    ds->scalestep = rw_scalestep = (ds->scale2 - rw_scale) / (stop - start);
  } else {
    ds->scale2 = ds->scale1;
    ds->scalestep = rw_scalestep = 0;
  }

  worldtop = frontsector->ceilingheight - viewz;
  worldbottom = frontsector->floorheight - viewz;

  midtexture = toptexture = bottomtexture = maskedtexture = 0;
  ds->maskedtexturecol = DS_NONE;
  ds->thicksidecol = DS_NONE;
  ds->numthicksides = 0;
  ds->numffloorplanes = 0;
  // Only the first numffloorplanes / numthicksides entries are ever read.
  for (int i = 0; i < ffmarked; ++i) ffloor[i].marked = 0;
  ffmarked = 0;
  for (int i = 0; i < numffloors; ++i) ffloor[i].f_pos = ffloor[i].height - viewz;

  if (!backsector) {
    midtexture = drawnTexture(sidedef->midtexture);
    markfloor = markceiling = 1;
    // Pegged to the bottom, the texture's lower edge sits on the floor: floor 0 with a 128-unit
    // texture puts its top at 128, whatever the ceiling height. Otherwise it hangs from the
    // ceiling.
    if (linedef->flags & ML_DONTPEGBOTTOM)
      rw_midtexturemid = frontsector->floorheight + heightOf(sidedef->midtexture) - viewz;
    else
      rw_midtexturemid = worldtop;
    rw_midtexturemid += sidedef->rowoffset;
    // A solid wall hides everything behind it. The constant clip arrays stand in for saved rows,
    // so no openings are spent, and the extreme heights make the silhouette apply at any height.
    ds->silhouette = SIL_BOTH;
    ds->sprtopclip = DS_SCREENHEIGHT;
    ds->sprbottomclip = DS_NEGONE;
    ds->bsilheight = MAXINT;
    ds->tsilheight = MININT;
  } else {
    ds->sprtopclip = ds->sprbottomclip = DS_NONE;
    ds->silhouette = 0;
    // A step down behind the line hides what is lower than the front floor. A back floor above the
    // eye hides its whole surface, hence MAXINT. The ceiling tests mirror this.
    if (frontsector->floorheight > backsector->floorheight) {
      ds->silhouette = SIL_BOTTOM;
      ds->bsilheight = frontsector->floorheight;
    } else if (backsector->floorheight > viewz) {
      ds->silhouette = SIL_BOTTOM;
      ds->bsilheight = MAXINT;
    }
    if (frontsector->ceilingheight < backsector->ceilingheight) {
      ds->silhouette |= SIL_TOP;
      ds->tsilheight = frontsector->ceilingheight;
    } else if (backsector->ceilingheight < viewz) {
      ds->silhouette |= SIL_TOP;
      ds->tsilheight = MININT;
    }
    // The opening has no height, as with a shut door, so the record gets the same constant clips
    // as a solid wall.
    if (backsector->ceilingheight <= frontsector->floorheight) {
      ds->sprbottomclip = DS_NEGONE;
      ds->bsilheight = MAXINT;
      ds->silhouette |= SIL_BOTTOM;
    }
    if (backsector->floorheight >= frontsector->ceilingheight) {
      ds->sprtopclip = DS_SCREENHEIGHT;
      ds->tsilheight = MININT;
      ds->silhouette |= SIL_TOP;
    }
    if (doorclosed) {
      ds->sprbottomclip = DS_NEGONE;
      ds->bsilheight = MAXINT;
      ds->sprtopclip = DS_SCREENHEIGHT;
      ds->tsilheight = MININT;
      ds->silhouette = SIL_BOTH;
    }

    worldhigh = backsector->ceilingheight - viewz;
    worldlow = backsector->floorheight - viewz;
    // Between two sky ceilings the top of the wall is lowered to the back ceiling, which leaves no
    // upper part to draw and lets the sky run on unbroken.
    if (frontsector->ceilingpic == skyflatnum && backsector->ceilingpic == skyflatnum) worldtop = worldhigh;

    // 3D-floor lists that differ force the marks even between equal planes.
    const bool ffloorsdiffer =
        (frontsector->ffloors || backsector->ffloors) && frontsector->tag != backsector->tag;
    // Equal planes on both sides need no mark here; their rows stay open and are filled from a
    // wall farther back. Any property that would make the two look different has to be in this
    // test, or one sector's floor would spread into the other.
    if (worldlow != worldbottom || backsector->floorpic != frontsector->floorpic ||
        backsector->lightlevel != frontsector->lightlevel || backsector->floor_xoffs != frontsector->floor_xoffs ||
        backsector->floor_yoffs != frontsector->floor_yoffs ||
        backsector->floorlightsec != frontsector->floorlightsec ||
        backsector->extra_colormap != frontsector->extra_colormap || frontsector->heightsec != -1)
      markfloor = 1;
    else
      markfloor = ffloorsdiffer;

    if (worldhigh != worldtop || backsector->ceilingpic != frontsector->ceilingpic ||
        backsector->lightlevel != frontsector->lightlevel ||
        backsector->ceiling_xoffs != frontsector->ceiling_xoffs ||
        backsector->ceiling_yoffs != frontsector->ceiling_yoffs ||
        backsector->ceilinglightsec != frontsector->ceilinglightsec ||
        backsector->extra_colormap != frontsector->extra_colormap ||
        (frontsector->heightsec != -1 && frontsector->ceilingpic != skyflatnum))
      markceiling = 1;
    else
      markceiling = ffloorsdiffer;

    if (backsector->ceilingheight <= frontsector->floorheight ||
        backsector->floorheight >= frontsector->ceilingheight)
      markceiling = markfloor = 1;

    // Unless pegged to the top, the texture's lower edge rests on the back ceiling, so on a moving
    // door it travels with the door.
    if (worldhigh < worldtop) {
      toptexture = drawnTexture(sidedef->toptexture);
      if (linedef->flags & ML_DONTPEGTOP)
        rw_toptexturemid = worldtop;
      else
        rw_toptexturemid = backsector->ceilingheight + heightOf(sidedef->toptexture) - viewz;
    }
    if (worldlow > worldbottom) {
      bottomtexture = drawnTexture(sidedef->bottomtexture);
      rw_bottomtexturemid = (linedef->flags & ML_DONTPEGBOTTOM) ? worldtop : worldlow;
    }
    rw_toptexturemid += sidedef->rowoffset;
    rw_bottomtexturemid += sidedef->rowoffset;

    if (frontsector->tag != backsector->tag && (frontsector->ffloors || backsector->ffloors)) {
      ds->thicksidecol = takeOpenings(count);
      maskedtexture = 1;
      collectThickSides(ds);
    }
    if (sidedef->midtexture) {
      // The texture column is the same for the middle texture and the 3D-floor sides, so an
      // existing range is shared, not taken twice.
      ds->maskedtexturecol = ds->thicksidecol != DS_NONE ? ds->thicksidecol : takeOpenings(count);
      maskedtexture = 1;
    }
  }

  segtextured = midtexture | toptexture | bottomtexture | maskedtexture | ds->numthicksides;
  if (segtextured) {
    offsetangle = rw_normalangle - rw_angle1;
    const bool leftof = offsetangle < ANG180;
    if (static_cast<int32_t>(offsetangle) < 0) offsetangle = 0u - offsetangle;
    if (offsetangle > ANG90) offsetangle = ANG90;
    // The sine of the same angle gives the distance along the wall to the first vertex: 100 units
    // away at 30 degrees gives 50. The sign tells on which side of the perpendicular the vertex
    // lies.
    rw_offset = FixedMul(hyp, finesine[offsetangle >> 19]);
    if (leftof) rw_offset = -rw_offset;
    rw_offset += curline->offset;
    rw_offset2 = rw_offset;
    rw_offset += sidedef->textureoffset;
    rw_centerangle = ANG90 + viewangle - rw_normalangle;
    if (!fixedcolormap) {
      int lightnum = (frontsector->lightlevel >> LIGHTSEGSHIFT) + extralight;
      if (curline->v1->y == curline->v2->y)
        --lightnum;
      else if (curline->v1->x == curline->v2->x)
        ++lightnum;
      walllights = scalelight[clampLight(lightnum)];
    }
  }

  // Planes facing away from the eye cannot be seen and need no rows. Sky is the exception, and
  // sectors with a heightsec are left alone because their drawn heights may differ.
  if (frontsector->heightsec == -1) {
    if (frontsector->floorheight >= viewz) markfloor = 0;
    if (frontsector->ceilingheight <= viewz && frontsector->ceilingpic != skyflatnum) markceiling = 0;
  }

  worldtop >>= 4;
  worldbottom >>= 4;
  topstep = -FixedMul(rw_scalestep, worldtop);
  // With the centre at row 100, a ceiling 64 units above the eye at scale 0.5 comes to 100 - 32 =
  // row 68, held as 68 << 12.
  topfrac = (centeryfrac / 16) - FixedMul(worldtop, rw_scale);
  bottomstep = -FixedMul(rw_scalestep, worldbottom);
  bottomfrac = (centeryfrac / 16) - FixedMul(worldbottom, rw_scale);

  setupLightBands();
  setupFFloorRows();

  if (backsector) {
    worldhigh >>= 4;
    worldlow >>= 4;
    if (worldhigh < worldtop) {
      pixhigh = (centeryfrac / 16) - FixedMul(worldhigh, rw_scale);
      pixhighstep = -FixedMul(rw_scalestep, worldhigh);
    }
    if (worldlow > worldbottom) {
      pixlow = (centeryfrac / 16) - FixedMul(worldlow, rw_scale);
      pixlowstep = -FixedMul(rw_scalestep, worldlow);
    }
  }

  // R_CheckPlane is given the column range first, and its result replaces the global, since the
  // loop writes through that pointer. Without a plane the mark is dropped, which is why the loop
  // does not test for null.
  if (markceiling) {
    if (ceilingplane)
      ceilingplane = R_CheckPlane(ceilingplane, rw_x, rw_stopx - 1);
    else
      markceiling = 0;
  }
  if (markfloor) {
    if (floorplane)
      floorplane = R_CheckPlane(floorplane, rw_x, rw_stopx - 1);
    else
      markfloor = 0;
  }
  // The first wall claims its planes with R_CheckPlane and records them; later walls of the same
  // group only widen those, so all their columns end up in one plane per face.
  if (numffloors) {
    if (!firstseg) {
      ds->numffloorplanes = numffloors;
      for (int i = 0; i < numffloors; ++i)
        ds->ffloorplanes[i] = ffloor[i].plane = R_CheckPlane(ffloor[i].plane, rw_x, rw_stopx - 1);
      firstseg = ds;
    } else {
      for (int i = 0; i < numffloors; ++i) R_ExpandPlane(ffloor[i].plane, rw_x, rw_stopx - 1);
    }
  }

  // The loop narrows the clip rows, so the rows from before it are kept for the splats drawn on
  // top of the finished wall.
  if (linedef->splats) {
    std::memcpy(last_ceilingclip + start, ceilingclip + start, sizeof(int16_t) * static_cast<size_t>(count));
    std::memcpy(last_floorclip + start, floorclip + start, sizeof(int16_t) * static_cast<size_t>(count));
    R_RenderSegLoop();
    R_DrawWallSplats();
  } else {
    R_RenderSegLoop();
  }
  colfunc = basecolfunc;
  dc_numlights = 0;

  // Saved after the loop, so the rows include what this wall itself covered. A constant reference
  // set earlier is kept and costs no entries.
  if (((ds->silhouette & SIL_TOP) || maskedtexture) && ds->sprtopclip == DS_NONE) {
    ds->sprtopclip = takeOpenings(count);
    std::memcpy(openings + ds->sprtopclip, ceilingclip + start, sizeof(int16_t) * static_cast<size_t>(count));
  }
  if (((ds->silhouette & SIL_BOTTOM) || maskedtexture) && ds->sprbottomclip == DS_NONE) {
    ds->sprbottomclip = takeOpenings(count);
    std::memcpy(openings + ds->sprbottomclip, floorclip + start, sizeof(int16_t) * static_cast<size_t>(count));
  }
  // Masked walls need a silhouette so that the record is treated as one that clips. With a middle
  // texture it gets the same extremes as a solid wall; with only 3D-floor sides it gets the
  // opposite ones.
  if (maskedtexture && !(ds->silhouette & SIL_TOP)) {
    ds->silhouette |= SIL_TOP;
    ds->tsilheight = sidedef->midtexture ? MININT : MAXINT;
  }
  if (maskedtexture && !(ds->silhouette & SIL_BOTTOM)) {
    ds->silhouette |= SIL_BOTTOM;
    ds->bsilheight = sidedef->midtexture ? MAXINT : MININT;
  }
  // Appended only while the list is in step with the records; otherwise the gap is left for
  // R_DrawSegBriefs to rebuild.
  if (briefstore.size() == static_cast<size_t>(ds - drawsegs)) briefstore.push_back(briefOf(*ds));
  ++ds_p;
}

// Returns one brief per stored record, in drawing order. The pointer holds until the next wall is
// stored or the records are cleared.
const DrawSegBrief* R_DrawSegBriefs() {
  const size_t n = static_cast<size_t>(ds_p - drawsegs);
  if (briefstore.size() != n) {
    briefstore.clear();
    for (const DrawSeg* ds = drawsegs; ds < ds_p; ++ds) briefstore.push_back(briefOf(*ds));
  }
  return briefstore.data();
}

// Records are dropped but their memory and column arrays are kept for reuse. lastopening is left
// as it is.
void R_ClearDrawSegs() {
  briefstore.clear();
  ds_p = drawsegs;
  firstseg = nullptr;
  firstnewseg = nullptr;
}

// ---- Masked drawing ----------------------------------------------------------

Fixed spryscale;
Fixed sprtopscreen;
Fixed sprbotscreen = MASKED_UNSET;
Fixed windowtop = MASKED_UNSET;
Fixed windowbottom = MASKED_UNSET;
int16_t* mfloorclip;
int16_t* mceilingclip;
int column2s_length;

namespace {

// Full-width copies of a drawseg's clip rows, indexed by screen column.
std::vector<int16_t> maskfloorstore, maskceilingstore;

// Close walls can push a row beyond 32 bits. Clamping keeps it far off its own side of the screen,
// where wrapping would bring it back on the other side.
Fixed clampFixed(int64_t v) {
  return static_cast<Fixed>(std::clamp<int64_t>(v, -0x7fffffffLL, 0x7ffffffeLL));
}

// centeryfrac - height * scale, in 64 bits.
Fixed screenRow(Fixed height, Fixed scale) {
  // A height of 1000 at scale 40.0 is 40000 rows, more than 16.16 can hold, so the product is
  // formed in 64 bits and clamped at the end.
  return clampFixed(static_cast<int64_t>(centeryfrac) - ((static_cast<int64_t>(height) * scale) >> FRACBITS));
}

// Copies the record's clip rows into arrays indexed by screen column, the form the masked drawers
// expect. A side without saved rows is left open to the view's edge. x1 to x2 must lie within the
// record's own range.
void setMaskClips(const DrawSeg* ds, int x1, int x2) {
  const size_t w = static_cast<size_t>(std::max(vid.width, 1));
  if (maskfloorstore.size() < w) {
    maskfloorstore.assign(w, 0);
    maskceilingstore.assign(w, 0);
  }
  const int16_t* bottom = R_DrawSegColumns(ds, ds->sprbottomclip);
  const int16_t* top = R_DrawSegColumns(ds, ds->sprtopclip);
  for (int x = x1; x <= x2; ++x) {
    maskfloorstore[static_cast<size_t>(x)] = bottom ? bottom[x - ds->x1] : static_cast<int16_t>(viewheight);
    maskceilingstore[static_cast<size_t>(x)] = top ? top[x - ds->x1] : static_cast<int16_t>(-1);
  }
  mfloorclip = maskfloorstore.data();
  mceilingclip = maskceilingstore.data();
}

Fixed inverseScale(Fixed scale) {
  return static_cast<Fixed>(0xffffffffu / static_cast<uint32_t>(scale > 0 ? scale : 1));
}

int lightIndex(Fixed scale) { return std::clamp(scale >> LIGHTSCALESHIFT, 0, MAXLIGHTSCALE - 1); }

// The wall contrast of the seg being drawn: darker along the x axis,
// lighter along the y axis.
int contrast(const Seg* seg) {
  if (seg->v1->y == seg->v2->y) return -1;
  if (seg->v1->x == seg->v2->x) return 1;
  return 0;
}

// Null when the tables are not loaded; both callers then fall back to the opaque drawer.
uint8_t* transTable(int level) {
  if (!transtables) return nullptr;
  return transtables + static_cast<size_t>(level) * TRANSTABLESIZE;
}

bool isFog(const ExtraColormap* map) { return map && map->fog; }

// Draws the rows of the current column between windowtop and windowbottom.
using ColumnRoutine = void (*)(const uint8_t*);

}  // namespace

// Draws the posts of one column. Each post is a start row, a length, one padding byte, the pixels
// and another padding byte, hence column + 3 for the pixels and length + 4 to the next post; 0xff
// ends the list. mfloorclip, mceilingclip, dc_x, spryscale and sprtopscreen must be set for the
// column.
void R_DrawMaskedColumn(const uint8_t* column) {
  if (!column || !mfloorclip || !mceilingclip) return;
  const Fixed basetexturemid = dc_texturemid;
  const int savedheight = dc_texheight;
  // Posts are drawn unwrapped: a row that rounds outside the post is dropped.
  dc_texheight = 0;
  const bool window = windowtop != MASKED_UNSET && windowbottom != MASKED_UNSET;
  for (; column[0] != 0xff; column += column[1] + 4) {
    const int topdelta = column[0];
    const int length = column[1];
    const int64_t top = static_cast<int64_t>(sprtopscreen) + static_cast<int64_t>(spryscale) * topdelta;
    const int64_t base = sprbotscreen == MASKED_UNSET ? top : static_cast<int64_t>(sprbotscreen);
    const int64_t bottom = base + static_cast<int64_t>(spryscale) * length;
    int64_t yl = (top + 0xffff) >> FRACBITS;
    int64_t yh = (bottom - 1) >> FRACBITS;
    if (window) {
      if (top < windowtop) yl = (static_cast<int64_t>(windowtop) + 0xffff) >> FRACBITS;
      if (windowbottom < bottom) yh = (static_cast<int64_t>(windowbottom) - 1) >> FRACBITS;
    }
    if (yh >= mfloorclip[dc_x]) yh = mfloorclip[dc_x] - 1;
    if (yl <= mceilingclip[dc_x]) yl = mceilingclip[dc_x] + 1;
    if (yh < yl || yl >= vid.height || yh < 1 || length == 0) continue;
    // Moves the texture origin to the post, so that its first pixel is row 0 of dc_source.
    dc_texturemid = basetexturemid - (topdelta << FRACBITS);
    if (dc_iscale > 0) {
      // Rounding can put an end row just outside the post, and with wrapping off that would read
      // neighbouring bytes. A start of -0x4000 with a step of 0x8000 skips one row; an end exactly
      // at the post's length drops one.
      const int64_t first = static_cast<int64_t>(dc_texturemid) + (yl - centery) * static_cast<int64_t>(dc_iscale);
      if (first < 0) yl += (-first + dc_iscale - 1) / dc_iscale;
      const int64_t last = static_cast<int64_t>(dc_texturemid) + (yh - centery) * static_cast<int64_t>(dc_iscale);
      const int64_t end = static_cast<int64_t>(length) << FRACBITS;
      if (last >= end) yh -= (last - end + dc_iscale) / dc_iscale;
      if (yh < yl) continue;
    }
    dc_yl = static_cast<int>(yl);
    dc_yh = static_cast<int>(yh);
    dc_source = const_cast<uint8_t*>(column + 3);
    colfunc();
  }
  // Callers set these once for a whole range of columns, so they have to survive each call.
  dc_texturemid = basetexturemid;
  dc_texheight = savedheight;
}

void R_Render2sidedMultiPatchColumn(const uint8_t* column) {
  if (!column || !mfloorclip || !mceilingclip) return;
  int64_t yl = (static_cast<int64_t>(sprtopscreen) + 0xffff) >> FRACBITS;
  int64_t yh = (static_cast<int64_t>(sprtopscreen) + static_cast<int64_t>(column2s_length) * spryscale - 1) >> FRACBITS;
  if (windowtop != MASKED_UNSET && windowbottom != MASKED_UNSET) {
    yl = (static_cast<int64_t>(windowtop) + 0x10000) >> FRACBITS;
    yh = (static_cast<int64_t>(windowbottom) - 1) >> FRACBITS;
  }
  if (yh >= mfloorclip[dc_x]) yh = mfloorclip[dc_x] - 1;
  if (yl <= mceilingclip[dc_x]) yl = mceilingclip[dc_x] + 1;
  if (yl >= vid.height || yh < 0 || yh < yl) return;
  dc_yl = static_cast<int>(yl);
  dc_yh = static_cast<int>(yh);
  dc_source = const_cast<uint8_t*>(column);
  colfunc();
}

namespace {

// Draws one masked column of `tex` at dc_x.
void drawMaskedTextureColumn(int tex, int texcol, bool single) {
  // Only a single-patch texture is stored as posts with gaps. A composed one is a plain run of
  // pixels, which the post reader would misread.
  if (single) {
    R_DrawMaskedColumn(R_GetMaskedColumn(tex, texcol));
  } else {
    R_Render2sidedMultiPatchColumn(R_GetColumn(tex, texcol));
  }
}

// The band rows of the current column: draws windowtop..edge with the
// current table at each edge inside the picture, switching tables at the
// edges. `bottom` is the picture's last row (Fixed).
void drawBandedColumn(int tex, int texcol, bool single, Fixed bottom, const ExtraColormap* fixedextra) {
  // Each band's table applies below its edge, and rows above the first edge use the table the
  // caller left in dc_colormap. For a picture over rows 20 to 100 with edges at 10, 50 and 120,
  // the first table draws 20 to 50 and the second 50 to 100. Bands are stepped even after the
  // picture is finished, so that they are right for the next column.
  const int index = lightIndex(spryscale);
  bool done = false;
  for (int i = 0; i < dc_numlights; ++i) {
    ColumnLight& band = dc_lightlist[i];
    const Fixed height = band.height;
    band.height += band.heightstep;
    if (done || (band.flags & 0x20)) continue;
    uint8_t* table = fixedcolormap ? fixedcolormap
                                   : intoExtraColormap(scalelight[clampLight(band.lightnum)][index],
                                                       fixedextra ? fixedextra : band.extra_colormap);
    if (height <= windowtop) {
      dc_colormap = table;
      continue;
    }
    if (height >= bottom) {
      windowbottom = bottom;
      drawMaskedTextureColumn(tex, texcol, single);
      done = true;
      continue;
    }
    windowbottom = height;
    drawMaskedTextureColumn(tex, texcol, single);
    windowtop = height + 1;
    dc_colormap = table;
  }
  // No edge fell below the picture, so its remaining rows take the last table chosen.
  if (!done) {
    windowbottom = bottom;
    if (windowtop < windowbottom) drawMaskedTextureColumn(tex, texcol, single);
  }
}

}  // namespace

// Draws the middle texture of a two-sided wall from its record, over x1 to x2 within the record's
// columns. It overwrites curline, frontsector and backsector, and resets the window, bands and
// colfunc on the way out for the next masked drawing.
void R_RenderMaskedSegRange(DrawSeg* ds, int x1, int x2) {
  if (!ds || !ds->curline || ds->maskedtexturecol == DS_NONE || x1 > x2) return;
  Seg* seg = ds->curline;
  Sector* front = seg->frontsector;
  Sector* back = seg->backsector;
  if (!front || !back || !seg->sidedef || !seg->linedef) return;
  curline = seg;
  frontsector = front;
  backsector = back;
  const int tex = drawnTexture(seg->sidedef->midtexture);
  if (!tex) return;
  const bool single = textures[tex]->patchcount == 1;

  sprbotscreen = windowtop = windowbottom = MASKED_UNSET;
  bool fogwall = false;
  // The line's special selects a translucency table or the fog drawer; any other wall is drawn
  // opaque.
  switch (seg->linedef->special) {
    case 260:
    case 284:
      dc_transmap = transTable(tr_transmed);
      colfunc = fuzzcolfunc;
      break;
    case 285:
      dc_transmap = transTable(tr_transmor);
      colfunc = fuzzcolfunc;
      break;
    case 286:
      dc_transmap = transTable(tr_transhi);
      colfunc = fuzzcolfunc;
      break;
    case 287:
      dc_transmap = transTable(tr_transfir);
      colfunc = fuzzcolfunc;
      break;
    case 288:
      dc_transmap = transTable(tr_transfx1);
      colfunc = fuzzcolfunc;
      break;
    case 283:
      colfunc = R_DrawFogColumn_8;
      fogwall = true;
      break;
    default:
      colfunc = basecolfunc;
  }
  if (colfunc == fuzzcolfunc && !dc_transmap) colfunc = basecolfunc;
  const bool translucent = colfunc == fuzzcolfunc;

  rw_scalestep = ds->scalestep;
  // Picks up the stored scale at x1: starting 16 columns in with a step of 0x100 adds 0x1000 to
  // scale1.
  spryscale = clampFixed(static_cast<int64_t>(ds->scale1) + static_cast<int64_t>(x1 - ds->x1) * rw_scalestep);
  column2s_length = textureheight[tex] >> FRACBITS;

  const bool sectorfog = isFog(front->extra_colormap);
  dc_numlights = 0;
  if (front->numlights > 0 && front->lightlist) {
    const int n = front->numlights;
    if (lightstore.size() < static_cast<size_t>(n)) lightstore.resize(static_cast<size_t>(n));
    dc_lightlist = lightstore.data();
    dc_maxlights = static_cast<int>(lightstore.size());
    dc_numlights = n;
    // Every entry is kept, unlike in setupLightBands, and band 0 supplies the table for the rows
    // above the first edge.
    for (int i = 0; i < n; ++i) {
      const LightListEntry& light = front->lightlist[i];
      ColumnLight& band = dc_lightlist[i];
      band = ColumnLight{};
      const Fixed rel = light.height - viewz;
      band.height = screenRow(rel, spryscale);
      band.heightstep = clampFixed(-((static_cast<int64_t>(rw_scalestep) * rel) >> FRACBITS));
      band.flags = light.flags;
      band.lightlevel = light.lightlevel ? *light.lightlevel : front->lightlevel;
      band.extra_colormap = light.extra_colormap;
      const bool fog = (light.flags & FF_FOG) || isFog(light.extra_colormap);
      int lightnum = band.lightlevel >> LIGHTSEGSHIFT;
      if (!fog) lightnum = translucent ? 15 : lightnum + extralight;
      if (!isFog(light.extra_colormap)) lightnum += contrast(seg);
      band.lightnum = clampLight(lightnum);
    }
  } else if (!fixedcolormap) {
    int lightnum = front->lightlevel >> LIGHTSEGSHIFT;
    if (translucent) {
      if (!sectorfog) lightnum = 15 + contrast(seg);
    } else if (colfunc != R_DrawFogColumn_8) {
      lightnum += extralight;
      if (!sectorfog) lightnum += contrast(seg);
    }
    walllights = scalelight[clampLight(lightnum)];
  }

  setMaskClips(ds, x1, x2);
  const int16_t* texcols = R_DrawSegColumns(ds, ds->maskedtexturecol);

  Fixed texturemid;
  // Bottom pegging rests the texture on the higher of the two floors: floors at 0 and 24 with a
  // 72-unit texture put its top at 96. Otherwise it hangs from the lower ceiling.
  if (seg->linedef->flags & ML_DONTPEGBOTTOM)
    texturemid = std::max(front->floorheight, back->floorheight) + textureheight[tex] - viewz;
  else
    texturemid = std::min(front->ceilingheight, back->ceilingheight) - viewz;
  texturemid += seg->sidedef->rowoffset;
  dc_texturemid = texturemid;
  dc_texheight = textureheight[tex] >> FRACBITS;
  if (fixedcolormap) dc_colormap = fixedcolormap;

  for (dc_x = x1; dc_x <= x2; ++dc_x, spryscale += rw_scalestep) {
    const int texcol = texcols[dc_x - ds->x1];
    // Columns marked 0x7fff have nothing to draw, but their bands still have to step or the edges
    // would lag behind in later columns.
    if (texcol == 0x7fff || spryscale <= 0) {
      for (int i = 0; i < dc_numlights; ++i) dc_lightlist[i].height += dc_lightlist[i].heightstep;
      continue;
    }
    dc_iscale = inverseScale(spryscale);
    sprtopscreen = screenRow(texturemid, spryscale);
    if (dc_numlights) {
      windowtop = sprtopscreen;
      const Fixed bottom =
          clampFixed(static_cast<int64_t>(windowtop) + ((static_cast<int64_t>(textureheight[tex]) * spryscale) >> FRACBITS));
      if (!fixedcolormap) dc_colormap = intoExtraColormap(scalelight[dc_lightlist[0].lightnum][lightIndex(spryscale)],
                                                          dc_lightlist[0].extra_colormap);
      drawBandedColumn(tex, texcol, single, bottom, nullptr);
      windowtop = windowbottom = MASKED_UNSET;
      continue;
    }
    if (!fixedcolormap && walllights) dc_colormap = intoExtraColormap(walllights[lightIndex(spryscale)], front->extra_colormap);
    if (fogwall) {
      // The fog sheet fills the front sector's opening on screen.
      windowtop = screenRow(front->ceilingheight - viewz, spryscale);
      windowbottom = screenRow(front->floorheight - viewz, spryscale);
    }
    drawMaskedTextureColumn(tex, texcol, single);
  }
  windowtop = windowbottom = sprbotscreen = MASKED_UNSET;
  dc_numlights = 0;
  colfunc = basecolfunc;
}

namespace {

// A band whose caster hides part of this 3D floor's side.
bool cutsSide(int32_t bandflags, int32_t sideflags) {
  // The literals match FF_EXTRA (0x400), FF_CUTEXTRA (0x80) and FF_EXTRAKIND (0x1800), so for
  // sides with FF_EXTRA this follows the same rule as cuts().
  if (!(sideflags & 0x400)) return (bandflags & FF_CUTLEVEL) != 0;
  if (!(bandflags & 0x80)) return false;
  return !(bandflags & 0x400) || (bandflags & 0x1800) == (sideflags & 0x1800);
}

}  // namespace

// Draws the side of one 3D floor along a recorded wall. The texture comes from the first side of
// the floor's master line, the vertical extent from its two heights, and the columns from
// ds->thicksidecol.
void R_RenderThickSideRange(DrawSeg* ds, int x1, int x2, FakeFloor* pfloor) {
  if (!ds || !ds->curline || !pfloor || !pfloor->master || !pfloor->target || ds->thicksidecol == DS_NONE ||
      x1 > x2 || !pfloor->topheight || !pfloor->bottomheight)
    return;
  Seg* seg = ds->curline;
  Line* master = pfloor->master;
  if (master->sidenum[0] < 0 || master->sidenum[0] >= numsides) return;
  const Side* mside = &sides[master->sidenum[0]];
  Sector* target = pfloor->target;
  // Light is taken from the sector across the line from the one holding the floor, as that is
  // where the side faces.
  Sector* front = seg->frontsector == target ? seg->backsector : seg->frontsector;
  if (!front) return;
  curline = seg;
  backsector = target;
  frontsector = front;
  const int tex = drawnTexture(mside->midtexture);
  if (!tex) return;
  const bool single = textures[tex]->patchcount == 1;
  const Fixed fftop = *pfloor->topheight, ffbottom = *pfloor->bottomheight;
  const bool floorfog = (pfloor->flags & FF_FOG) != 0;
  Sector* mastersector = master->frontsector;
  ExtraColormap* fogmap = floorfog && mastersector ? mastersector->extra_colormap : nullptr;

  sprbotscreen = windowtop = windowbottom = MASKED_UNSET;
  if (pfloor->flags & 0x800) {
    // Lower alpha picks a different table in three ranges: below 64, 64 to 127, and 128 upward. An
    // alpha of 100 takes tr_transmor.
    dc_transmap = transTable(pfloor->alpha < 64 ? tr_transhi : pfloor->alpha < 128 ? tr_transmor : tr_transmed);
    colfunc = dc_transmap ? fuzzcolfunc : basecolfunc;
  } else if (floorfog) {
    colfunc = R_DrawFogColumn_8;
  } else {
    colfunc = basecolfunc;
  }
  const bool translucent = colfunc == fuzzcolfunc;

  rw_scalestep = ds->scalestep;
  spryscale = clampFixed(static_cast<int64_t>(ds->scale1) + static_cast<int64_t>(x1 - ds->x1) * rw_scalestep);
  column2s_length = textureheight[tex] >> FRACBITS;
  const bool sectorfog = isFog(front->extra_colormap);

  dc_numlights = 0;
  if (front->numlights > 0 && front->lightlist) {
    const int n = front->numlights;
    if (lightstore.size() < static_cast<size_t>(n)) lightstore.resize(static_cast<size_t>(n));
    dc_lightlist = lightstore.data();
    dc_maxlights = static_cast<int>(lightstore.size());
    for (int i = 0; i < n; ++i) {
      const LightListEntry& light = front->lightlist[i];
      // Keeps the bands that light some part of the side, plus the nearest one above it. For a
      // side from 64 to 128 and entries at 200, 160, 100 and 32, only 160 and 100 remain.
      if (light.height < ffbottom) continue;
      const bool inside = light.height <= fftop || i == n - 1 || front->lightlist[i + 1].height <= fftop;
      if (!inside || (light.flags & 0x20)) continue;
      ColumnLight& band = dc_lightlist[dc_numlights++];
      band = ColumnLight{};
      const Fixed rel = light.height - viewz;
      band.heightstep = clampFixed(-((static_cast<int64_t>(rw_scalestep) * rel) >> FRACBITS));
      // Set one step back, because the column loop adds the step before it reads the edge.
      band.height = clampFixed(static_cast<int64_t>(screenRow(rel, spryscale)) - band.heightstep);
      band.flags = light.flags;
      if (light.caster && (light.caster->flags & (0x40 | 0x80)) && light.caster->bottomheight) {
        const Fixed brel = *light.caster->bottomheight - viewz;
        band.botheightstep = clampFixed(-((static_cast<int64_t>(rw_scalestep) * brel) >> FRACBITS));
        band.botheight = clampFixed(static_cast<int64_t>(screenRow(brel, spryscale)) - band.botheightstep);
      }
      band.lightlevel = light.lightlevel ? *light.lightlevel : front->lightlevel;
      band.extra_colormap = light.extra_colormap;
      const bool fog = (light.flags & FF_FOG) || isFog(light.extra_colormap);
      int lightnum;
      if (floorfog) {
        lightnum = (mastersector ? mastersector->lightlevel : band.lightlevel) >> LIGHTSEGSHIFT;
      } else {
        lightnum = band.lightlevel >> LIGHTSEGSHIFT;
        if (!fog) lightnum += extralight + contrast(seg);
      }
      band.lightnum = clampLight(lightnum);
    }
  } else if (!fixedcolormap) {
    int lightnum;
    if (sectorfog) {
      lightnum = front->lightlevel >> LIGHTSEGSHIFT;
    } else if (floorfog) {
      lightnum = (mastersector ? mastersector->lightlevel : front->lightlevel) >> LIGHTSEGSHIFT;
    } else if (translucent) {
      lightnum = 15;
    } else {
      Sector temp{};
      const Sector* drawn = R_FakeFlat(front, &temp, nullptr, nullptr, 0);
      lightnum = ((drawn ? drawn->lightlevel : front->lightlevel) >> LIGHTSEGSHIFT) + extralight;
    }
    if (!floorfog && !sectorfog) lightnum += contrast(seg);
    walllights = scalelight[clampLight(lightnum)];
  }

  setMaskClips(ds, x1, x2);
  const int16_t* texcols = R_DrawSegColumns(ds, ds->thicksidecol);
  dc_texheight = textureheight[tex] >> FRACBITS;
  Fixed offset = mside->rowoffset;
  if (seg->linedef && (seg->linedef->flags & ML_DONTPEGBOTTOM)) offset += ffbottom - fftop;
  dc_texturemid = fftop - viewz + offset;
  if (fixedcolormap) dc_colormap = fixedcolormap;

  for (dc_x = x1; dc_x <= x2; ++dc_x, spryscale += rw_scalestep) {
    const int texcol = texcols ? texcols[dc_x - ds->x1] : 0x7fff;
    auto advance = [] {
      for (int i = 0; i < dc_numlights; ++i) {
        dc_lightlist[i].height += dc_lightlist[i].heightstep;
        dc_lightlist[i].botheight += dc_lightlist[i].botheightstep;
      }
    };
    if (texcol == 0x7fff || spryscale <= 0) {
      advance();
      continue;
    }
    dc_iscale = inverseScale(spryscale);
    // Texture rows are placed from the floor's top; the window keeps the
    // drawing between its two faces.
    windowtop = screenRow(fftop - viewz, spryscale);
    windowbottom =
        clampFixed(static_cast<int64_t>(windowtop) + ((static_cast<int64_t>(fftop - ffbottom) * spryscale) >> FRACBITS));
    sprtopscreen = screenRow(dc_texturemid, spryscale);
    sprbotscreen = MASKED_UNSET;
    // Kept apart because the band loop overwrites windowbottom for every slice.
    const Fixed bottom = windowbottom;

    if (!dc_numlights) {
      if (!fixedcolormap && walllights) {
        uint8_t* table = walllights[lightIndex(spryscale)];
        dc_colormap = fogmap ? intoExtraColormap(table, fogmap) : intoExtraColormap(table, front->extra_colormap);
      }
      drawMaskedTextureColumn(tex, texcol, single);
      continue;
    }
    // A side wholly outside the visible rows is skipped early, with its bands still stepped.
    if (bottom < (static_cast<int64_t>(con_clipviewtop) << FRACBITS) ||
        windowtop >= (static_cast<int64_t>(viewheight) << FRACBITS)) {
      advance();
      continue;
    }
    const int index = lightIndex(spryscale);
    bool done = false;
    if (!fixedcolormap) dc_colormap = intoExtraColormap(walllights ? walllights[index] : colormaps, front->extra_colormap);
    for (int i = 0; i < dc_numlights; ++i) {
      ColumnLight& band = dc_lightlist[i];
      band.height += band.heightstep;
      const bool cut = cutsSide(band.flags, pfloor->flags);
      if (cut) band.botheight += band.botheightstep;
      if (done) continue;
      uint8_t* table = fixedcolormap ? fixedcolormap
                                     : intoExtraColormap(scalelight[band.lightnum][index],
                                                         fogmap ? fogmap : band.extra_colormap);
      const Fixed edge = band.height;
      // Where the caster cuts this side, the rows from the band's edge to half a row above the
      // caster's bottom are left out. For a side over rows 20 to 100 with an edge at 40 and a
      // bottom at 60, it draws 20 to 40 and resumes at 59.5.
      const Fixed resume = cut ? band.botheight - 0x8000 : edge + 1;
      if (edge <= windowtop) {
        // The edge is above the side, but its caster may still reach down into it and hide the
        // upper rows, possibly all of them.
        if (cut && resume > windowtop) windowtop = resume;
        dc_colormap = table;
        if (windowtop >= bottom) done = true;
        continue;
      }
      if (edge >= bottom) {
        windowbottom = bottom;
        drawMaskedTextureColumn(tex, texcol, single);
        done = true;
        continue;
      }
      windowbottom = edge;
      drawMaskedTextureColumn(tex, texcol, single);
      // The maximum keeps the window moving down even when the caster's bottom lies above the
      // edge, so no row is drawn twice.
      windowtop = std::max(resume, edge + 1);
      dc_colormap = table;
      if (windowtop >= bottom) done = true;
    }
    if (!done) {
      windowbottom = bottom;
      if (windowtop < windowbottom) drawMaskedTextureColumn(tex, texcol, single);
    }
  }
  windowtop = windowbottom = sprbotscreen = MASKED_UNSET;
  dc_numlights = 0;
  colfunc = basecolfunc;
}
