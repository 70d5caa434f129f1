// Visplanes, floors, ceilings and sky.
#include "render/r_plane.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "core/console.h"
#include "platform/i_util.h"
#include "render/r_bsp.h"
#include "render/r_colormap.h"
#include "render/r_data.h"
#include "render/r_defs.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_segs.h"
#include "render/r_sky.h"
#include "core/tables.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

Visplane* visplanes[MAXVISPLANES];
Visplane* freehead;

int32_t* spanstart;
Fixed* cachedheight;
Fixed* cacheddistance;
Fixed* cachedxstep;
Fixed* cachedystep;

Fixed planeheight;
uint8_t** planezlight;
Fixed basexscale;
Fixed baseyscale;
Fixed xoffs;
Fixed yoffs;
Visplane* currentplane;

namespace {

// Every visplane ever made, with its column arrays; records are recycled
// through the free list and never freed.
struct PlaneRecord {
  Visplane plane{};
  std::vector<uint16_t> topstore;
  std::vector<uint16_t> bottomstore;
};
std::deque<PlaneRecord> planestore;
int planewidth;  // columns of every record's arrays

std::vector<int32_t> spanstartstore;
std::vector<Fixed> cachedheightstore, cacheddistancestore, cachedxstepstore, cachedystepstore;
std::vector<int16_t> ffloorclipstore;  // 2 * MAXFFLOORS arrays of planewidth

void sizePlaneRecord(PlaneRecord& r) {
  const size_t n = static_cast<size_t>(planewidth) + 2;
  r.topstore.assign(n, PLANE_UNUSED);
  r.bottomstore.assign(n, 0);
  r.plane.top = r.topstore.data() + 1;
  r.plane.bottom = r.bottomstore.data() + 1;
}

Visplane* newVisplane() {
  if (freehead) {
    Visplane* pl = freehead;
    freehead = pl->next;
    return pl;
  }
  planestore.emplace_back();
  sizePlaneRecord(planestore.back());
  return &planestore.back().plane;
}

// Unmarks the columns a plane may have written: its span and the two
// sentinel columns beside it. Where top is unused, bottom is never read.
void releaseColumns(Visplane* pl) {
  if (pl->minx > pl->maxx) return;
  const int from = pl->minx - 1 < -1 ? -1 : pl->minx - 1;
  const int to = pl->maxx + 1 > planewidth ? planewidth : pl->maxx + 1;
  static_assert(PLANE_UNUSED == 0xffff, "an unused column is all bits set");
  std::memset(pl->top + from, 0xff, sizeof(uint16_t) * static_cast<size_t>(to - from + 1));
}

// The first column from x to last (at most last + 1) that is in use. A
// plane of a large open view often spans most of the screen and uses few of
// its columns, so the unused ones are skipped four at a time.
int nextUsedColumn(const uint16_t* top, int x, int last) {
  for (; x + 3 <= last; x += 4) {
    uint64_t four;
    std::memcpy(&four, top + x, sizeof four);
    if (four != ~uint64_t{0}) break;
  }
  while (x <= last && top[x] == PLANE_UNUSED) ++x;
  return x;
}

// The lookup of planes by their kind: a plane found again is the newest of
// that kind, as the draw chains give it, since each chain puts the newest
// first. Keyed on height, flat and light, so that the many heights of a
// large level spread over the table.
constexpr int PLANEHASHBITS = 10;
constexpr int PLANEHASHSIZE = 1 << PLANEHASHBITS;
Visplane* planehash[PLANEHASHSIZE];

unsigned lookupHash(Fixed height, int picnum, int lightlevel) {
  // Heights are whole units, mostly multiples of 8: their low bits are all
  // zero, so the bucket comes from the top bits of a multiplied mix.
  unsigned h = static_cast<unsigned>(height) * 0x9e3779b1u + static_cast<unsigned>(picnum) * 0x85ebca6bu +
               static_cast<unsigned>(lightlevel) * 0xc2b2ae35u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  return h >> (32 - PLANEHASHBITS);
}

// The bucket of visplanes[] a plane is drawn from.
unsigned drawBucket(Fixed height, int picnum, int lightlevel) {
  return (static_cast<unsigned>(height) * 7u + static_cast<unsigned>(picnum) * 3u + static_cast<unsigned>(lightlevel)) &
         (MAXVISPLANES - 1);
}

bool sameKind(const Visplane* pl, Fixed height, int picnum, int lightlevel, Fixed xoff, Fixed yoff,
              const ExtraColormap* colormap, Fixed z, Angle angle) {
  return height == pl->height && picnum == pl->picnum && lightlevel == pl->lightlevel && xoff == pl->xoffs &&
         yoff == pl->yoffs && colormap == pl->extra_colormap && pl->viewz == z && pl->viewangle == angle;
}

// The planes found last. Only the newest plane of a kind is ever found, so
// a remembered plane of the kind asked for is the one the lookup finds,
// as long as an entry is dropped when its plane is superseded.
// Subsectors of one sector ask for the same planes one after the other.
// Each keeps its plane's kind, so that a look-up compares them without
// loading the planes.
struct RecentPlane {
  Visplane* plane;
  Fixed height;
  int picnum, lightlevel;
  Fixed xoffs, yoffs;
  const ExtraColormap* colormap;
  Fixed viewz;
  Angle viewangle;
};
RecentPlane recentplanes[4];
unsigned recentnext;

void rememberPlane(Visplane* pl) {
  recentplanes[recentnext++ & 3] = {pl,        pl->height, pl->picnum,         pl->lightlevel, pl->xoffs,
                                    pl->yoffs, pl->extra_colormap, pl->viewz, pl->viewangle};
}

void forgetPlane(const Visplane* pl) {
  for (RecentPlane& r : recentplanes)
    if (r.plane == pl) r.plane = nullptr;
}

// Puts a new plane at the head of its draw chain and, unless it is a
// 3D-floor face (never shared), of its lookup chain, where it supersedes
// the newest plane of its kind so far.
void linkPlane(Visplane* pl) {
  const unsigned bucket = drawBucket(pl->height, pl->picnum, pl->lightlevel);
  pl->next = visplanes[bucket];
  visplanes[bucket] = pl;
  pl->hashnext = nullptr;
  if (pl->ffloor) return;
  const unsigned h = lookupHash(pl->height, pl->picnum, pl->lightlevel);
  // The plane it supersedes can never be found again: it leaves the chain,
  // which so holds one plane of each kind.
  for (Visplane** link = &planehash[h]; *link; link = &(*link)->hashnext) {
    Visplane* older = *link;
    if (sameKind(older, pl->height, pl->picnum, pl->lightlevel, pl->xoffs, pl->yoffs, pl->extra_colormap, pl->viewz,
                 pl->viewangle)) {
      forgetPlane(older);
      *link = older->hashnext;
      older->hashnext = nullptr;
      break;
    }
  }
  pl->hashnext = planehash[h];
  planehash[h] = pl;
}

void setBaseScales(Angle angle) {
  const unsigned fine = (angle - ANG90) >> 19;
  basexscale = FixedDiv(finecosine[fine], centerxfrac);
  baseyscale = -FixedDiv(finesine[fine], centerxfrac);
}

// Side of a square flat from its lump length.
int flatSideForLength(int length) {
  switch (length) {
    case 1024: return 32;
    case 16384: return 128;
    case 65536: return 256;
    case 262144: return 512;
    case 1048576: return 1024;
    case 4194304: return 2048;
    default: return 64;
  }
}

int log2of(int side) {
  int n = 0;
  while ((1 << n) < side) ++n;
  return n;
}

}  // namespace

