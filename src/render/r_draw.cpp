// Column and span drawers, translation and translucency tables, view border.
#include "render/r_draw.h"

#include <cstring>
#include <vector>

#include "platform/i_util.h"
#include "render/r_data.h"
#include "render/r_main.h"
#include "front/st_stuff.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

// Draws the renderer's 8-bit columns and flat spans and keeps the tables and border art that go
// with them. A caller fills the dc_ or ds_ globals, then calls a drawer, which checks them, finds
// its first pixel through activeylookup plus columnofs and steps a 16.16 texture position per
// pixel. Textured columns share one wrapping loop and differ only in the pixel rule they pass to
// it. The translation, translucency and shimmer tables must be built before the drawers that use
// them run. The border is painted on screens[1] first and copied to screens[0] around the view.
int dc_x;
int dc_yl;
int dc_yh;
Fixed dc_iscale;
Fixed dc_texturemid;
int dc_texheight;
uint8_t* dc_source;
uint8_t* dc_colormap;
uint8_t* dc_transmap;
uint8_t* dc_translation;
ColumnLight* dc_lightlist;
int dc_numlights;
int dc_maxlights;

int ds_y;
int ds_x1;
int ds_x2;
Fixed ds_xfrac;
Fixed ds_yfrac;
Fixed ds_xstep;
Fixed ds_ystep;
uint8_t* ds_source;
uint8_t* ds_colormap;
uint8_t* ds_transmap;
// These three describe one flat size and must change together, because the span drawers build a
// pixel index from all of them. For side 64 the mask is 64 * 63 = 4032, the row bits of a 64 * 64
// index.
int flatsize = 64;
int flatsubtract = 6;
int flatmask = 64 * 63;

uint8_t** activeylookup;
int32_t* columnofs;

uint8_t g_PBColor;

// Static storage leaves these pointers null at start, so one must be assigned before a call goes
// through it.
DrawFunc colfunc;
DrawFunc basecolfunc;
DrawFunc fuzzcolfunc;
DrawFunc oldfuzzcolfunc;
DrawFunc transcolfunc;
DrawFunc shadecolfunc;
DrawFunc transtransfunc;
DrawFunc paintballcolfunc;
DrawFunc spanfunc;
DrawFunc basespanfunc;
DrawFunc skydrawerfunc[2];

uint8_t* transtables;
uint8_t* translationtables;

// Index 0 has no translation table, since that colour is the unchanged 0x70..0x7f ramp. Index n
// uses table n - 1, so reordering the names means reordering the cases of translatedIndex.
const char* const Color_Names[MAXSKINCOLORS] = {
    "Green", "Gray",  "Brown",  "Red",    "light gray", "light brown", "light red", "light blue",
    "Blue",  "Yellow", "Beige", "White", "Orange",     "Tan",         "Black",     "Pink",
};

