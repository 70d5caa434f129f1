// Wall decals.
#include "render/r_splats.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/console.h"
#include "core/tables.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_vdf.h"
#include "play/p_settings.h"
#include "render/r_bsp.h"
#include "render/r_colormap.h"
#include "render/r_data.h"
#include "render/r_defs.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_segs.h"

// Keeps wall marks in a ring of slots and draws them over the seg just drawn. R_AddWallSplat
// places a mark on a line, moving an almost identical one or taking a slot from R_AllocWallSplat,
// which unlinks the slot's former owner. A slot is thus in the list of at most one line, the one
// its `line` field names. R_DrawWallSplats then walks the current line's list and relies on the
// seg state left by the wall drawer: linedef, ds_p, the rw_ values and the saved clip rows.
WallSplat wallsplats[MAXLEVELSPLATS];
int freewallsplat = 0;

namespace {

int16_t get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// The used part of the ring.
int ringSize() { return std::clamp(cv_maxsplats.value, 1, MAXLEVELSPLATS); }

// Worked out in floating point, since squaring Fixed lengths would overflow; capped at the largest
// Fixed.
Fixed lineLength(const Line* line) {
  const double dx = line->dx / 65536.0, dy = line->dy / 65536.0;
  const double length = std::sqrt(dx * dx + dy * dy) * 65536.0;
  return static_cast<Fixed>(std::min(length, 2147483647.0));
}

// The palette colours of paint-ball splats.
constexpr uint8_t kPaintColours[] = {112, 160, 176, 200, 215, 231, 251, 83, 168, 172, 194};

}  // namespace

// Clears the slots alone. The list heads in the lines are not touched, so the lines must start out
// without splats too.
void R_ClearLevelSplats() {
  freewallsplat = 0;
  std::memset(wallsplats, 0, sizeof wallsplats);
}

WallSplat* R_AllocWallSplat() {
  // "maxsplats" may have been lowered below the next slot.
  if (freewallsplat >= ringSize() || freewallsplat < 0) freewallsplat = 0;
  WallSplat* splat = &wallsplats[freewallsplat];
  // A slot still in use must leave its line's list before it is wiped, or that list would run on
  // into the next owner's splats.
  if (Line* line = splat->line) {
    if (!line->splats) {
      CONS_Printf("WARNING - R_AllocWallSplat: Line has no splats (%s:%i).\n", __FILE__, __LINE__);
    } else if (line->splats == splat) {
      line->splats = splat->next;
    } else {
      for (WallSplat* s = line->splats; s; s = s->next)
        if (s->next == splat) {
          s->next = splat->next;
          break;
        }
    }
  }
  std::memset(splat, 0, sizeof *splat);
  if (++freewallsplat >= ringSize()) freewallsplat = 0;
  return splat;
}

void R_AddWallSplat(Line* line, int side, const char* patchname, Fixed height, Fixed frac, int flags) {
  if (!patchname || !line || demoversion < 128) return;
  const int lump = W_CheckNumForName(patchname);
  if (lump < 0) return;
  const auto* patch = static_cast<const uint8_t*>(W_CachePatchNum(lump, PU_CACHE));
  if (!patch) return;
  const int width = get16(patch);

  Sector* other = nullptr;
  Fixed* yoffset = nullptr;
  // The sidedef opposite the one hit: side 0 looks up sidenum[1].
  const int otherside = line->sidenum[(side ^ 1) & 1];
  if (otherside >= 0 && otherside < numsides) {
    other = sides[otherside].sector;
    // A mark below the far floor or above the far ceiling is stored relative to that plane, so it
    // moves with it. With the floor at 64, a hit at 40 is kept as -24; if the floor rises to 80,
    // the mark is drawn at 56.
    if (other && height < other->floorheight) {
      yoffset = &other->floorheight;
      height -= other->floorheight;
    } else if (other && height > other->ceilingheight) {
      yoffset = &other->ceilingheight;
      height -= other->ceilingheight;
    }
  }

  // A line shorter than one unit has no room for a mark.
  const Fixed length = lineLength(line);
  if (length < FRACUNIT) return;
  const Fixed half = FixedDiv(width * 32768, length);
  const Fixed start = frac - half;
  if (start > FRACUNIT) return;
  const Fixed end = start + 2 * half;
  if (end < 0) return;
  if (other && other == line->frontsector) return;

  const Fixed v1x = line->v1->x + FixedMul(line->dx, start), v1y = line->v1->y + FixedMul(line->dy, start);
  const Fixed v2x = line->v1->x + FixedMul(line->dx, end), v2y = line->v1->y + FixedMul(line->dy, end);
  const Fixed offset = FixedMul(frac, length) - width * 32768;

  WallSplat* splat = nullptr;
  // The same patch within 7 whole units both ways is overwritten in place, so repeated hits on one
  // spot don't use up the ring.
  for (WallSplat* s = line->splats; s; s = s->next)
    if (s->patch == lump && std::abs((s->offset >> FRACBITS) - (offset >> FRACBITS)) <= 7 &&
        std::abs((s->top >> FRACBITS) - (height >> FRACBITS)) <= 7) {
      splat = s;
      break;
    }
  if (!splat) {
    splat = R_AllocWallSplat();
    // Found after taking the slot: the slot may have been this line's last.
    WallSplat* tail = line->splats;
    while (tail && tail->next) tail = tail->next;
    if (tail)
      tail->next = splat;
    else
      line->splats = splat;
    splat->line = line;
    splat->next = nullptr;
  }
  splat->patch = lump;
  splat->v1x = v1x;
  splat->v1y = v1y;
  splat->v2x = v2x;
  splat->v2y = v2y;
  splat->top = height;
  splat->offset = offset;
  splat->flags = flags;
  splat->yoffset = yoffset;
}

