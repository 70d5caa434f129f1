// Palettes, text colour maps and 2D picture drawing.
#include "core/v_video.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glib.h>

#include "core/command.h"
#include "core/console.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "platform/i_video.h"
#include "render/r_data.h"
#include "render/r_draw.h"
#include "render/screen.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

// Draws 8-bit pictures, rectangles, fills, fades and text into the screen buffers, and prepares
// the palette and colour maps they are shown with. V_Init must first divide the video buffer into
// screens, and the text colour maps exist only once V_InitializeColormaps has run. Patches and
// characters end in V_DrawPatchEx, which scales, clips and recolours them column by column. Text
// goes from bytes to code points to glyph entries, which V_MapGraphicalCharacters collects from
// the lump names of the open archives. Rectangle calls scale their arguments, clip them to the
// screen and then touch rows of pixels.
uint8_t* pLocalPalette = nullptr;
// Counts only whole palettes of 256 colours in the copy. LoadPalette refuses anything shorter than
// one, so after a successful load this is at least 1 and palette 0 can serve as the fallback.
int numpalettes = 0;
// Entries are null until V_InitializeColormaps fills them; the drawing code tests for null before
// it uses one. Each map is 256 bytes, indexed by palette index and giving a palette index.
uint8_t* l_ColorMaps[NUMTEXTCOLORMAPS] = {};
Fixed dirtybox[4] = {};

// Row 0 is all but the identity; rows 1-4 brighten the dark end more and
// more. Every row ends at 255.
const uint8_t gammatable[NUMGAMMALEVELS][256] = {
    {
       1,   2,   3,   4,   5,   6,   7,   8,   9,  10,  11,  12,  13,  14,  15,  16,
      17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,
      33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,
      49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,
      65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,
      81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,
      97,  98,  99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
     113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128,
     128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143,
     144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159,
     160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175,
     176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191,
     192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207,
     208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223,
     224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239,
     240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255,
    },
    {
       2,   4,   5,   7,   8,   9,  11,  12,  13,  15,  16,  17,  19,  20,  21,  22,
      23,  25,  26,  27,  28,  29,  31,  32,  33,  34,  35,  36,  38,  39,  40,  41,
      42,  43,  44,  45,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,
      60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,
      76,  77,  78,  79,  80,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,
      93,  94,  95,  96,  97,  98,  99, 100, 101, 102, 103, 104, 105, 106, 107, 108,
     109, 110, 111, 112, 113, 114, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
     124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139,
     140, 141, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154,
     155, 156, 157, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169,
     170, 171, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 182, 183,
     184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 193, 194, 195, 196, 197, 198,
     199, 200, 201, 202, 203, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 212,
     213, 214, 215, 216, 217, 218, 219, 220, 220, 221, 222, 223, 224, 225, 226, 227,
     228, 229, 229, 230, 231, 232, 233, 234, 235, 236, 237, 237, 238, 239, 240, 241,
     242, 243, 244, 244, 245, 246, 247, 248, 249, 250, 251, 251, 252, 253, 254, 255,
    },
    {
       4,   7,   9,  11,  13,  15,  17,  19,  20,  22,  24,  25,  27,  28,  30,  31,
      33,  34,  36,  37,  38,  40,  41,  43,  44,  45,  47,  48,  49,  50,  52,  53,
      54,  55,  57,  58,  59,  60,  61,  63,  64,  65,  66,  67,  68,  70,  71,  72,
      73,  74,  75,  76,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,
      90,  91,  93,  94,  95,  96,  97,  98,  99, 100, 101, 102, 103, 104, 105, 106,
     107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 120, 121,
     122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 136,
     137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 146, 147, 148, 149, 150, 151,
     152, 153, 154, 155, 155, 156, 157, 158, 159, 160, 161, 162, 162, 163, 164, 165,
     166, 167, 168, 168, 169, 170, 171, 172, 173, 174, 174, 175, 176, 177, 178, 179,
     180, 180, 181, 182, 183, 184, 185, 185, 186, 187, 188, 189, 190, 190, 191, 192,
     193, 194, 195, 195, 196, 197, 198, 199, 199, 200, 201, 202, 203, 204, 204, 205,
     206, 207, 208, 208, 209, 210, 211, 212, 212, 213, 214, 215, 216, 216, 217, 218,
     219, 220, 220, 221, 222, 223, 223, 224, 225, 226, 227, 227, 228, 229, 230, 231,
     231, 232, 233, 234, 234, 235, 236, 237, 237, 238, 239, 240, 241, 241, 242, 243,
     244, 244, 245, 246, 247, 247, 248, 249, 250, 250, 251, 252, 253, 253, 254, 255,
    },
    {
       8,  12,  16,  19,  22,  25,  27,  29,  32,  34,  36,  38,  40,  42,  44,  45,
      47,  49,  51,  52,  54,  55,  57,  58,  60,  61,  63,  64,  66,  67,  69,  70,
      71,  73,  74,  75,  76,  78,  79,  80,  82,  83,  84,  85,  86,  88,  89,  90,
      91,  92,  93,  95,  96,  97,  98,  99, 100, 101, 102, 103, 104, 105, 107, 108,
     109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124,
     125, 126, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 138,
     139, 140, 141, 142, 143, 144, 145, 146, 146, 147, 148, 149, 150, 151, 152, 152,
     153, 154, 155, 156, 157, 157, 158, 159, 160, 161, 162, 162, 163, 164, 165, 166,
     166, 167, 168, 169, 170, 170, 171, 172, 173, 174, 174, 175, 176, 177, 177, 178,
     179, 180, 181, 181, 182, 183, 184, 184, 185, 186, 187, 187, 188, 189, 190, 190,
     191, 192, 193, 193, 194, 195, 195, 196, 197, 198, 198, 199, 200, 201, 201, 202,
     203, 203, 204, 205, 205, 206, 207, 208, 208, 209, 210, 210, 211, 212, 212, 213,
     214, 215, 215, 216, 217, 217, 218, 219, 219, 220, 221, 221, 222, 223, 223, 224,
     225, 225, 226, 227, 227, 228, 229, 229, 230, 231, 231, 232, 233, 233, 234, 235,
     235, 236, 237, 237, 238, 239, 239, 240, 240, 241, 242, 242, 243, 244, 244, 245,
     246, 246, 247, 247, 248, 249, 249, 250, 251, 251, 252, 253, 253, 254, 254, 255,
    },
    {
      16,  23,  28,  32,  36,  39,  43,  45,  48,  51,  53,  56,  58,  60,  62,  64,
      66,  68,  70,  72,  74,  75,  77,  79,  80,  82,  83,  85,  86,  88,  89,  91,
      92,  93,  95,  96,  97,  99, 100, 101, 103, 104, 105, 106, 107, 109, 110, 111,
     112, 113, 114, 115, 116, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128,
     129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 138, 139, 140, 141, 142, 143,
     144, 145, 146, 146, 147, 148, 149, 150, 151, 152, 152, 153, 154, 155, 156, 157,
     157, 158, 159, 160, 161, 161, 162, 163, 164, 164, 165, 166, 167, 168, 168, 169,
     170, 171, 171, 172, 173, 173, 174, 175, 176, 176, 177, 178, 179, 179, 180, 181,
     181, 182, 183, 183, 184, 185, 185, 186, 187, 188, 188, 189, 190, 190, 191, 192,
     192, 193, 194, 194, 195, 195, 196, 197, 197, 198, 199, 199, 200, 201, 201, 202,
     202, 203, 204, 204, 205, 206, 206, 207, 207, 208, 209, 209, 210, 210, 211, 212,
     212, 213, 213, 214, 215, 215, 216, 216, 217, 218, 218, 219, 219, 220, 220, 221,
     222, 222, 223, 223, 224, 224, 225, 226, 226, 227, 227, 228, 228, 229, 229, 230,
     231, 231, 232, 232, 233, 233, 234, 234, 235, 235, 236, 236, 237, 238, 238, 239,
     239, 240, 240, 241, 241, 242, 242, 243, 243, 244, 244, 245, 245, 246, 246, 247,
     247, 248, 248, 249, 249, 250, 251, 251, 252, 252, 253, 253, 254, 254, 255, 255,
    },
};