namespace {

// Only the direction is stored: 1 reads the row below, -1 the row above. R_RecalcFuzzOffsets turns
// it into a byte distance.
constexpr int kFuzzPattern[FUZZTABLE] = {
    1, -1, 1, -1, 1, 1,  -1, 1, 1, -1, 1, 1, 1, -1, 1,  1,  1,  -1, -1, -1, -1, 1, -1, -1, 1,
    1, 1,  1, -1, 1, -1, 1,  1, -1, -1, 1, 1, -1, -1, -1, -1, 1, 1,  1,  1,  -1, 1, 1,  -1, 1,
};

// Bytes from one screen row to the next.
inline int rowBytes() { return vid.width; }

// Common column guard: a non-empty run inside the view's rows.
inline bool columnInView() {
  // drawWrapped and the plain loops index the row and column tables unchecked, so this must pass
  // first. Together, dc_yh >= dc_yl and dc_yh < viewheight also keep dc_yl below viewheight.
  return dc_yh >= dc_yl && dc_x >= 0 && dc_x < vid.width && dc_yl >= 0 && dc_yl <= viewheight &&
         dc_yh < vid.height && dc_yh < viewheight && activeylookup && columnofs;
}

// The texture position of the first row, brought into 0..height-1 rows.
inline Fixed wrappedStart(Fixed frac, int texheight) {
  // 64 bits, so that shifting a large height cannot overflow. The remainder keeps the sign of
  // frac, hence the correction: at height 72, a start at row -10 gives -10, then 62.
  const int64_t h = static_cast<int64_t>(texheight) << FRACBITS;
  int64_t f = frac % h;
  if (f < 0) f += h;
  return static_cast<Fixed>(f);
}

inline bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Draws dc_yl..dc_yh with `pixel(sourcebyte, dest)`, wrapping the texture
// row by dc_texheight (any height; 0 reads the rows unwrapped).
template <typename Pixel>
inline void drawWrapped(Pixel pixel) {
  int count = dc_yh - dc_yl + 1;
  // The caller must have passed columnInView, as nothing is checked from here on.
  uint8_t* dest = activeylookup[dc_yl] + columnofs[dc_x];
  const int pitch = rowBytes();
  const Fixed fracstep = dc_iscale;
  // dc_texturemid is the texture position at the row centery, so the first row is reached by
  // stepping back or forward from there. With centery 100, dc_yl 90 and a step of 0.5 rows,
  // drawing starts 5 texture rows above it.
  Fixed frac = dc_texturemid + (dc_yl - centery) * fracstep;
  const uint8_t* source = dc_source;
  const int height = dc_texheight;
  if (height <= 0) {
    while (count-- > 0) {
      pixel(source[frac >> FRACBITS], dest);
      dest += pitch;
      frac += fracstep;
    }
  } else if (isPowerOfTwo(height)) {
    // Masking also wraps negative rows: at height 128, row -1 & 127 is 127. It works only for
    // powers of two, which is why other heights take the slower branch.
    const int mask = height - 1;
    while (count >= 2) {
      pixel(source[(frac >> FRACBITS) & mask], dest);
      dest += pitch;
      frac += fracstep;
      pixel(source[(frac >> FRACBITS) & mask], dest);
      dest += pitch;
      frac += fracstep;
      count -= 2;
    }
    if (count) pixel(source[(frac >> FRACBITS) & mask], dest);
  } else {
    // With the start in 0..h-1 and the step shorter than h either way, one addition or subtraction
    // per pixel brings f back into range.
    const int64_t h = static_cast<int64_t>(height) << FRACBITS;
    // Steps of a texture row or more per pixel could skip past the
    // single subtraction; keep the step itself below one wrap.
    const int64_t step = fracstep >= 0 ? fracstep % h : -((-static_cast<int64_t>(fracstep)) % h);
    int64_t f = wrappedStart(frac, height);
    while (count-- > 0) {
      pixel(source[f >> FRACBITS], dest);
      dest += pitch;
      f += step;
      if (f >= h) f -= h;
      if (f < 0) f += h;
    }
  }
}

}  // namespace

void R_DrawColumn_8() {
  if (!columnInView() || !dc_source || !dc_colormap) return;
  const uint8_t* colormap = dc_colormap;
  // The table pointer is captured by value, since a byte store may alias a global and would force
  // a reload for each pixel.
  drawWrapped([colormap](uint8_t s, uint8_t* d) { *d = colormap[s]; });
}

void R_DrawSkyColumn_8() {
  if (!columnInView() || !dc_source || !dc_colormap) return;
  // Wrap by the texture's real height; a sky of unknown height is 256 rows.
  const int saved = dc_texheight;
  // A height of 0 would select the unwrapped branch of drawWrapped; 256 selects the masked one.
  // The caller's value is put back afterwards because the global is shared by the column drawers.
  if (dc_texheight <= 0) dc_texheight = 256;
  const uint8_t* colormap = dc_colormap;
  drawWrapped([colormap](uint8_t s, uint8_t* d) { *d = colormap[s]; });
  dc_texheight = saved;
}

void R_DrawTranslucentColumn_8() {
  if (!columnInView() || !dc_source || !dc_colormap || !dc_transmap) return;
  const uint8_t* colormap = dc_colormap;
  const uint8_t* transmap = dc_transmap;
  // The texture pixel picks a 256-byte row and the pixel on screen the entry in it: 0x20 over 0x05
  // reads entry 0x2005. The light table is applied to the blended result, so the column must be
  // drawn after whatever lies behind it.
  drawWrapped([colormap, transmap](uint8_t s, uint8_t* d) { *d = colormap[transmap[(s << 8) + *d]]; });
}

void R_DrawTranslatedTranslucentColumn_8() {
  if (!columnInView() || !dc_source || !dc_colormap || !dc_transmap || !dc_translation) return;
  const uint8_t* colormap = dc_colormap;
  const uint8_t* transmap = dc_transmap;
  const uint8_t* translation = dc_translation;
  // Translation comes before light, because its tables recolour raw indices 0x70..0x7f, which a
  // light table may already have moved elsewhere.
  drawWrapped([=](uint8_t s, uint8_t* d) { *d = colormap[transmap[(colormap[translation[s]] << 8) + *d]]; });
}