void R_DrawWallSplats() {
  if (!cv_splats.value || !linedef || !linedef->splats || !ds_p || !frontsector) return;
  const DrawSeg* ds = ds_p;
  for (const WallSplat* splat = linedef->splats; splat; splat = splat->next) {
    const Angle a1 = R_PointToAngle(splat->v1x, splat->v1y);
    const Angle a2 = R_PointToAngle(splat->v2x, splat->v2y);
    // Fine angles measured from the right edge of the half circle ahead. An end behind the viewer
    // gives an index past that half and would read outside viewangletox, so the splat is skipped.
    const uint32_t i1 = (a1 + ANG90 - viewangle) >> 19, i2 = (a2 + ANG90 - viewangle) >> 19;
    if (i1 >= static_cast<uint32_t>(FINEANGLES_HALF) || i2 >= static_cast<uint32_t>(FINEANGLES_HALF)) continue;
    int x1 = viewangletox[i1], x2 = viewangletox[i2];
    if (x1 >= x2) continue;
    x1 = std::max(x1, ds->x1);
    x2 = std::min(x2, ds->x2);
    if (x1 >= x2) continue;

    const auto* patch = static_cast<const uint8_t*>(W_CachePatchNum(splat->patch, PU_CACHE));
    if (!patch) continue;
    const int width = get16(patch), height = get16(patch + 2);
    // From the patch's centre to its top edge, relative to the eye: centre 64, height 32 and viewz
    // 41 give 64 + 16 - 41 = 39.
    Fixed texturemid = splat->top + (height << (FRACBITS - 1)) - viewz;
    if (splat->yoffset) texturemid += *splat->yoffset;

    switch (splat->flags & SPLATDRAWMODE_MASK) {
      case SPLATDRAWMODE_SHADE:
        if (g_PaintBallMode) {
          // Chosen by slot number, so a mark keeps its colour from frame to frame.
          g_PBColor = kPaintColours[static_cast<size_t>(splat - wallsplats) % (sizeof kPaintColours)];
          colfunc = paintballcolfunc;
        } else {
          colfunc = shadecolfunc;
        }
        break;
      case SPLATDRAWMODE_TRANS:
        if (cv_translucency.value && transtables) {
          dc_transmap = transtables + tr_transmed * TRANSTABLESIZE;
          colfunc = fuzzcolfunc;
        } else {
          colfunc = basecolfunc;
        }
        break;
      default:
        colfunc = basecolfunc;
    }
    if (!colfunc) colfunc = basecolfunc;
    if (fixedcolormap) dc_colormap = fixedcolormap;
    dc_texheight = 0;
    // Only where the wall's columns were open before it was drawn.
    mfloorclip = last_floorclip;
    mceilingclip = last_ceilingclip;

    rw_scalestep = ds->scalestep;
    // Scale is linear across the screen, so the wall's own start and step give the scale at x1.
    spryscale = ds->scale1 + (x1 - ds->x1) * rw_scalestep;
    for (dc_x = x1; dc_x <= x2; ++dc_x, spryscale += rw_scalestep) {
      // The scale is a divisor below and is cast to unsigned there, so zero and negative values
      // must not pass.
      if (spryscale <= 0) continue;
      if (!fixedcolormap && walllights) {
        uint8_t* table = walllights[std::clamp(spryscale >> LIGHTSCALESHIFT, 0, MAXLIGHTSCALE - 1)];
        const ExtraColormap* extra = frontsector->extra_colormap;
        // The offset of the light table within colormaps picks the same light level in the
        // sector's own colormap.
        dc_colormap = extra && extra->colormap && colormaps ? extra->colormap + (table - colormaps) : table;
      }
      sprtopscreen = static_cast<Fixed>(std::clamp<int64_t>(
          static_cast<int64_t>(centeryfrac) - ((static_cast<int64_t>(texturemid) * spryscale) >> FRACBITS),
          -0x7fffffffLL, 0x7fffffffLL));
      // The reciprocal in 16.16: a scale of 2.0 gives a step of about 0.5.
      dc_iscale = static_cast<Fixed>(0xffffffffu / static_cast<uint32_t>(spryscale));
      const unsigned angle = ((xtoviewangle[dc_x] + rw_centerangle) >> 19) & (FINEANGLES_HALF - 1);
      // The wall's texture position at this screen column, less the mark's left edge, is the patch
      // column. Values outside the patch are the bare wall beside it.
      const int64_t column =
          (static_cast<int64_t>(rw_offset2) - splat->offset - FixedMul(finetangent[angle], rw_distance)) >> FRACBITS;
      if (column < 0 || column >= width) continue;
      const uint8_t* entry = patch + 8 + 4 * column;
      const uint32_t ofs = static_cast<uint32_t>(entry[0]) | (static_cast<uint32_t>(entry[1]) << 8) |
                           (static_cast<uint32_t>(entry[2]) << 16) | (static_cast<uint32_t>(entry[3]) << 24);
      dc_texturemid = texturemid;
      R_DrawMaskedColumn(patch + ofs);
    }
    // The next splat and the walls after it expect the plain drawer.
    colfunc = basecolfunc;
  }
}