void R_ReclassPlaneBuffers(int width, int height) {
  planewidth = width > 0 ? width : 1;
  for (PlaneRecord& r : planestore) sizePlaneRecord(r);
  const size_t h = static_cast<size_t>(height > 0 ? height : 1);
  spanstartstore.assign(h, 0);
  cachedheightstore.assign(h, 0);
  cacheddistancestore.assign(h, 0);
  cachedxstepstore.assign(h, 0);
  cachedystepstore.assign(h, 0);
  spanstart = spanstartstore.data();
  cachedheight = cachedheightstore.data();
  cacheddistance = cacheddistancestore.data();
  cachedxstep = cachedxstepstore.data();
  cachedystep = cachedystepstore.data();
  const size_t w = static_cast<size_t>(planewidth);
  ffloorclipstore.assign(w * 2 * MAXFFLOORS, 0);
  for (int i = 0; i < MAXFFLOORS; ++i) {
    ffloor[i].f_clip = ffloorclipstore.data() + w * (2 * i);
    ffloor[i].c_clip = ffloorclipstore.data() + w * (2 * i + 1);
  }
}

void R_InitPlanes() {}

void R_ClearPlanes(Player*) {
  // Array by array, so that each fill is one run of memory.
  const int16_t floorvalue = static_cast<int16_t>(viewheight);
  const int16_t clipvalue = static_cast<int16_t>(con_clipviewtop);
  const size_t columns = viewwidth > 0 ? static_cast<size_t>(viewwidth) : 0;
  std::fill_n(floorclip, columns, floorvalue);
  std::fill_n(ceilingclip, columns, clipvalue);
  std::fill_n(frontscale, columns, 0x7fffffff);
  for (int i = 0; i < MAXFFLOORS; ++i) {
    std::fill_n(ffloor[i].f_clip, columns, floorvalue);
    std::fill_n(ffloor[i].c_clip, columns, clipvalue);
  }
  numffloors = 0;
  for (int i = 0; i < MAXVISPLANES; ++i) {
    while (visplanes[i]) {
      Visplane* pl = visplanes[i];
      visplanes[i] = pl->next;
      releaseColumns(pl);
      pl->next = freehead;
      freehead = pl;
    }
  }
  std::memset(planehash, 0, sizeof planehash);
  for (RecentPlane& r : recentplanes) r.plane = nullptr;
  lastopening = 0;
  for (int y = 0; y < vid.height; ++y) cachedheight[y] = 0;
  setBaseScales(viewangle);
}