void R_DrawTranslatedColumn_8() {
  if (!columnInView() || !dc_source || !dc_colormap || !dc_translation) return;
  const int saved = dc_texheight;
  // Zero makes drawWrapped read the rows as they lie, without wrapping, so dc_source must hold
  // every row the run reaches.
  dc_texheight = 0;
  const uint8_t* colormap = dc_colormap;
  const uint8_t* translation = dc_translation;
  drawWrapped([=](uint8_t s, uint8_t* d) { *d = colormap[translation[s]]; });
  dc_texheight = saved;
}

void R_DrawShadeColumn_8() {
  if (!columnInView() || !dc_source || !colormaps || numcolormaptables <= 0) return;
  const int saved = dc_texheight;
  dc_texheight = 0;
  // A pixel value names a light table; values past the last table use it.
  const int last = numcolormaptables - 1;
  const uint8_t* maps = colormaps;
  // The source pixel is not a colour here but the number of the table that remaps the background:
  // source 3 over 0x50 reads entry 0x350. That is why dc_colormap is not required.
  drawWrapped([=](uint8_t s, uint8_t* d) { *d = maps[((s > last ? last : s) << 8) + *d]; });
  dc_texheight = saved;
}

void R_DrawFuzzColumn_8() {
  // Each pixel is read from the row above or below, so the run is kept off the view's first and
  // last rows. A run holding only row 0 becomes 1..0 and is then rejected as empty. The trimmed
  // limits stay in the globals.
  if (dc_yl == 0) dc_yl = 1;
  if (dc_yh == viewheight - 1) dc_yh = viewheight - 2;
  if (!columnInView() || !colormaps || numcolormaptables <= 6) return;
  int count = dc_yh - dc_yl + 1;
  uint8_t* dest = activeylookup[dc_yl] + columnofs[dc_x];
  const uint8_t* shade = colormaps + 6 * 256;
  const int pitch = rowBytes();
  while (count-- > 0) {
    *dest = shade[dest[fuzzoffset[fuzzpos]]];
    // The position carries over to the next column, so neighbouring columns do not all start the
    // pattern at the same place.
    if (++fuzzpos == FUZZTABLE) fuzzpos = 0;
    dest += pitch;
  }
}

void R_DrawPaintballColumn_8() {
  if (!columnInView()) return;
  int count = dc_yh - dc_yl + 1;
  uint8_t* dest = activeylookup[dc_yl] + columnofs[dc_x];
  const int pitch = rowBytes();
  while (count-- > 0) {
    *dest = g_PBColor;
    dest += pitch;
  }
}

// Uses no texture: the pixels already on screen are passed through the light table, so whatever is
// to be fogged must be drawn first.
void R_DrawFogColumn_8() {
  if (!columnInView() || !dc_colormap) return;
  int count = dc_yh - dc_yl + 1;
  uint8_t* dest = activeylookup[dc_yl] + columnofs[dc_x];
  const int pitch = rowBytes();
  while (count-- > 0) {
    *dest = dc_colormap[*dest];
    dest += pitch;
  }
}

// Splits one wall column at the light bands, which must be ordered from top to bottom, and draws
// each piece with the table of the band above the cut. For rows 10..100 with A at 0 and B at 40,
// it draws 10..40 with A and 41..100 with B. If B has flag 0x40 and its bottom is row 60, the
// second piece is 60..100. The limits and dc_colormap are changed on the way, so the caller must
// set them again for the next column.
void R_DrawColumnShadowed_8() {
  const int height = dc_yh;
  int bheight = 0;
  for (int i = 0; i < dc_numlights; ++i) {
    const ColumnLight& band = dc_lightlist[i];
    const int top = band.height >> 12;
    if (band.flags & 0x40) bheight = band.botheight >> 12;
    // The band starts at or above the rows still to draw, so nothing is drawn yet; its table
    // simply replaces the earlier one.
    if (top <= dc_yl) {
      dc_colormap = band.rcolormap;
      if ((band.flags & 0x40) && bheight > dc_yl) dc_yl = bheight;
      continue;
    }
    dc_yh = top < height ? top : height;
    R_DrawColumn_8();
    // A band that cuts the wall hides it down to its bottom edge; an edge
    // above the part just drawn hides nothing more.
    dc_yl = (band.flags & 0x40) && bheight > dc_yh ? bheight : dc_yh + 1;
    dc_colormap = band.rcolormap;
    if (dc_yl > height) return;
  }
  dc_yh = height;
  if (dc_yl <= dc_yh) R_DrawColumn_8();
}