namespace {

constexpr int PU_STATIC_TAG = PU_STATIC;
constexpr int PU_CACHE_TAG = PU_CACHE;

// The variable belongs to the game's settings; it is found by name so the
// palette can be loaded before they are registered (row 0 then).
int GammaLevel() {
  // The pointer is kept once the search succeeds, and until then each call searches again. A value
  // outside the table's rows counts as row 0, so the result can index gammatable directly.
  static const ConsoleVariable* gamma = nullptr;
  if (!gamma) gamma = CV_FindVar("gamma");
  const int level = gamma ? gamma->value : 0;
  return level < 0 || level >= NUMGAMMALEVELS ? 0 : level;
}

// Frees the copy and loads `lump` through the current gamma row. The lump
// is held static while the copy is allocated, so making room for the copy
// cannot purge its own source.
bool palettewarned = false;

// With required set, a lump that is too short or unreadable goes to I_Error; otherwise it is
// reported and false comes back. Both checks come before the old copy is freed, so a refused
// optional lump leaves the current palette as it was.
bool LoadPalette(int lump, const char* name, bool required) {
  const size_t length = static_cast<size_t>(W_LumpLength(lump));
  if (length < 768) {
    if (required)
      I_Error("LoadPalette: lump \"%s\" holds %zu bytes, less than one palette of 768", name, length);
    CONS_Printf("LoadPalette: lump \"%s\" holds %zu bytes, less than one palette of 768\n", name, length);
    return false;
  }
  const uint8_t* src = static_cast<const uint8_t*>(W_CacheLumpNum(lump, PU_STATIC_TAG));
  if (!src) {
    if (required) I_Error("LoadPalette: cannot read lump \"%s\"", name);
    CONS_Printf("LoadPalette: cannot read lump \"%s\"\n", name);
    return false;
  }
  // Three source bytes become four, the last a constant 255. A PLAYPAL of 10752 bytes gives 3584
  // entries and so 14 palettes. A lump of 800 bytes gives 266 entries but only one palette: the
  // ten left over are copied and never selected.
  const size_t entries = length / 3;
  if (pLocalPalette) Z_Free(pLocalPalette);
  pLocalPalette = static_cast<uint8_t*>(Z_Malloc(entries * 4, PU_STATIC_TAG, reinterpret_cast<void**>(&pLocalPalette)));
  const uint8_t* gamma = gammatable[GammaLevel()];
  for (size_t i = 0; i < entries; i++) {
    pLocalPalette[i * 4 + 0] = gamma[src[i * 3 + 0]];
    pLocalPalette[i * 4 + 1] = gamma[src[i * 3 + 1]];
    pLocalPalette[i * 4 + 2] = gamma[src[i * 3 + 2]];
    pLocalPalette[i * 4 + 3] = 255;
  }
  numpalettes = static_cast<int>(entries / 256);
  // A new lump may hold a different number of palettes, so the message about a missing one is
  // allowed to appear once more.
  palettewarned = false;
  // The source was locked only for the conversion. From here on the zone may drop it, since the
  // colours now live in pLocalPalette.
  Z_ChangeTag(const_cast<uint8_t*>(src), PU_CACHE_TAG);
  return true;
}

void LoadPlaypal() { LoadPalette(W_GetNumForName("PLAYPAL"), "PLAYPAL", true); }

// Expects a non-negative number and a loaded copy. A palette is 256 entries of 4 bytes, so palette
// 2 starts at byte 2048.
void ShowPalette(int palette) {
  if (palette >= numpalettes) {
    // Said once per loaded lump: the status bar asks again every tic.
    if (!palettewarned)
      CONS_Printf("V_SetPalette: palette %d is beyond the %d loaded, showing palette 0\n", palette, numpalettes);
    palettewarned = true;
    palette = 0;
  }
  I_SetPalette(pLocalPalette + static_cast<size_t>(palette) * 1024);
}

// Rounds to the nearest integer; exactly one half rounds down.
int RoundHalfDown(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

uint8_t* Screen(int scrn) {
  // The low 16 bits are the screen number and the bits above carry drawing flags, so they are
  // masked off first. Numbers above 3 give null, which the callers treat as nothing to do; the
  // fifth buffer set by V_Init cannot be reached this way.
  scrn &= 0xffff;
  if (scrn < 0 || scrn > 3) return nullptr;
  return screens[scrn];
}

bool ScreenReady() { return vid.width > 0 && vid.height > 0; }

// Clips the rectangle (x, y, w, h) to the screen; false when nothing is left.
bool ClipToScreen(int& x, int& y, int& w, int& h) {
  // The part left of the screen is taken off the width before x moves to 0: x = -10 with w = 50
  // becomes x = 0 with w = 40. Doing it the other way round would lose the amount to subtract.
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (w > vid.width - x) w = vid.width - x;
  if (h > vid.height - y) h = vid.height - y;
  return w > 0 && h > 0;
}

// Clips a copy between two rectangles of the same size so that both lie
// inside the screen.
bool ClipCopy(int& sx, int& sy, int& w, int& h, int& dx, int& dy) {
  // Both corners move by the larger overhang, so each source pixel still lands on its own
  // destination pixel. With sx = -4 and dx = -10 the shift is 10, giving sx = 6, dx = 0 and a
  // width 10 smaller.
  const int lx = std::max(0 - sx, 0 - dx);
  if (lx > 0) {
    sx += lx;
    dx += lx;
    w -= lx;
  }
  const int ty = std::max(0 - sy, 0 - dy);
  if (ty > 0) {
    sy += ty;
    dy += ty;
    h -= ty;
  }
  // The width is held to the room left in both rectangles. A corner beyond the right edge makes
  // that room negative, which the final test turns into false.
  w = std::min({w, vid.width - sx, vid.width - dx});
  h = std::min({h, vid.height - sy, vid.height - dy});
  return w > 0 && h > 0;
}

// A length of the 320x200 layout in real pixels, truncated. The factors
// are fixed-point quotients cut at 1/65536, which would make 200 rows of a
// 480-row screen 479.99 and leave the last row out: the cut is added back.
int ScaleSize(int n, float scale) {
  // The correction grows with the length, n / 65536, and points away from zero so that negative
  // lengths are treated alike. For 200 rows it adds about 0.003, enough to lift 479.999 over 480
  // before the cast truncates.
  const double v = n * static_cast<double>(scale);
  return static_cast<int>(v + (v < 0 ? -1.0 : 1.0) * (std::abs(n) / 65536.0));
}

// The reciprocal of a 16.16 factor, again in 16.16: how far to move in the source for one screen
// pixel. A factor of 2.0 (131072) gives 32768, half a source pixel. A zero factor gives a huge
// step instead of a division by zero.
int64_t ScaleStep(Fixed scale) { return scale == 0 ? 0x7fffffff : (int64_t{1} << 32) / scale; }

// Stands in for whichever of the two tables a caller left out, so that DrawPostRows can do the
// same double lookup for each recoloured pixel. The array is filled on first use and shared by
// later calls.
const uint8_t* IdentityMap() {
  static uint8_t identity[256];
  static bool built = false;
  if (!built) {
    for (int i = 0; i < 256; i++) identity[i] = static_cast<uint8_t>(i);
    built = true;
  }
  return identity;
}

}  // namespace

// ---- Palette ---------------------------------------------------------------

void V_SetPalette(int palette) {
  // Loads PLAYPAL on first use, which covers a V_Init that ran before an archive was open. The
  // mask then keeps the number non-negative: -1 becomes 16777215, which lies beyond the loaded
  // palettes and so shows palette 0.
  if (!pLocalPalette) LoadPlaypal();
  ShowPalette(palette & 0xffffff);
}

void V_SetPaletteLump(const char* name) {
  const int lump = W_GetNumForName(name);
  // The new lump replaces the copy that later V_SetPalette calls index, not just the colours on
  // show now. If the lump is refused, neither the copy nor the display changes.
  if (LoadPalette(lump, name, false)) ShowPalette(0);
}

// The gamma row is baked into the copy while loading, so a new setting needs a fresh conversion
// from the lump. The source is PLAYPAL again even if V_SetPaletteLump had put another lump in
// place, and the display returns to palette 0.
void CV_usegamma_OnChange() {
  LoadPlaypal();
  ShowPalette(0);
}

void V_Init() {
  // Start-up and the platform tests set a buffer before any archive is
  // open; the palette then waits for the first V_SetPalette.
  if (W_CheckNumForName("PLAYPAL") >= 0) LoadPlaypal();
  // The five screens lie one after another in a single buffer, so vid.buffer must hold five times
  // this size. Without a buffer the pointers become null, and drawing code that tests for that
  // does nothing.
  const size_t size = static_cast<size_t>(vid.width) * static_cast<size_t>(vid.height) *
                      static_cast<size_t>(std::max(vid.bytesperpixel, 1));
  for (int i = 0; i < 5; i++) screens[i] = vid.buffer ? vid.buffer + size * static_cast<size_t>(i) : nullptr;
}

// ---- Colour maps -----------------------------------------------------------

V_RGB V_HSVtoRGB(V_HSV hsv) {
  const int v = hsv.v;
  const int s = hsv.s;
  if (s == 0) return {hsv.v, hsv.v, hsv.v};
  const int h = hsv.h;
  // The position inside a 60-step sector, spread over 0 to 250. For hue 90 with saturation and
  // value 255, f is 127, p is 0 and q is 129, so sector 1 yields red 129, green 255, blue 0.
  const int f = (h % 60) * 255 / 60;
  const int p = (256 - s) * v / 256;
  const int q = (256 - s * f / 256) * v / 256;
  const int t = (256 - (256 - f) * s / 256) * v / 256;
  auto rgb = [](int r, int g, int b) {
    return V_RGB{static_cast<uint8_t>(std::clamp(r, 0, 255)), static_cast<uint8_t>(std::clamp(g, 0, 255)),
                 static_cast<uint8_t>(std::clamp(b, 0, 255))};
  };
  switch (h / 60) {
    case 0: return rgb(v, t, p);
    case 1: return rgb(q, v, p);
    case 2: return rgb(p, v, t);
    case 3: return rgb(p, q, v);
    default: return rgb(t, p, v);
  }
}

// Distances are squared differences in RGB, not in HSV. An exact match ends the search, and among
// equally near colours the lowest index wins because only a strictly smaller distance replaces the
// best. The table must hold 256 entries.
int V_BestHSVMatch(const V_HSV* table, V_HSV hsv) {
  const V_RGB want = V_HSVtoRGB(hsv);
  int best = 0;
  int bestdist = 0x7fffffff;
  for (int i = 0; i < 256; i++) {
    const V_RGB c = V_HSVtoRGB(table[i]);
    if (c.r == want.r && c.g == want.g && c.b == want.b) return i;
    const int dr = c.r - want.r, dg = c.g - want.g, db = c.b - want.b;
    const int dist = dr * dr + dg * dg + db * db;
    if (dist < bestdist) {
      bestdist = dist;
      best = i;
    }
  }
  return best;
}

namespace {

V_HSV ToHSV(int r, int g, int b) {
  const int v = std::max({r, g, b});
  const int mn = std::min({r, g, b});
  // Black has no saturation or hue to compute, and going on would divide by zero.
  if (v == 0) return {0, 0, 0};
  const int s = (v - mn) * 255 / v;
  int h = 0;
  if (s != 0) {
    if (v == r)
      h = 43 * (g - b) / v;
    else if (v == g)
      h = 85 + 43 * (b - r) / v;
    else
      h = 43 * (r - g) / v - 85;
  }
  return {static_cast<uint8_t>(h), static_cast<uint8_t>(s), static_cast<uint8_t>(v)};
}

// Lifts middle values by a fixed step and sends bright ones straight to white: 20 stays 20, 40
// becomes 56, 100 becomes 132 and 192 becomes 255.
uint8_t Brighten(int v) {
  if (v > 191) return 255;
  if (v >= 64) return static_cast<uint8_t>(v + 32);
  if (v >= 32) return static_cast<uint8_t>(v + 16);
  return static_cast<uint8_t>(v);
}

}  // namespace

// Builds each map by asking, for every palette colour, which palette entry comes nearest to a
// recoloured version of it. Maps 0 and 8 are the identity, 1 to 7 are tints, and 9 to 12 are
// greys. Maps from an earlier call are freed first, so pointers handed out by V_ReturnColormapPtr
// do not survive a second call.
void V_InitializeColormaps() {
  for (auto& map : l_ColorMaps)
    if (map) Z_Free(map);
  const int lump = W_GetNumForName("PLAYPAL");
  if (W_LumpLength(lump) < 768)
    I_Error("V_InitializeColormaps: lump \"PLAYPAL\" holds %d bytes, less than one palette of 768",
            static_cast<int>(W_LumpLength(lump)));
  const uint8_t* pal = static_cast<const uint8_t*>(W_CacheLumpNum(lump, PU_STATIC_TAG));
  V_HSV hsv[256];
  int sum[256];
  // Everything needed later is copied into hsv and sum in this one pass. The lump can therefore be
  // released before the maps are allocated, and the searches below no longer depend on it.
  for (int k = 0; k < 256; k++) {
    const int r = pal[k * 3], g = pal[k * 3 + 1], b = pal[k * 3 + 2];
    hsv[k] = ToHSV(r, g, b);
    sum[k] = r + g + b;
  }
  Z_ChangeTag(const_cast<uint8_t*>(pal), PU_CACHE_TAG);

  for (int m = 0; m < NUMTEXTCOLORMAPS; m++)
    l_ColorMaps[m] = static_cast<uint8_t*>(Z_Malloc(256, PU_STATIC_TAG, reinterpret_cast<void**>(&l_ColorMaps[m])));
  for (int k = 0; k < 256; k++) l_ColorMaps[0][k] = l_ColorMaps[8][k] = static_cast<uint8_t>(k);

  static constexpr uint8_t hues[7] = {0, 30, 42, 85, 128, 170, 213};
  for (int m = 1; m <= 7; m++) {
    // The tints take brightness in two ways. Maps 2, 3 and 5 square it, which darkens the middle:
    // 128 becomes 64 and 255 becomes 254. The others use twelve coarse steps of the colour sum,
    // from 89 for black (sum 0) to 221 for white (sum 765), so their dark colours stay readable.
    const bool squared = m == 2 || m == 3 || m == 5;
    for (int k = 0; k < 256; k++) {
      const int v = squared ? hsv[k].v * hsv[k].v / 256 : (sum[k] / 64) * 12 + 89;
      l_ColorMaps[m][k] = static_cast<uint8_t>(V_BestHSVMatch(hsv, {hues[m - 1], 255, static_cast<uint8_t>(v)}));
    }
  }
  // Saturation 0 makes these four maps grey. They keep the colour's value brightened, as it is,
  // halved and quartered: a value of 100 searches for greys 132, 100, 50 and 25.
  for (int k = 0; k < 256; k++) {
    const int v = hsv[k].v;
    l_ColorMaps[9][k] = static_cast<uint8_t>(V_BestHSVMatch(hsv, {0, 0, Brighten(v)}));
    l_ColorMaps[10][k] = static_cast<uint8_t>(V_BestHSVMatch(hsv, {0, 0, static_cast<uint8_t>(v)}));
    l_ColorMaps[11][k] = static_cast<uint8_t>(V_BestHSVMatch(hsv, {0, 0, static_cast<uint8_t>(v >> 1)}));
    l_ColorMaps[12][k] = static_cast<uint8_t>(V_BestHSVMatch(hsv, {0, 0, static_cast<uint8_t>(v >> 2)}));
  }
}

// The parameter is unsigned, so a negative number from a caller arrives as a large one and is
// refused too. The result can also be null for a valid number while the maps have not been built.
uint8_t* V_ReturnColormapPtr(unsigned i) { return i > 12 ? nullptr : l_ColorMaps[i]; }

// ---- Patch checks ----------------------------------------------------------

namespace {

// Joins the bytes in little-endian order one at a time, so neither the alignment of the data nor
// the byte order of the machine matters. The cast restores the sign, which V_CheckPatch needs to
// spot negative sizes.
int16_t Get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
int32_t Get32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
void Put16(uint8_t* p, int v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

namespace {

// One pass over the columns; ends a column at the first post that leaves
// the lump. Returns false when it had to change a byte.
bool CheckColumns(uint8_t* b, size_t length, int width, const char* name, bool report) {
  bool clean = true;
  for (int c = 0; c < width; c++) {
    // Trusts the offset: V_CheckPatch has already cut the width so that each remaining column
    // starts after the column table and inside the lump.
    size_t pos = static_cast<size_t>(Get32(b + 8 + 4 * c));
    while (b[pos] != POST_END) {
      // A post is a top byte, a length byte, a padding byte, the pixels and another padding byte,
      // so one at byte 20 with 16 pixels is followed by byte 40. When the post starts on the
      // lump's last byte there is no length byte to read; any byte will do then, since the next
      // test refuses the post anyway.
      const size_t next = pos + 4 + b[pos + 1 < length ? pos + 1 : pos];
      // The following position must itself lie inside the lump, because the loop reads it next as
      // a top byte or an end mark. A post that fits exactly but leaves no room for the end mark is
      // refused as well.
      if (pos + 3 > length || next - 1 > length || next >= length) {
        if (report && clean) CONS_Printf("V_CheckPatch: column %d of picture \"%.8s\" runs past its end\n", c, name);
        // The end mark overwrites the top byte of the failing post, so the posts before it in this
        // column are kept and the rest is not drawn.
        b[pos] = POST_END;
        clean = false;
        break;
      }
      pos = next;
    }
  }
  return clean;
}

}  // namespace

// Checks a picture and mends it in place, working from the header to the column offsets to the
// posts, each step relying on the one before. True means that no byte was changed. After false on
// non-null data of at least 4 bytes, the size in the header may have been reduced, possibly to
// nothing.
bool V_CheckPatch(void* data, size_t length, const char* name) {
  if (!data) return false;
  uint8_t* b = static_cast<uint8_t*>(data);
  if (!name) name = "?";
  if (length < 8) {
    CONS_Printf("V_CheckPatch: picture \"%.8s\" is %zu bytes, too short for its header\n", name, length);
    // The size fields take the first four bytes, so they can be zeroed only when those exist.
    // Shorter data is left untouched.
    if (length >= 4) {
      Put16(b, 0);
      Put16(b + 2, 0);
    }
    return false;
  }
  bool sound = true;
  int width = Get16(b);
  const int height = Get16(b + 2);
  if (width < 0 || height < 0) {
    CONS_Printf("V_CheckPatch: picture \"%.8s\" has a negative size %dx%d\n", name, width, height);
    Put16(b, 0);
    Put16(b + 2, 0);
    return false;
  }
  // After the 8-byte header each column needs a 4-byte offset. A lump of 100 bytes has room for
  // 23, so a claimed width of 64 is cut to 23.
  const size_t maxcolumns = (length - 8) / 4;
  if (static_cast<size_t>(width) > maxcolumns) {
    CONS_Printf("V_CheckPatch: picture \"%.8s\" is %d columns wide but its column table holds %zu\n", name, width,
                maxcolumns);
    width = static_cast<int>(maxcolumns);
    sound = false;
  }
  // Posts lie after the header and the column table: then mending a post
  // can never change a size or a column offset.
  for (int c = 0; c < width; c++) {
    const int32_t off = Get32(b + 8 + 4 * c);
    // The lower limit is the end of the column table. For three columns that is byte 20, so an
    // offset of 16 in column 1 is refused and the picture keeps only column 0. Later columns go
    // too, even good ones, because a width can only drop columns from the right.
    if (off < 8 + 4 * width || static_cast<size_t>(off) >= length) {
      CONS_Printf("V_CheckPatch: column %d of picture \"%.8s\" starts outside its pixel data\n", c, name);
      width = c;
      sound = false;
      break;
    }
  }
  if (width != Get16(b)) Put16(b, width);
  // Columns may share bytes: ending one column can lengthen a post of
  // another, so the walk repeats until nothing changes. Each pass that
  // changes something adds an end mark, so it cannot go on for ever; a
  // picture that still needs mending after a few passes is dropped.
  for (int pass = 0; !CheckColumns(b, length, width, name, pass == 0); pass++) {
    sound = false;
    // Passes count from 0, so the picture is given up when the ninth pass still had to change
    // something. A width of 0 is enough to make the column loops skip it.
    if (pass == 8) {
      Put16(b, 0);
      break;
    }
  }
  return sound;
}

// ---- Patches ---------------------------------------------------------------

namespace {

// The rows of one post, `rows` of them already cut at the screen's bottom:
// row r shows source pixel r * stepy (the last one at most, counted from
// the bottom when flipped), through the translation and the colour map;
// neither when both are null. Plain arithmetic on a checked post, the loop
// every picture and character spends its time in.
VANTOR_NO_COVERAGE void DrawPostRows(uint8_t* out, int scrw, int rows, int64_t stepy, const uint8_t* pixels,
                                     int length, bool vflip, const uint8_t* colormap, const uint8_t* trans) {
  // The translation is applied first and the colour map to its result. Unmapped pixels skip both
  // lookups.
  const bool mapped = colormap || trans;
  if (mapped) {
    if (!colormap) colormap = IdentityMap();
    if (!trans) trans = IdentityMap();
  }
  for (int r = 0; r < rows; r++, out += scrw) {
    // With a step of 32768, which is a scale of 2, rows 0, 1, 2 and 3 read source pixels 0, 0, 1
    // and 1. The index is limited to the post before it is flipped, because flipping a too large
    // one would give a negative index.
    int s = static_cast<int>((r * stepy) >> FRACBITS);
    if (s >= length) s = length - 1;
    if (vflip) s = length - 1 - s;
    *out = mapped ? colormap[trans[pixels[s]]] : pixels[s];
  }
}

}  // namespace

// The common end of the patch and character calls. It turns the position into real pixels, then
// walks screen columns from left to right, finds the source column for each and hands its posts to
// DrawPostRows. The flags choose screen 0 or 1, scaling, flips and the colour map.
void V_DrawPatchEx(int flags, int x, int y, const Patch* patch, const uint8_t* translation) {
  if (!patch || !ScreenReady()) return;
  // The flags carry four bits of map number, so 13 to 15 are possible without a map behind them
  // and fall back to map 0.
  int cm = (flags >> VEX_COLORMAPSHIFT) & 15;
  if (cm > 12) cm = 0;
  const uint8_t* colormap = l_ColorMaps[cm];
  const uint8_t* trans = translation;

  Fixed sx, sy;
  int64_t stepx, stepy;
  if (flags & VEX_NOSCALE) {
    sx = sy = FRACUNIT;
    stepx = stepy = FRACUNIT;
  } else {
    sx = vid.fixscalex;
    sy = vid.fixscaley;
    stepx = ScaleStep(sx);
    stepy = ScaleStep(sy);
  }

  const int width = patch->width;
  const int height = patch->height;
  // The patch's own origin is subtracted in layout units, before scaling, and in 64 bits so that
  // extreme positions cannot wrap. With VEX_NOSCALESTART the result already counts as real pixels.
  int64_t px = int64_t{x} - patch->xorigin;
  int64_t py = int64_t{y} - patch->yorigin;
  if (!(flags & VEX_NOSCALESTART)) {
    px = (px * sx) >> FRACBITS;
    py = (py * sy) >> FRACBITS;
  }
  // A picture whose corner lies left of or above the screen is skipped whole, not clipped. Past
  // this point px and py are valid screen positions, and only the right and bottom edges need
  // checks further down.
  if (px < 0 || py < 0 || px >= vid.width || py >= vid.height) return;

  uint8_t* dest = (flags & VEX_SCREEN1) ? screens[1] : screens[0];
  if (!dest) return;
  if (!(flags & VEX_SCREEN1))
    V_MarkRect(static_cast<int>(px), static_cast<int>(py), static_cast<int>((int64_t{width} * sx) >> FRACBITS),
               static_cast<int>((int64_t{height} * sy) >> FRACBITS));

  const uint8_t* base = reinterpret_cast<const uint8_t*>(patch);
  const int scrw = vid.width;
  const int scrh = vid.height;
  // Counts screen columns, not source columns. At twice the size, a patch 8 columns wide is left
  // when i reaches 16, since column 16 would read source column 8.
  for (int64_t i = 0;; i++) {
    const int64_t col = (i * stepx) >> FRACBITS;
    if (col >= width) break;
    const int64_t dx = px + i;
    if (dx >= scrw) break;
    const int srccol = (flags & VEX_HFLIP) ? width - 1 - static_cast<int>(col) : static_cast<int>(col);
    const uint8_t* post = base + patch->columnoffset[srccol];
    // Steps over each post by its length plus four bytes of framing. Nothing here limits the walk
    // to the lump, so the column must be well formed and closed by POST_END, which is what
    // V_CheckPatch establishes.
    for (; post[0] != POST_END; post += post[1] + 4) {
      const int top = post[0];
      const int length = post[1];
      const uint8_t* pixels = post + 3;
      const int rows = static_cast<int>((int64_t{length} * sy) >> FRACBITS);
      // At scales below 1 a short post can shrink to no rows at all. It is skipped, but the loop
      // still moves on to the next post.
      if (rows <= 0) continue;
      // Mirroring top to bottom moves the post as well as its pixels. In a picture 16 high, a post
      // with top 2 and length 5 starts at row 9 when flipped. A post reaching below the stated
      // height would give a negative start, so 0 is the limit.
      const int start = (flags & VEX_VFLIP) ? std::max(height - top - length, 0) : top;
      const int64_t dy = py + ((int64_t{start} * sy) >> FRACBITS);
      if (dy >= scrh) continue;
      DrawPostRows(dest + dy * scrw + dx, scrw, static_cast<int>(std::min<int64_t>(rows, scrh - dy)), stepy, pixels,
                   length, (flags & VEX_VFLIP) != 0, colormap, trans);
    }
  }
}

void V_DrawPatch(int x, int y, int scrn, const Patch* patch) {
  // The patch calls know two targets only: screen 0, or screen 1 for any other number in the low
  // 16 bits.
  V_DrawPatchEx((scrn & 0xffff) ? VEX_SCREEN1 : 0, x, y, patch, nullptr);
}

namespace {

int PublicToEx(int flags) {
  int ex = 0;
  if (flags & V_NOSCALESTART) ex |= VEX_NOSCALESTART;
  if (flags & V_NOSCALEPATCH) ex |= VEX_NOSCALE;
  if (flags & 0xffff) ex |= VEX_SCREEN1;
  return ex;
}

}  // namespace

void V_DrawScaledPatch(int x, int y, int flags, const Patch* patch) {
  V_DrawPatchEx(PublicToEx(flags), x, y, patch, nullptr);
}

void V_DrawMappedPatch(int x, int y, int flags, const Patch* patch, const uint8_t* translation) {
  int ex = PublicToEx(flags);
  // The console's text tables also pick the matching colour map.
  if (translation) {
    // The table is recognised by its address, not its contents, so a copy of greenmap gets map 0.
    // For a known table both steps apply: the pixel goes through the translation and then through
    // the chosen colour map.
    int map = 0;
    if (translation == greenmap)
      map = 1;
    else if (translation == orangemap)
      map = 2;
    else if (translation == whitemap)
      map = 9;
    else if (translation == graymap)
      map = 11;
    ex |= map << VEX_COLORMAPSHIFT;
  }
  V_DrawPatchEx(ex, x, y, patch, translation);
}

void V_DrawTranslucentPatch(int x, int y, int scrn, const Patch* patch) { V_DrawPatch(x, y, scrn, patch); }

void V_DrawTransPatch(int x, int y, int scrn, const Patch* patch) {
  V_DrawPatchEx(VEX_NOSCALESTART | VEX_NOSCALE | ((scrn & 0xffff) ? VEX_SCREEN1 : 0), x, y, patch, nullptr);
}

// ---- Rectangles ------------------------------------------------------------

void V_MarkRect(int x, int y, int width, int height) {
  // The box only ever grows here. BOXBOTTOM takes the smallest y and BOXTOP the largest, so the
  // two names run against the direction of the screen rows.
  auto add = [](Fixed px, Fixed py) {
    if (px < dirtybox[BOXLEFT]) dirtybox[BOXLEFT] = px;
    if (px > dirtybox[BOXRIGHT]) dirtybox[BOXRIGHT] = px;
    if (py < dirtybox[BOXBOTTOM]) dirtybox[BOXBOTTOM] = py;
    if (py > dirtybox[BOXTOP]) dirtybox[BOXTOP] = py;
  };
  add(x, y);
  // The far corner is the last pixel inside the rectangle: x = 10 with a width of 5 marks up to
  // 14.
  add(x + width - 1, y + height - 1);
}

namespace {

// A source corner, one size shared by both sides, and a destination corner.
struct Rect {
  int sx, sy, w, h, dx, dy;
};

// Turns the arguments of the rectangle copies into real pixels.
Rect ScaleRect(Rect r, int flags, bool roundfactors) {
  if (!(flags & V_SCALEDRECT)) return r;
  // V_INTSCALERECT must match in all its bits to choose whole-number factors. Any other scaled
  // request uses the fractional factors below.
  if ((flags & V_INTSCALERECT) == V_INTSCALERECT) {
    return {r.sx * vid.intscalex, r.sy * vid.intscaley, r.w * vid.intscalex,
            r.h * vid.intscaley, r.dx * vid.intscalex, r.dy * vid.intscaley};
  }
  double fx = vid.floatscalex, fy = vid.floatscaley;
  // Rounding the factors first gives a different size from rounding the products. At a factor of
  // 2.4, a width of 100 becomes 200 with rounded factors and 240 without. V_CopyRectTrans asks for
  // the first, V_CopyRect for the second.
  if (roundfactors) {
    fx = RoundHalfDown(fx);
    fy = RoundHalfDown(fy);
  }
  return {RoundHalfDown(r.sx * fx), RoundHalfDown(r.sy * fy), RoundHalfDown(r.w * fx),
          RoundHalfDown(r.h * fy),  RoundHalfDown(r.dx * fx), RoundHalfDown(r.dy * fy)};
}

}  // namespace

void V_CopyRect(int srcx, int srcy, int srcscrn, int width, int height, int dstx, int dsty, int dstscrn) {
  if (!graphics_started || !ScreenReady()) return;
  // Scaling flags may come with either screen argument and then apply to both corners and the
  // size, which is why the two are joined here. Screen strips them again.
  Rect r = ScaleRect({srcx, srcy, width, height, dstx, dsty}, srcscrn | dstscrn, false);
  const uint8_t* src = Screen(srcscrn);
  uint8_t* dst = Screen(dstscrn);
  if (!src || !dst || !ClipCopy(r.sx, r.sy, r.w, r.h, r.dx, r.dy)) return;
  V_MarkRect(r.dx, r.dy, r.w, r.h);
  // The two screens may be the same one, where source and destination can share pixels of a row;
  // memmove allows that, memcpy would not.
  for (int j = 0; j < r.h; j++)
    std::memmove(dst + (r.dy + j) * vid.width + r.dx, src + (r.sy + j) * vid.width + r.sx, static_cast<size_t>(r.w));
}

void V_CopyRectTrans(int srcx, int srcy, int srcscrn, int width, int height, int dstx, int dsty, int dstscrn,
                     int trans) {
  if (!graphics_started || !ScreenReady() || !transtables) return;
  if (trans < 0 || trans >= NUMTRANSTABLES) {
    CONS_Printf("V_CopyRectTrans: no translucency table %d\n", trans);
    return;
  }
  Rect r = ScaleRect({srcx, srcy, width, height, dstx, dsty}, srcscrn | dstscrn, true);
  const uint8_t* src = Screen(srcscrn);
  uint8_t* dst = Screen(dstscrn);
  if (!src || !dst || !ClipCopy(r.sx, r.sy, r.w, r.h, r.dx, r.dy)) return;
  V_MarkRect(r.dx, r.dy, r.w, r.h);
  // One translucency table is 256 by 256 bytes, so table 2 starts at byte 131072. The source
  // colour picks the row and the colour already on the screen picks the entry, whose value
  // replaces it.
  const uint8_t* table = transtables + (static_cast<size_t>(trans) << 16);
  for (int j = 0; j < r.h; j++) {
    const uint8_t* s = src + (r.sy + j) * vid.width + r.sx;
    uint8_t* d = dst + (r.dy + j) * vid.width + r.dx;
    for (int i = 0; i < r.w; i++) d[i] = table[s[i] * 256 + d[i]];
  }
}

void VID_BlitLinearScreen(const uint8_t* src, uint8_t* dst, int width, int height, int srcpitch, int dstpitch) {
  // Pitches are the bytes from one row's start to the next. The copies use memcpy, so the two
  // areas must not overlap.
  if (!src || !dst || width <= 0 || height <= 0) return;
  if (srcpitch == dstpitch && srcpitch == width) {
    // Rows without gaps between them are one block; with gaps, the bytes
    // between the rows are not part of the copy.
    std::memcpy(dst, src, static_cast<size_t>(height) * static_cast<size_t>(width));
    return;
  }
  for (int j = 0; j < height; j++)
    std::memcpy(dst + static_cast<ptrdiff_t>(j) * dstpitch, src + static_cast<ptrdiff_t>(j) * srcpitch,
                static_cast<size_t>(width));
}

void V_DrawBlock(int x, int y, int scrn, int width, int height, const uint8_t* src) {
  if (!graphics_started || !src || !ScreenReady()) return;
  uint8_t* dst = Screen(scrn);
  if (!dst) return;
  // The original corner is kept beside the clipped one, because their difference tells how much of
  // the block to skip. With x = -4 the copy starts at column 4 of each source row, while the
  // source rows stay the unclipped width apart.
  int cx = x, cy = y, w = width, h = height;
  if (!ClipToScreen(cx, cy, w, h)) return;
  V_MarkRect(cx, cy, w, h);
  for (int j = 0; j < h; j++)
    std::memcpy(dst + (cy + j) * vid.width + cx, src + static_cast<ptrdiff_t>(cy - y + j) * width + (cx - x),
                static_cast<size_t>(w));
}

void V_GetBlock(int x, int y, int scrn, int width, int height, uint8_t* dst) {
  if (!graphics_started || !dst || !ScreenReady()) return;
  const uint8_t* src = Screen(scrn);
  if (!src) return;
  // The reverse of V_DrawBlock, with the same clipping. Parts of the block that lie off the screen
  // are not written, so the caller's buffer keeps its old contents there. Nothing is marked as
  // changed, since the screen is only read.
  int cx = x, cy = y, w = width, h = height;
  if (!ClipToScreen(cx, cy, w, h)) return;
  for (int j = 0; j < h; j++)
    std::memcpy(dst + static_cast<ptrdiff_t>(cy - y + j) * width + (cx - x), src + (cy + j) * vid.width + cx,
                static_cast<size_t>(w));
}

// ---- Raw pictures ----------------------------------------------------------

void V_BlitScalePic(int x, int y, int scrn, const Pic* pic) {
  if (!graphics_started || !pic || !ScreenReady()) return;
  if (pic->mode != 0) {
    CONS_Printf("pic mode %d not supported in Software\n", pic->mode);
    return;
  }
  uint8_t* dst = Screen(scrn);
  if (!dst || pic->width <= 0 || pic->height <= 0) return;
  const int pw = pic->width;
  const int ph = pic->height;
  const int repx = std::max(vid.intscalex, 1);
  // Counts how many screen rows one picture row fills, which comes to the scale rounded with a
  // half going down: 2.4 and 2.5 give 2 rows, 2.6 gives 3.
  int repy = 0;
  while (RoundHalfDown(vid.floatscaley - repy) > 0) repy++;
  int srcrow = 0;
  // Rows above the screen are skipped in the source instead of being drawn and clipped. At a scale
  // of 2, y = -10 starts with picture row 5.
  if (y < 0) srcrow = RoundHalfDown(-y / static_cast<double>(vid.floatscaley));
  const int dx0 = std::max(x, 0);
  int dy = std::max(y, 0);
  for (; srcrow < ph && dy < vid.height; srcrow++) {
    const uint8_t* row = pic->data + static_cast<ptrdiff_t>(srcrow) * pw;
    for (int n = 0; n < repy && dy < vid.height; n++, dy++) {
      uint8_t* out = dst + dy * vid.width;
      int dx = dx0;
      for (int i = 0; i < pw && dx < vid.width; i++)
        for (int k = 0; k < repx && dx < vid.width; k++) out[dx++] = row[i];
    }
  }
}

void V_BlitScalePicExtern(int x, int y, int scrn, const Pic* pic) { V_BlitScalePic(x, y, scrn, pic); }

namespace {

const char* LumpName(int lump) {
  const LumpInfo* info = W_GetEntry(lump);
  return info && info->name ? info->name : "?";
}

// The menus draw every frame: a refused lump is named once, not each time.
bool FirstRefusal(int lump) {
  // Only the most recent lump is remembered, and all callers share that memory. Two bad lumps
  // refused in turn are therefore both named each time.
  static int last = -1;
  const bool first = lump != last;
  last = lump;
  return first;
}

// A picture lump is only drawn when its pixels lie inside it.
bool PicFits(const Pic* pic, size_t length, int lump) {
  // The header must be there before its width and height can be read. A lump too short even for
  // that is refused without a message.
  if (length < 8) return false;
  // The pixels follow an 8-byte header, so a 320x200 picture needs 64008 bytes. A negative side
  // counts as 0 here, and V_BlitScalePic then draws nothing.
  const int64_t need = 8 + int64_t{std::max<int16_t>(pic->width, 0)} * std::max<int16_t>(pic->height, 0);
  if (need > static_cast<int64_t>(length)) {
    if (FirstRefusal(lump))
      CONS_Printf("V_DrawScalePic: picture \"%.8s\" needs %lld bytes but holds %zu\n", LumpName(lump),
                  static_cast<long long>(need), length);
    return false;
  }
  return true;
}

}  // namespace

void V_DrawScalePic(int x, int y, int scrn, int lump) {
  if (!graphics_started) return;
  const Pic* pic = static_cast<const Pic*>(W_CacheLumpNum(lump, PU_CACHE_TAG));
  if (!pic || !PicFits(pic, static_cast<size_t>(W_LumpLength(lump)), lump)) return;
  V_BlitScalePic(x, y, scrn, pic);
}

void V_DrawRawScreen(int x, int y, int lump, int width, int height) {
  if (!graphics_started) return;
  // The lump is bare pixels without a header, so the caller's size is all there is to check
  // against. The product is formed in 64 bits because two large ints could wrap to a small number
  // and pass.
  if (width < 0 || height < 0 || int64_t{width} * height > W_LumpLength(lump)) {
    if (FirstRefusal(lump))
      CONS_Printf("V_DrawRawScreen: lump \"%.8s\" is smaller than %dx%d\n", LumpName(lump), width, height);
    return;
  }
  const Pic* pic = static_cast<const Pic*>(W_CacheRawAsPic(lump, width, height, PU_CACHE_TAG));
  V_BlitScalePic(x, y, 0, pic);
}

// ---- Fills -----------------------------------------------------------------

namespace {

void FillRect(int x, int y, int w, int h, int colour, int offset) {
  uint8_t* dst = screens[0];
  if (!dst || !ClipToScreen(x, y, w, h)) return;
  const size_t total = static_cast<size_t>(vid.width) * static_cast<size_t>(vid.height);
  for (int j = 0; j < h; j++) {
    // The offset is added after clipping, so a row can move past either end of the screen buffer
    // even though the rectangle itself fits. Both ends are therefore limited to the buffer, and a
    // row pushed out completely is left with nothing to fill.
    int64_t start = int64_t{y + j} * vid.width + x + offset;
    int64_t end = start + w;
    start = std::clamp<int64_t>(start, 0, static_cast<int64_t>(total));
    end = std::clamp<int64_t>(end, 0, static_cast<int64_t>(total));
    if (end > start) std::memset(dst + start, colour & 0xff, static_cast<size_t>(end - start));
  }
}

}  // namespace

void V_DrawFill(int x, int y, int width, int height, int colour) {
  if (!graphics_started || !ScreenReady()) return;
  // The corner is rounded while the size is truncated with its small correction. All four
  // arguments are in layout units; V_DrawScreenFill takes real pixels and adds no offset.
  const int rx = RoundHalfDown(x * static_cast<double>(vid.floatscalex));
  const int ry = RoundHalfDown(y * static_cast<double>(vid.floatscaley));
  const int rw = ScaleSize(width, vid.floatscalex);
  const int rh = ScaleSize(height, vid.floatscaley);
  FillRect(rx, ry, rw, rh, colour, scaledofs);
}

void V_DrawScreenFill(int x, int y, int width, int height, int colour) {
  if (!graphics_started || !ScreenReady()) return;
  FillRect(x, y, width, height, colour, 0);
}

int V_FlatSizeForLength(size_t length) {
  // The sizes listed are exact squares. A length of 4096 has no case and reaches 64 through the
  // test below, as does 5000; 2000 bytes are read as 32x32, and 100 bytes give 0, which tells the
  // caller not to draw.
  switch (length) {
    case 1024: return 32;
    case 16384: return 128;
    case 65536: return 256;
    case 262144: return 512;
    case 1048576: return 1024;
    case 4194304: return 2048;
    default: break;
  }
  // Other lengths are read as 64x64, but never past the lump's end.
  if (length >= 4096) return 64;
  if (length >= 1024) return 32;
  return 0;
}

void V_DrawFlatFill(int x, int y, int width, int height, int flatlump) {
  if (!graphics_started || !ScreenReady() || !screens[0]) return;
  const size_t length = static_cast<size_t>(W_LumpLength(flatlump));
  // The side follows from the length alone, and the square of it never exceeds that length. The
  // masked row and column below therefore stay inside the lump.
  const int size = V_FlatSizeForLength(length);
  if (size == 0) {
    if (FirstRefusal(flatlump))
      CONS_Printf("V_DrawFlatFill: flat \"%.8s\" holds %zu bytes, too few for a flat\n", LumpName(flatlump), length);
    return;
  }
  const uint8_t* flat = static_cast<const uint8_t*>(W_CacheLumpNum(flatlump, PU_CACHE_TAG));
  if (!flat) return;
  int rx = RoundHalfDown(x * static_cast<double>(vid.floatscalex));
  int ry = RoundHalfDown(y * static_cast<double>(vid.floatscaley));
  int rw = ScaleSize(width, vid.floatscalex);
  int rh = ScaleSize(height, vid.floatscaley);
  const int64_t dx = static_cast<int64_t>(vid.floatscalex * 65535);
  const int64_t dy = static_cast<int64_t>(vid.floatscaley * 65535);
  const int64_t stepx = dx == 0 ? 0x7fffffff : (int64_t{1} << 32) / dx;
  const int64_t stepy = dy == 0 ? 0x7fffffff : (int64_t{1} << 32) / dy;
  // Clipping keeps the pattern anchored at the rectangle's own corner.
  const int ox = rx, oy = ry;
  if (!ClipToScreen(rx, ry, rw, rh)) return;
  // The sides V_FlatSizeForLength returns are powers of two, so this mask wraps a coordinate back
  // into the flat: with 64, column 70 becomes 6. Another size would break the tiling.
  const int mask = size - 1;
  const int64_t total = int64_t{vid.width} * vid.height;
  for (int j = ry; j < ry + rh; j++) {
    const int64_t row = ((((j - oy) * stepy) >> FRACBITS) - 1) & mask;
    const uint8_t* src = flat + row * size;
    for (int i = rx; i < rx + rw; i++) {
      const int64_t at = int64_t{j} * vid.width + i + scaledofs;
      // The rectangle is already clipped, but scaledofs shifts the address afterwards, so each
      // pixel is tested against the buffer once more.
      if (at < 0 || at >= total) continue;
      screens[0][at] = src[(((i - ox) * stepx) >> FRACBITS) & mask];
    }
  }
}

// ---- Shading ---------------------------------------------------------------

void V_DrawFadeScreen() {
  if (!graphics_started || !ScreenReady() || !screens[0]) return;
  // The shading uses light table 16, so at least 17 tables must be loaded; otherwise the screen
  // stays as it is.
  if (!colormaps || numcolormaptables <= 16) return;
  const uint8_t* light = colormaps + 16 * 256;
  uint8_t* scr = screens[0];
  const int w = vid.width;
  // Turns the screen into blocks of 8 by 8 pixels, each in the shaded colour of its top left
  // pixel. The first row of a block line is finished completely and then copied to the rows below
  // it. The last block may be narrower: on a screen 1366 wide it starts at 1360 and has 6 pixels.
  for (int y = 0; y < vid.height; y += 8) {
    uint8_t* row = scr + y * w;
    for (int x = 0; x < w; x += 8) {
      const uint8_t v = light[row[x]];
      std::memset(row + x, v, static_cast<size_t>(std::min(8, w - x)));
    }
    for (int k = 1; k < 8 && y + k < vid.height; k++) std::memcpy(row + k * w, row, static_cast<size_t>(w));
  }
}

void V_DrawFadeConsBackEx(int flags, int x1, int y1, int x2, int y2) {
  if (!graphics_started || !ScreenReady() || !screens[0]) return;
  if (!(flags & V_FADEREAL)) {
    x1 = ScaleSize(x1, vid.floatscalex);
    x2 = ScaleSize(x2, vid.floatscalex);
    y1 = ScaleSize(y1, vid.floatscaley);
    y2 = ScaleSize(y2, vid.floatscaley);
  }
  // The corners may come in any order. Once sorted and clipped, x2 and y2 are the first column and
  // row outside the area, so equal values mean there is nothing to fade.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, vid.width);
  y2 = std::min(y2, vid.height);
  if (x1 >= x2 || y1 >= y2) return;
  // The colour map number sits in the same flag bits as for V_DrawPatchEx, but a number without a
  // map falls back to 1 here, not to 0.
  int m = (flags >> VEX_COLORMAPSHIFT) & 15;
  if (m > 12) m = 1;
  const uint8_t* map = l_ColorMaps[m];
  if (!map) return;
  uint8_t* scr = screens[0];
  const int w = vid.width;
  for (int y = y1; y < y2; y += 8) {
    uint8_t* row = scr + y * w;
    int x = x1 & ~3;
    uint8_t last = map[row[x]];
    for (; x + 8 <= x2; x += 8) {
      last = map[row[x]];
      std::memset(row + x, last, 8);
    }
    for (; x < x2; x++) row[x] = last;
    for (int k = 1; k < 8 && y + k < y2; k++) std::memcpy(row + k * w + x1, row + x1, static_cast<size_t>(x2 - x1));
  }
}

void V_DrawFadeConsBack(int x1, int y1, int x2, int y2) { V_DrawFadeConsBackEx(0x40003, x1, y1, x2, y2); }

// ---- Fonts -----------------------------------------------------------------

FontGlyph** CharacterGroups[NUMFONTS] = {};
// The glyph of U+FFFD in each slot, shown for characters the font lacks and used to measure the
// font. It points into the pages of CharacterGroups, so it must not outlive them.
FontGlyph* UnknownLink[NUMFONTS] = {};

namespace {

// One font's names: display and key are for the report, prefix is followed by four hexadecimal
// digits in a lump name, and classic is the older prefix with its own decimal or letter numbering.
// A null prefix never matches.
struct FontRow {
  const char* display;
  const char* key;
  const char* prefix;
  const char* classic;
};

// The row number is the font id, and MapLump tries the rows in this order. The empty rows keep the
// table as long as the slot array, where slots 9 and 10 hold the glyphs of fonts 0 and 1.
const FontRow kFontRows[NUMFONTS] = {
    {"Small Font", "small", "UFNA", "STCFN"},
    {"Large Font", "large", "UFNB", "FONTC"},
    {"Status Bar Font", "statusbar", "UFNK", nullptr},
    {"Hylsen HUD", "hylsen", "UFNJ", "DIG"},
    {"OEM Font", "oem", "UFNR", nullptr},
    {"User Font Alpha", "usera", "UFNW", nullptr},
    {"User Font Beta", "userb", "UFNX", nullptr},
    {"User Font Gamma", "userc", "UFNY", nullptr},
    {"User Font Delta", "userd", "UFNZ", nullptr},
    {}, {}, {}, {}, {}, {},
};

// Glyphs taken per row while the fonts are built.
int fontcounts[NUMFONTS];

// The slot of a font id, or -1 for an id that is refused.
int FontSlot(int font) {
  if (font < 0 || font >= NUMFONTS) return -1;
  // Fonts 0 and 1 are stored under 9 and 10, so slots 0 and 1 stay empty. A slot number passed in
  // again comes back unchanged, which lets ApplyCaseMapping and V_DrawCharacterMB hand slots to
  // functions that expect a font id.
  if (font == 0) return 9;
  if (font == 1) return 10;
  return font;
}

// The row a slot's glyphs are counted under.
int RowOfSlot(int slot) { return slot == 9 ? 0 : slot == 10 ? 1 : slot; }

int DefaultLineHeight(int slot) {
  switch (slot) {
    case 2: return 4;
    case 3: return 8;
    case 10: return 16;
    default: return 12;
  }
}

// Control codes, spaces and invisible formatting characters. MapLump refuses lumps that claim one
// of these codes.
bool NeverAGlyph(unsigned c) {
  return c == 0 || c == 7 || c == 8 || c == 9 || c == 10 || c == 13 || c == 32 || c == 160 ||
         (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x2063) ||
         (c >= 0x206A && c <= 0x206F) || (c >= 0xFFF9 && c <= 0xFFFB);
}

FontGlyph* GlyphEntry(int slot, unsigned codepoint) {
  FontGlyph** pages = CharacterGroups[slot];
  if (!pages || codepoint > 0xFFFF) return nullptr;
  // Glyphs are found in two steps, a page by the high byte and an entry by the low one: U+0141 is
  // entry 65 of page 1. An entry whose codepoint is 0 counts as empty, so new pages must start out
  // zeroed.
  FontGlyph* page = pages[codepoint >> 8];
  if (!page) return nullptr;
  FontGlyph* g = &page[codepoint & 0xFF];
  return g->codepoint ? g : nullptr;
}

}  // namespace

// Frees the pages before the table that points to them. Any FontGlyph pointer a caller still holds
// is invalid afterwards, and the unknown-glyph links are cleared for the same reason.
void V_ClearFonts() {
  for (int slot = 0; slot < NUMFONTS; slot++) {
    if (FontGlyph** pages = CharacterGroups[slot]) {
      for (int p = 0; p < 256; p++)
        if (pages[p]) Z_Free(pages[p]);
      Z_Free(pages);
    }
    CharacterGroups[slot] = nullptr;
    UnknownLink[slot] = nullptr;
  }
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The code point a lump name gives under one of a row's prefixes, or -1.
int CodeFromPrefix(const char* rest) {
  // Needs exactly four digits: "0041" gives 65. A shorter name fails at its terminator, since that
  // is not a digit, and nothing beyond it is read.
  int value = 0;
  for (int i = 0; i < 4; i++) {
    const int d = HexValue(rest[i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

int CodeFromClassic(const char* prefix, const char* rest) {
  // The first letter of the prefix selects the numbering. After STCFN come one to three decimal
  // digits, the code itself.
  if (prefix[0] == 'S') {
    int value = 0, digits = 0;
    for (; rest[digits]; digits++) {
      if (digits == 3 || !IsDigit(rest[digits])) return -1;
      value = value * 10 + (rest[digits] - '0');
    }
    if (digits == 0) return -1;
    // Codes 121 and 124 change places: STCFN121 is taken as the bar and STCFN124 as the letter y.
    if (value == 121) return 124;
    if (value == 124) return 121;
    return value;
  }
  // After DIG comes a single letter or digit standing for itself, or two digits giving the code:
  // DIGA is 65, DIG5 is the character 5 (53) and DIG45 is 45, the minus sign. Lumps that merely
  // begin the same way, such as DIGITS, are refused.
  if (prefix[0] == 'D') {
    const char a = rest[0];
    if (!g_ascii_isalnum(a)) return -1;
    const char b = a ? rest[1] : 0;
    if (b && (!IsDigit(b) || rest[2])) return -1;
    if (g_ascii_isalpha(a)) return g_ascii_toupper(a);
    if (!b) return a;
    return (a - '0') * 10 + (b - '0');
  }
  // The remaining numbering has exactly two digits counted from the space character, so FONTC33 is
  // 65, the letter A.
  if (!IsDigit(rest[0]) || !IsDigit(rest[1]) || rest[2]) return -1;
  return (rest[0] - '0') * 10 + (rest[1] - '0') + 32;
}

bool HasPrefix(const char* name, const char* prefix) {
  return g_ascii_strncasecmp(name, prefix, std::strlen(prefix)) == 0;
}

// Takes one lump into the first font whose prefix begins its name.
void MapLump(int lump, const char* name) {
  for (int row = 0; row < NUMFONTS; row++) {
    const FontRow& r = kFontRows[row];
    // -2 means that no prefix of this row matched and the next row may try. Any other result
    // settles the lump: with a bad or unwanted code it is dropped without being offered to later
    // rows.
    int code = -2;
    if (r.prefix && HasPrefix(name, r.prefix))
      code = CodeFromPrefix(name + std::strlen(r.prefix));
    else if (r.classic && HasPrefix(name, r.classic))
      code = CodeFromClassic(r.classic, name + std::strlen(r.classic));
    if (code == -2) continue;
    if (code < 0 || NeverAGlyph(static_cast<unsigned>(code))) return;
    if (V_AddCharacter(row, lump, static_cast<unsigned>(code), 0, 0)) fontcounts[row]++;
    return;
  }
}

// Walks the blocks of the case-mapping lump.
void ApplyCaseMapping(int lump) {
  const int length = W_LumpLength(lump);
  const uint8_t* data = static_cast<const uint8_t*>(W_CacheLumpNum(lump, PU_STATIC_TAG));
  if (!data) return;
  const size_t size = static_cast<size_t>(std::max(length, 0));
  size_t p = 0;
  auto u16 = [&](size_t at) { return static_cast<unsigned>(data[at] | (data[at + 1] << 8)); };
  while (p < size && data[p] == 1) {
    p++;
    if (devparm) CONS_Printf("V_MapGraphicalCharacters: Case mapping...\n");
    int mapped = 0;
    bool stop = false;
    while (true) {
      // A pair cut off by the end of the lump ends the whole walk, not just this block, because no
      // further block can follow it.
      if (size - p < 2) {
        stop = true;
        break;
      }
      const unsigned target = u16(p);
      p += 2;
      if (target == 0) break;
      if (size - p < 2) {
        stop = true;
        break;
      }
      const unsigned source = u16(p);
      p += 2;
      if (source == 0) break;
      for (int slot = 0; slot < NUMFONTS; slot++) {
        const FontGlyph* from = GlyphEntry(slot, source);
        // A font must have the source glyph and lack the target. A pair with target a and source A
        // lets a font with capitals only show them for small letters, while a font that has its
        // own a keeps it.
        if (!from || GlyphEntry(slot, target)) continue;
        if (V_AddCharacter(slot, from->lump, target, 0, 0)) {
          mapped++;
          // The loop runs over slots but the report counts by row, so a glyph added to slot 9 is
          // counted for font 0.
          fontcounts[RowOfSlot(slot)]++;
        }
      }
    }
    if (devparm) CONS_Printf("V_MapGraphicalCharacters: Case mapped %i glyphs...\n", mapped);
    if (stop) break;
  }
  Z_ChangeTag(const_cast<uint8_t*>(data), PU_CACHE_TAG);
}

}  // namespace

FontGlyph* V_AddCharacter(int font, int lump, unsigned codepoint, unsigned above, unsigned below) {
  const int slot = FontSlot(font);
  if (slot < 0 || codepoint == 0 || codepoint > 0xFFFF) return nullptr;
  // The table and its pages are created when their first glyph arrives, so a font without glyphs
  // costs nothing and a null table means that the font is absent.
  if (!CharacterGroups[slot])
    CharacterGroups[slot] = static_cast<FontGlyph**>(Z_Malloc(256 * sizeof(FontGlyph*), PU_STATIC_TAG, nullptr));
  FontGlyph*& page = CharacterGroups[slot][codepoint >> 8];
  if (!page) page = static_cast<FontGlyph*>(Z_Malloc(256 * sizeof(FontGlyph), PU_STATIC_TAG, nullptr));
  // Adding a code point a second time overwrites its entry in place, so the later lump wins and
  // existing pointers to the entry stay valid.
  FontGlyph* g = &page[codepoint & 0xFF];
  g->codepoint = static_cast<uint16_t>(codepoint);
  V_WCharToMB(codepoint, g->utf8);
  g->lump = lump;
  // The entry keeps this pointer for as long as it exists, so the patch is held static; a
  // purgeable one could vanish behind it.
  g->patch = static_cast<Patch*>(W_CachePatchNum(lump, PU_STATIC_TAG));
  // The linked glyphs are looked up now, in the same font. One that is added only later leaves the
  // link null.
  g->above = above ? GlyphEntry(slot, above) : nullptr;
  g->below = below ? GlyphEntry(slot, below) : nullptr;
  return g;
}

void V_MapGraphicalCharacters() {
  CONS_Printf("V_MapGraphicalCharacters: Mapping characters, this may take a while...\n");
  V_ClearFonts();
  std::fill(fontcounts, fontcounts + NUMFONTS, 0);
  for (WadFile* wad = WADFiles; wad; wad = wad->next) {
    // Names are read archive by archive, but glyphs store a global lump number, so the number of
    // the archive's first lump is added to the index.
    const int first = W_LumpsSoFar(wad);
    for (int i = 0; i < wad->numlumps; i++) {
      const char* name = wad->lumps[i].name;
      if (name && name[0]) MapLump(first + i, name);
    }
  }
  // The links can be set only after the archives have been walked, since before that no font holds
  // U+FFFD.
  for (int slot = 0; slot < NUMFONTS; slot++) UnknownLink[slot] = GlyphEntry(slot, 0xFFFD);

  const int mapping = W_CheckNumForName("VNT_UTTT");
  if (mapping < 0) {
    CONS_Printf("V_MapGraphicalCharacters: VNT_UTTT does not exist, character mappings WILL BE WRONG!\n");
  } else {
    if (devparm) CONS_Printf("V_MapGraphicalCharacters: Parsing VNT_UTTT...\n");
    ApplyCaseMapping(mapping);
  }
  CONS_Printf("V_MapGraphicalCharacters: Finished mapping characters, results as followed:\n");
  for (int row = 0; row <= 8; row++)
    CONS_Printf(fontcounts[row] == 1 ? "V_MapGraphicalCharacters: %s (\"%s\") has %i character.\n"
                                     : "V_MapGraphicalCharacters: %s (\"%s\") has %i characters.\n",
                kFontRows[row].display, kFontRows[row].key, fontcounts[row]);
}

FontGlyph* V_BestWChar(int font, unsigned codepoint) {
  const int slot = FontSlot(font);
  if (slot < 0 || !CharacterGroups[slot]) return nullptr;
  if (FontGlyph* g = GlyphEntry(slot, codepoint)) return g;
  // This is null when the font has no U+FFFD either, so callers must still test the result.
  return UnknownLink[slot];
}

int V_MBToWChar(const char* str, int* len) {
  // Null text gives -3 and empty text 0, and in both cases len is not written.
  if (!str) return -3;
  if (!str[0]) return 0;
  const auto* b = reinterpret_cast<const uint8_t*>(str);
  // Counts the bytes left before the terminator, up to four, so that a sequence cut short at the
  // end of the text is never read past it. A lead byte that stands last is treated as a single
  // byte with its top bit removed.
  const size_t rest = strnlen(str, 4);
  int used, code;
  if (rest == 1 || b[0] < 0x80) {
    used = 1;
    code = b[0] & 0x7F;
  } else if (rest == 2 || (b[0] & 0xE0) == 0xC0) {
    used = 2;
    // Each following byte supplies six bits: C3 A9 gives 3 * 64 + 41 = 233, the letter é. The
    // following bytes are not checked for their own marker bits.
    code = ((b[0] & 0x1F) << 6) | (b[1] & 0x3F);
  } else if (rest == 3 || (b[0] & 0xF0) == 0xE0) {
    used = 3;
    code = ((b[0] & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F);
  } else {
    // A byte that cannot start a sequence of up to three bytes gives code 0 and a length of 1, so
    // the caller moves on by one byte.
    used = 1;
    code = 0;
  }
  if (len) *len = used;
  return code;
}

int V_WCharToMB(unsigned codepoint, char* out) {
  // The buffer needs room for four bytes, three of text and the terminator. U+20AC is written as
  // E2 82 AC. Code points above U+FFFF give an empty string and a length of 0.
  if (!out) return 0;
  auto* o = reinterpret_cast<uint8_t*>(out);
  int n;
  if (codepoint <= 0x7F) {
    o[0] = static_cast<uint8_t>(codepoint);
    n = 1;
  } else if (codepoint <= 0x7FF) {
    o[0] = static_cast<uint8_t>(0xC0 | (codepoint >> 6));
    o[1] = static_cast<uint8_t>(0x80 | (codepoint & 0x3F));
    n = 2;
  } else if (codepoint <= 0xFFFF) {
    o[0] = static_cast<uint8_t>(0xE0 | (codepoint >> 12));
    o[1] = static_cast<uint8_t>(0x80 | ((codepoint >> 6) & 0x3F));
    o[2] = static_cast<uint8_t>(0x80 | (codepoint & 0x3F));
    n = 3;
  } else {
    n = 0;
  }
  o[n] = 0;
  return n;
}

int V_ExtWCharToMB(unsigned codepoint, char* out) { return V_WCharToMB(codepoint, out); }

int V_FontHeight(int font) {
  const int slot = FontSlot(font);
  if (slot < 0) return 12;
  // The U+FFFD glyph stands for the whole font's line height, and at least 1 is returned so that
  // lines always move down. Without that glyph the slot's fixed height is used.
  if (const FontGlyph* u = UnknownLink[slot]; u && u->patch) return std::max<int>(u->patch->height, 1);
  return DefaultLineHeight(slot);
}

int V_FontWidth(int font) {
  const int slot = FontSlot(font);
  if (slot < 0) return 4;
  if (const FontGlyph* u = UnknownLink[slot]; u && u->patch) return u->patch->width;
  return 4;
}

namespace {

int GlyphFlags(int flags) {
  int ex = (flags & V_TEXTCOLORMAPMASK) << VEX_COLORMAPSHIFT;
  if (flags & V_TEXTREALPOS) ex |= VEX_NOSCALESTART;
  if (flags & V_TEXTNOSCALE) ex |= VEX_NOSCALE;
  if (flags & 0x100000) ex |= 0x8;
  if (flags & 0x200000) ex |= 0x100;
  return ex;
}

// Unscaled advance of the character at str, without drawing it.
int Advance(int slot, const char* str, int* len) {
  // Must step through text exactly as V_DrawCharacterMB does, with 4 units for a space, none for
  // control codes and the unknown glyph as a substitute. Otherwise centred text would be measured
  // differently from how it is drawn.
  const int code = V_MBToWChar(str, len);
  if (code == ' ') return 4;
  if (code < 32) return 0;
  const FontGlyph* g = GlyphEntry(slot, static_cast<unsigned>(code));
  if (!g) g = UnknownLink[slot];
  return g && g->patch ? g->patch->width : 0;
}

}  // namespace

int V_DrawCharacterMB(int font, int flags, const char* str, int x, int y, int* len) {
  if (!str || !str[0]) return 0;
  int used = 1;
  const int code = V_MBToWChar(str, &used);
  // The length is stored before any of the refusals below, so a caller walking a string can step
  // over a character that is not drawn.
  if (len) *len = used;
  if (code == ' ') return 4;
  const int slot = FontSlot(font);
  if (slot < 0 || code < 32) return 0;
  const FontGlyph* g = V_BestWChar(slot, static_cast<unsigned>(code));
  if (!g || !g->patch) return 0;
  const int width = g->patch->width;
  // A character that would cross the right edge is left out whole and reports no width. The sum is
  // formed in 64 bits because x may be close to the limit of an int.
  if (int64_t{x} + width > vid.width) return 0;
  V_DrawPatchEx(GlyphFlags(flags), x, y, g->patch, nullptr);
  return width;
}

int V_DrawCharacterA(int font, int flags, char ch, int x, int y) {
  // A lone byte is decoded as the last one of a text, so a value of 128 or more loses its top bit:
  // C1 is drawn as 41, the letter A.
  const char str[2] = {ch, 0};
  return V_DrawCharacterMB(font, flags, str, x, y, nullptr);
}

void V_StringDimensionsA(int font, int /*flags*/, const char* str, int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  const int slot = FontSlot(font);
  if (!str || slot < 0 || !CharacterGroups[slot] || (!width && !height)) return;
  // The width is that of the widest line and the height counts lines, so a text ending in a line
  // break includes the empty line after it. An empty string is one line high and has no width.
  int widest = 0, line = 0, lines = 1;
  for (const char* p = str; *p;) {
    int used = 1;
    if (*p == '\n') {
      lines++;
      line = 0;
    } else {
      line += Advance(slot, p, &used);
      widest = std::max(widest, line);
    }
    // At least one byte is consumed each time round, so the loop cannot stand still.
    p += std::max(used, 1);
  }
  if (width) *width = widest;
  if (height) *height = V_FontHeight(font) * lines;
}

int V_StringWidthA(int font, int flags, const char* str) {
  int w = 0;
  V_StringDimensionsA(font, flags, str, &w, nullptr);
  return w;
}

int V_StringHeightA(int font, int flags, const char* str) {
  int h = 0;
  V_StringDimensionsA(font, flags, str, nullptr, &h);
  return h;
}

int V_DrawStringA(int font, int flags, const char* str, int x, int y) {
  const int slot = FontSlot(font);
  if (!str || slot < 0 || !CharacterGroups[slot]) return 0;
  if (flags & V_TEXTCENTER) {
    // The widest line decides where the text starts, and each line begins at that same x; lines
    // are not centred one by one. In layout units a width of 50 starts at 135 of 320.
    const int width = V_StringWidthA(font, flags, str);
    // Real-pixel positions centre on the screen itself.
    if (flags & V_TEXTNOSCALE)
      x = vid.width / 2 - width / 2;
    else if (flags & V_TEXTREALPOS)
      x = vid.width / 2 - static_cast<int>(width * vid.floatscalex) / 2;
    else
      x = 160 - width / 2;
  }
  // Real-pixel positions with scaled glyphs are the one case where the pen must move by scaled
  // widths, because V_DrawCharacterMB reports the patch's own width. In the other cases position
  // and width are already in the same units.
  const bool scaledadvance = (flags & V_TEXTREALPOS) && !(flags & V_TEXTNOSCALE);
  const int lineheight = V_FontHeight(font);
  int64_t offset = 0;
  int lineoffset = 0;
  for (const char* p = str; *p;) {
    int used = 1;
    if (*p == ' ') {
      // Right-to-left text moves the pen the other way, so the offset turns negative; the sign is
      // removed again for the return value.
      offset += (flags & V_TEXTRIGHTTOLEFT) ? -4 : 4;
    } else if (*p == '\n') {
      lineoffset += lineheight;
      // The pen returns to the start of the line, so the value returned at the end covers the last
      // line only, not the widest.
      offset = 0;
    } else {
      const int64_t at = x + offset;
      // The character's length comes with drawing it, drawn or not.
      int advance = 0;
      if (at < INT32_MIN || at > INT32_MAX)
        V_MBToWChar(p, &used);
      else
        advance = V_DrawCharacterMB(font, flags, p, static_cast<int>(at), y + lineoffset, &used);
      if (scaledadvance) advance = static_cast<int>(advance * vid.floatscalex);
      offset += (flags & V_TEXTRIGHTTOLEFT) ? -advance : advance;
    }
    p += std::max(used, 1);
  }
  return static_cast<int>(std::min<int64_t>(offset < 0 ? -offset : offset, INT32_MAX));
}

void V_WXMapGraphicCharsWAD(WXWad* wad) {
  void** slot = nullptr;
  size_t* size = nullptr;
  // A slot that is already filled is left alone, so repeated calls for one archive neither leak
  // the first block nor replace it.
  if (!WX_GetVirtualPrivateData(wad, 0, &slot, &size) || *slot) return;
  *slot = Z_Malloc(60, PU_STATIC_TAG, nullptr);
  *size = 60;
}

// The character record of an archive goes with the archive.
void V_WXClearGraphicCharsWAD(WXWad* wad) {
  void** slot = nullptr;
  size_t* size = nullptr;
  if (!WX_GetVirtualPrivateData(wad, 0, &slot, &size) || !*slot) return;
  // Pointer and size are reset after the block is freed, so a second call does nothing and the
  // archive can be given a new record later.
  Z_Free(*slot);
  *slot = nullptr;
  *size = 0;
}
void V_WXMapGraphicCharsComposite() {}
void V_WXClearGraphicCharsComposite() {}