Visplane* R_FindPlane(Fixed height, int picnum, int lightlevel, Fixed xoff, Fixed yoff, ExtraColormap* colormap,
                      FakeFloor* ffloor) {
  xoff += viewx;
  yoff -= viewy;
  if (picnum == skyflatnum) {
    height = 0;
    lightlevel = 0;
  }
  if (!ffloor) {
    for (const RecentPlane& r : recentplanes)
      if (r.plane && r.height == height && r.picnum == picnum && r.lightlevel == lightlevel && r.xoffs == xoff &&
          r.yoffs == yoff && r.colormap == colormap && r.viewz == viewz && r.viewangle == viewangle)
        return r.plane;
    for (Visplane* check = planehash[lookupHash(height, picnum, lightlevel)]; check; check = check->hashnext) {
      if (sameKind(check, height, picnum, lightlevel, xoff, yoff, colormap, viewz, viewangle)) {
        rememberPlane(check);
        return check;
      }
    }
  }
  Visplane* check = newVisplane();
  check->height = height;
  check->picnum = picnum;
  check->lightlevel = lightlevel;
  check->minx = vid.width;
  check->maxx = -1;
  check->xoffs = xoff;
  check->yoffs = yoff;
  check->extra_colormap = colormap;
  check->ffloor = ffloor;
  check->viewz = viewz;
  check->viewangle = viewangle;
  check->high = check->low = 0;
  linkPlane(check);
  if (!ffloor) rememberPlane(check);
  return check;
}