void R_DrawSpan_8() {
  if (ds_x2 < ds_x1 || ds_x1 < 0 || ds_x2 >= viewwidth || ds_y < 0 || ds_y >= viewheight || !activeylookup ||
      !ds_source || !ds_colormap)
    return;
  uint8_t* dest = activeylookup[ds_y] + columnofs[ds_x1];
  int count = ds_x2 - ds_x1 + 1;
  // Every flat size is a power of two: masking keeps the first pixel and
  // every later one inside the flat, whatever the starting position.
  const uint32_t xmask = (static_cast<uint32_t>(flatsize) << FRACBITS) - 1;
  // Shifting by 16 - 6 = 10 leaves the row already multiplied by 64. For y = 3.5, 0x38000 >> 10 is
  // 224, and & 4032 gives 192, which is row 3; column 5 then reads byte 197.
  const int yshift = FRACBITS - flatsubtract;
  // Unsigned arithmetic makes overflow wrap in a defined way. At side 64, x = -1 becomes
  // 0xFFFF0000, which masks to column 63.
  uint32_t xfrac = static_cast<uint32_t>(ds_xfrac);
  uint32_t yfrac = static_cast<uint32_t>(ds_yfrac);
  const uint32_t xstep = static_cast<uint32_t>(ds_xstep);
  const uint32_t ystep = static_cast<uint32_t>(ds_ystep);
  const uint32_t fmask = static_cast<uint32_t>(flatmask);
  const uint8_t* source = ds_source;
  const uint8_t* colormap = ds_colormap;
  while (count-- > 0) {
    xfrac &= xmask;
    *dest++ = colormap[source[((yfrac >> yshift) & fmask) | (xfrac >> FRACBITS)]];
    xfrac += xstep;
    yfrac += ystep;
  }
}

void R_DrawTranslucentSpan_8() {
  if (ds_x2 < ds_x1 || ds_x1 < 0 || ds_x2 >= viewwidth || ds_y < 0 || ds_y >= viewheight || !activeylookup ||
      !ds_source || !ds_colormap || !ds_transmap)
    return;
  uint8_t* dest = activeylookup[ds_y] + columnofs[ds_x1];
  int count = ds_x2 - ds_x1 + 1;
  const uint32_t xmask = (static_cast<uint32_t>(flatsize) << FRACBITS) - 1;
  const int yshift = FRACBITS - flatsubtract;
  uint32_t xfrac = static_cast<uint32_t>(ds_xfrac);
  uint32_t yfrac = static_cast<uint32_t>(ds_yfrac);
  const uint32_t fmask = static_cast<uint32_t>(flatmask);
  while (count-- > 0) {
    xfrac &= xmask;
    const uint8_t s = ds_source[((yfrac >> yshift) & fmask) | (xfrac >> FRACBITS)];
    *dest = ds_colormap[ds_transmap[(s << 8) + *dest]];
    // Advanced separately because the pixel is both read and written by the line above.
    ++dest;
    xfrac += static_cast<uint32_t>(ds_xstep);
    yfrac += static_cast<uint32_t>(ds_ystep);
  }
}

void R_DrawFogSpan_8() {
  if (ds_x2 < ds_x1 || ds_x1 < 0 || ds_x2 >= viewwidth || ds_y < 0 || ds_y >= viewheight || !activeylookup ||
      !ds_colormap)
    return;
  uint8_t* dest = activeylookup[ds_y] + columnofs[ds_x1];
  for (int count = ds_x2 - ds_x1 + 1; count > 0; --count, ++dest) *dest = ds_colormap[*dest];
}

void R_DrawSpanNoWrap() {}

int fuzzoffset[FUZZTABLE];
int fuzzpos;

// Must run again whenever vid.width changes, or the shimmer reads from the wrong row. At width 320
// the entries become 320 and -320; before the first call they are 0 and a pixel would read itself.
void R_RecalcFuzzOffsets() {
  for (int i = 0; i < FUZZTABLE; ++i) fuzzoffset[i] = kFuzzPattern[i] * vid.width;
}

namespace {

// Maps step e (0..15) of the 0x70..0x7f ramp to a palette index for one table. Some ramps are
// joined from two runs: in table 7, e = 8 gives 0xCF and e = 9 gives 0xF0.
uint8_t translatedIndex(int table, int e) {
  switch (table) {
    case 0: return static_cast<uint8_t>(0x60 + e);
    case 1: return static_cast<uint8_t>(0x40 + e);
    case 2: return static_cast<uint8_t>(0x20 + e);
    case 3: return static_cast<uint8_t>(0x58 + e);
    case 4: return static_cast<uint8_t>(0x38 + e);
    case 5: return static_cast<uint8_t>(0xB0 + e);
    case 6: return static_cast<uint8_t>(0xC0 + e);
    case 7: return static_cast<uint8_t>(e <= 8 ? 0xC7 + e : 0xE7 + e);
    case 8: return static_cast<uint8_t>(e < 8 ? 0xE0 + e : 0x98 + e);
    case 9: return static_cast<uint8_t>(0x80 + e);
    case 10: return static_cast<uint8_t>(e == 0 ? 4 : 0x4F + e);
    case 11: return static_cast<uint8_t>(0xD0 + e);
    case 12: return static_cast<uint8_t>(0x30 + e);
    case 13:
      if (e <= 2) return 5;
      if (e <= 4) return static_cast<uint8_t>(e + 2);
      if (e <= 6) return 6;
      if (e <= 8) return static_cast<uint8_t>(e - 1);
      if (e <= 11) return 7;
      return static_cast<uint8_t>(e - 7);
    default: return static_cast<uint8_t>(0x10 + e);
  }
}

// The order must match the tr_ constants, because table t starts at t * TRANSTABLESIZE.
constexpr const char* kTransLumps[NUMTRANSTABLES] = {"TRANSMED", "TRANSMOR", "TRANSHI", "TRANSFIR", "TRANSFX1"};

}  // namespace

void R_InitTranslationTables() {
  // Allocated only once; a later call refills the same block, so pointers into it stay valid.
  if (!transtables) transtables = static_cast<uint8_t*>(Z_Malloc(NUMTRANSTABLES * TRANSTABLESIZE, PU_STATIC, nullptr));
  for (int t = 0; t < NUMTRANSTABLES; ++t) {
    const int lump = W_GetNumForName(kTransLumps[t]);
    // A short lump leaves the rest of its table as it was; a long one is cut.
    const int length = W_LumpLength(lump);
    // The lump is read whole into a buffer of its own length, since a long one would otherwise run
    // over the next table.
    std::vector<uint8_t> data(static_cast<size_t>(length > 0 ? length : 0));
    if (length > 0) W_ReadLump(lump, data.data());
    std::memcpy(transtables + t * TRANSTABLESIZE, data.data(),
                static_cast<size_t>(length < TRANSTABLESIZE ? (length > 0 ? length : 0) : TRANSTABLESIZE));
  }
  if (!translationtables)
    translationtables = static_cast<uint8_t*>(Z_Malloc((MAXSKINCOLORS - 1) * 256, PU_STATIC, nullptr));
  for (int t = 0; t < MAXSKINCOLORS - 1; ++t) {
    // Only the ramp 0x70..0x7f is recoloured and every other index maps to itself. In table 2,
    // 0x75 has e = 5 and becomes 0x25.
    for (int i = 0; i < 256; ++i) {
      translationtables[t * 256 + i] =
          (i >= 0x70 && i <= 0x7f) ? translatedIndex(t, i & 15) : static_cast<uint8_t>(i);
    }
  }
}

int viewborderlump[8];

namespace {

// The border pieces, cached for the whole run and checked once so that
// drawing them never reads outside a lump.
const Patch* borderpatches[8];

}  // namespace

void R_InitViewBorder() {
  // Listed in the order of the BRDR_ constants, which index borderpatches when drawing.
  static const char* const names[8] = {"brdr_t", "brdr_b", "brdr_l", "brdr_r",
                                       "brdr_tl", "brdr_tr", "brdr_bl", "brdr_br"};
  for (int i = 0; i < 8; ++i) {
    viewborderlump[i] = W_GetNumForName(names[i]);
    borderpatches[i] = static_cast<const Patch*>(W_CachePatchNum(viewborderlump[i], PU_STATIC));
  }
}

void R_VideoErase(unsigned offset, int count) {
  if (count <= 0 || !screens[0] || !screens[1]) return;
  const size_t size = static_cast<size_t>(vid.width) * static_cast<size_t>(vid.height);
  // A negative offset cast to unsigned becomes huge and is rejected here. Comparing count with
  // size - offset below then avoids a sum that could overflow.
  if (offset >= size) return;
  if (static_cast<size_t>(count) > size - offset) count = static_cast<int>(size - offset);
  std::memcpy(screens[0] + offset, screens[1] + offset, static_cast<size_t>(count));
}