Visplane* R_CheckPlane(Visplane* pl, int start, int stop) {
  int intrl, intrh, unionl, unionh;
  if (start < pl->minx) {
    intrl = pl->minx;
    unionl = start;
  } else {
    unionl = pl->minx;
    intrl = start;
  }
  if (stop > pl->maxx) {
    intrh = pl->maxx;
    unionh = stop;
  } else {
    unionh = pl->maxx;
    intrh = stop;
  }
  if (nextUsedColumn(pl->top, intrl, intrh) > intrh) {
    pl->minx = unionl;
    pl->maxx = unionh;
    return pl;
  }
  // A column is taken already: continue in a new plane of the same kind.
  Visplane* fresh = newVisplane();
  fresh->height = pl->height;
  fresh->picnum = pl->picnum;
  fresh->lightlevel = pl->lightlevel;
  fresh->xoffs = pl->xoffs;
  fresh->yoffs = pl->yoffs;
  fresh->extra_colormap = pl->extra_colormap;
  fresh->ffloor = pl->ffloor;
  fresh->viewz = pl->viewz;
  fresh->viewangle = pl->viewangle;
  fresh->minx = start;
  fresh->maxx = stop;
  fresh->high = fresh->low = 0;
  linkPlane(fresh);
  return fresh;
}

void R_ExpandPlane(Visplane* pl, int start, int stop) {
  if (start < pl->minx) pl->minx = start;
  if (stop > pl->maxx) pl->maxx = stop;
}

void R_MapPlane(int y, int x1, int x2) {
  if (y < 0 || y >= viewheight || x1 > x2 || x1 < 0 || x2 >= viewwidth) return;
  Fixed distance;
  if (planeheight != cachedheight[y]) {
    cachedheight[y] = planeheight;
    distance = cacheddistance[y] = FixedMul(planeheight, yslope[y]);
    ds_xstep = cachedxstep[y] = FixedMul(distance, basexscale);
    ds_ystep = cachedystep[y] = FixedMul(distance, baseyscale);
  } else {
    distance = cacheddistance[y];
    ds_xstep = cachedxstep[y];
    ds_ystep = cachedystep[y];
  }
  const Fixed length = FixedMul(distance, distscale[x1]);
  const unsigned angle = (currentplane->viewangle + xtoviewangle[x1]) >> 19;
  ds_xfrac = xoffs + FixedMul(finecosine[angle], length);
  ds_yfrac = yoffs - FixedMul(finesine[angle], length);

  if (fixedcolormap) {
    ds_colormap = fixedcolormap;
  } else {
    unsigned index = static_cast<unsigned>(distance) >> LIGHTZSHIFT;
    if (index >= MAXLIGHTZ) index = MAXLIGHTZ - 1;
    ds_colormap = planezlight[index];
    const ExtraColormap* extra = currentplane->extra_colormap;
    if (extra && extra->colormap && colormaps) ds_colormap = extra->colormap + (ds_colormap - colormaps);
  }
  ds_y = y;
  ds_x1 = x1;
  ds_x2 = x2;
  if (spanfunc) spanfunc();
}

void R_MakeSpans(int x, int t1, int b1, int t2, int b2) {
  // Rows outside the per-row arrays are never part of a plane.
  const int rows = vid.height;
  while (t1 < t2 && t1 <= b1) {
    if (t1 >= 0 && t1 < rows) R_MapPlane(t1, spanstart[t1], x - 1);
    ++t1;
  }
  while (b1 > b2 && b1 >= t1) {
    if (b1 >= 0 && b1 < rows) R_MapPlane(b1, spanstart[b1], x - 1);
    --b1;
  }
  while (t2 < t1 && t2 <= b2) {
    if (t2 >= 0 && t2 < rows) spanstart[t2] = x;
    ++t2;
  }
  while (b2 > b1 && b2 >= t2) {
    if (b2 >= 0 && b2 < rows) spanstart[b2] = x;
    --b2;
  }
}