namespace {

// The border applies to a single reduced view only: split views and a view
// that fills the screen have none.
bool hasBorder() { return !cv_splitscreen.value && scaledviewwidth != vid.width; }

// The pieces sit at real pixel positions around the view window, drawn
// 1:1 on the back screen whatever the mode's scale.
void drawBorderPatch(int piece, int x, int y) {
  if (borderpatches[piece]) V_DrawPatchEx(VEX_NOSCALE | VEX_SCREEN1, x, y, borderpatches[piece], nullptr);
}

}  // namespace

// Paints only screens[1]; nothing shows until R_DrawViewBorder copies it. A view of full width but
// reduced height gets the tiled background without edge pieces.
void R_FillBackScreen() {
  if (cv_splitscreen.value) return;
  if (scaledviewwidth == vid.width && viewheight == vid.height) return;
  if (!screens[1]) return;
  if (scr_borderpatch) {
    for (int y = 0; y < vid.height; ++y) {
      uint8_t* dest = screens[1] + static_cast<size_t>(y) * vid.width;
      // The background is a 64 by 64 tile: screen row 70 uses tile row 6, at byte 384. At width
      // 800, twelve whole copies cover 768 pixels and the last 32 are copied separately.
      const uint8_t* src = scr_borderpatch + ((y & 63) << 6);
      int x = 0;
      for (; x + 64 <= vid.width; x += 64) std::memcpy(dest + x, src, 64);
      if (x < vid.width) std::memcpy(dest + x, src, static_cast<size_t>(vid.width - x));
    }
  }
  if (scaledviewwidth == vid.width) return;
  for (int x = 0; x < scaledviewwidth; x += 8) {
    drawBorderPatch(BRDR_T, viewwindowx + x, viewwindowy - 8);
    drawBorderPatch(BRDR_B, viewwindowx + x, viewwindowy + viewheight);
  }
  for (int y = 0; y < viewheight; y += 8) {
    drawBorderPatch(BRDR_L, viewwindowx - 8, viewwindowy + y);
    drawBorderPatch(BRDR_R, viewwindowx + scaledviewwidth, viewwindowy + y);
  }
  // The corners come last, so they cover the ends of the edge runs wherever those overlap them.
  drawBorderPatch(BRDR_TL, viewwindowx - 8, viewwindowy - 8);
  drawBorderPatch(BRDR_TR, viewwindowx + scaledviewwidth, viewwindowy - 8);
  drawBorderPatch(BRDR_BL, viewwindowx - 8, viewwindowy + viewheight);
  drawBorderPatch(BRDR_BR, viewwindowx + scaledviewwidth, viewwindowy + viewheight);
}

void R_DrawViewBorder() {
  if (!hasBorder() || !screens[0] || !screens[1]) return;
  // For a 320x200 screen, a 32-row status bar and a 288x144 view, top is 12 and side is 16. The
  // first copy takes 12 * 320 + 16 = 3856 bytes: the rows above the view and the left margin of
  // its first row.
  const int top = (vid.height - stbarheight - viewheight) >> 1;
  const int side = (vid.width - scaledviewwidth) >> 1;
  R_VideoErase(0, top * vid.width + side);
  // Starts at the right margin of the view's last row: 156 * 320 - 16 = 49904 in the same example.
  // Another 3856 bytes end at row 168, where the status bar begins.
  const int ofs = (top + viewheight) * vid.width - side;
  R_VideoErase(static_cast<unsigned>(ofs), top * vid.width + side);
  // The right margin of each row and the left margin of the next, one
  // block per row: a single block copy across rows would also copy the
  // back screen over the view itself.
  if (side <= 0) return;
  const size_t size = static_cast<size_t>(vid.width) * static_cast<size_t>(vid.height);
  // One pass fewer than there are view rows, since the two copies above already did the first left
  // and the last right margin.
  for (int row = 0; row < viewheight - 1; ++row) {
    const size_t at = static_cast<size_t>(top + 1 + row) * static_cast<size_t>(vid.width) - static_cast<size_t>(side);
    if (at + static_cast<size_t>(2 * side) > size) break;
    std::memcpy(screens[0] + at, screens[1] + at, static_cast<size_t>(2 * side));
  }
}