void R_DrawSinglePlane(Visplane* pl, int fetchflat) {
  if (pl->minx > pl->maxx) return;
  spanfunc = basespanfunc;
  currentplane = pl;

  const bool fog = pl->extra_colormap && pl->extra_colormap->fog;
  int light = (pl->lightlevel >> LIGHTSEGSHIFT) + (fog ? 0 : extralight);

  if (pl->viewangle != viewangle) {
    for (int y = 0; y < vid.height; ++y) cachedheight[y] = 0;
    viewangle = pl->viewangle;
    setBaseScales(viewangle);
  }

  void* flatblock = nullptr;
  if (fetchflat) {
    if (pl->picnum < 0 || pl->picnum >= numlevelflats || !levelflats) return;
    const int lump = levelflats[pl->picnum].lumpnum;
    flatblock = R_GetFlat(lump);
    if (!flatblock) return;
    const int length = W_LumpLength(lump);
    ds_source = static_cast<uint8_t*>(flatblock);
    flatsize = flatSideForLength(length);
    if (length < flatsize * flatsize) {
      // A short lump is drawn as a 64 x 64 flat whose missing bytes are 0.
      static uint8_t padded[64 * 64];
      std::memset(padded, 0, sizeof padded);
      std::memcpy(padded, flatblock, static_cast<size_t>(length > 0 ? length : 0));
      ds_source = padded;
    }
    flatsubtract = log2of(flatsize);
    flatmask = flatsize * (flatsize - 1);
  }

  xoffs = pl->xoffs;
  yoffs = pl->yoffs;
  planeheight = pl->height - pl->viewz;
  if (planeheight < 0) planeheight = -planeheight;
  if (light < 0) light = 0;
  if (light >= LIGHTLEVELS) light = LIGHTLEVELS - 1;
  planezlight = zlight[light];

  pl->top[pl->maxx + 1] = PLANE_UNUSED;
  pl->top[pl->minx - 1] = PLANE_UNUSED;
  // Between two unused columns there is nothing to end or start: only the
  // columns at and after a used one are walked.
  const uint16_t* top = pl->top;
  const int end = pl->maxx + 1;
  for (int x = pl->minx; x <= end;) {
    if (top[x - 1] == PLANE_UNUSED && top[x] == PLANE_UNUSED) {
      x = nextUsedColumn(top, x + 1, end);
      continue;
    }
    R_MakeSpans(x, top[x - 1], pl->bottom[x - 1], top[x], pl->bottom[x]);
    ++x;
  }

  if (flatblock) Z_ChangeTag(flatblock, PU_CACHE);
}

void R_DrawPlanes() {
  spanfunc = basespanfunc;
  for (int i = 0; i < MAXVISPLANES; ++i) {
    for (Visplane* pl = visplanes[i]; pl; pl = pl->next) {
      if (pl->ffloor) continue;
      if (pl->picnum == skyflatnum) {
        if (pl->minx > pl->maxx || skytexture <= 0 || skytexture >= numtextures) continue;
        dc_texheight = textureheight[skytexture] >> FRACBITS;
        dc_iscale = skyscale;
        dc_colormap = colormaps;  // the sky is never darkened
        dc_texturemid = skytexturemid;
        for (int x = pl->minx; x <= pl->maxx; ++x) {
          if (pl->top[x] == PLANE_UNUSED || pl->top[x] > pl->bottom[x]) continue;
          dc_yl = pl->top[x];
          dc_yh = pl->bottom[x];
          dc_x = x;
          const int column = static_cast<int>((xtoviewangle[x] + viewangle) >> 22);
          dc_source = R_GetColumn(skytexture, column);
          if (dc_source && skycolfunc) skycolfunc();
        }
        continue;
      }
      R_DrawSinglePlane(pl, 1);
    }
  }
}

void R_PlaneBounds(Visplane* plane) {
  int hi = 0xffff;
  int lo = 0;
  for (int x = plane->minx; x <= plane->maxx; ++x) {
    if (plane->top[x] == PLANE_UNUSED) continue;
    if (plane->top[x] < hi) hi = plane->top[x];
    if (plane->bottom[x] > lo) lo = plane->bottom[x];
  }
  plane->high = hi;
  plane->low = lo;
}
