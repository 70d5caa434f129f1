// Palettes, text colour maps and 2D picture drawing into the 8-bit screens.
//
// Positions and sizes are in the 320x200 layout unless a flag asks for real
// pixels; they are scaled by the factors in `vid`. Every routine clips to the
// screen and never reads outside a picture that passed V_CheckPatch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/vantor.h"

// Column-post picture as stored in lumps (little-endian). `columnoffset`
// holds `width` byte offsets from the start of the picture.
struct Patch {
  int16_t width;
  int16_t height;
  int16_t xorigin;  // subtracted from the x position
  int16_t yorigin;  // subtracted from the y position
  int32_t columnoffset[];
};

// One post of a patch column: `top` row (255 ends the column), `length`
// pixels, a pad byte, the pixels, a pad byte.
constexpr uint8_t POST_END = 0xff;

// Raw picture: width int16, reserved byte, mode byte (0 = 8-bit indexed),
// height int16, reserved int16, then width x height pixels row by row.
struct Pic {
  int16_t width;
  uint8_t reserved;
  uint8_t mode;
  int16_t height;
  int16_t reserved2;
  uint8_t data[];
};

// Public flags of V_DrawScaledPatch and V_DrawMappedPatch.
constexpr int V_NOSCALESTART = 0x10000;  // position in real pixels, size scaled
constexpr int V_NOSCALEPATCH = 0x80000;  // drawn 1:1, position too
// Flags of V_DrawPatchEx.
constexpr int VEX_NOSCALESTART = 0x0001;
constexpr int VEX_NOSCALE = 0x0002;
constexpr int VEX_HFLIP = 0x0040;  // mirrored left to right
constexpr int VEX_VFLIP = 0x0080;  // mirrored top to bottom
constexpr int VEX_SCREEN1 = 0x0800;  // draw on screen 1, do not mark
constexpr int VEX_COLORMAPSHIFT = 16;  // bits 16-19: text colour map number
constexpr int VEX_COLORMAPMASK = 0xf0000;
// Screen-argument flags of V_CopyRect / V_CopyRectTrans.
constexpr int V_SCALEDRECT = 0x20000;     // coordinates in 320x200 units
constexpr int V_INTSCALERECT = 0x3000000;  // ... scaled by the integer factors
// Flag of V_DrawFadeConsBackEx: coordinates in real pixels.
constexpr int V_FADEREAL = 0x1;

constexpr int NUMTEXTCOLORMAPS = 13;
constexpr int NUMGAMMALEVELS = 5;

// Palette copy: entries x 4 bytes (R, G, B through gamma, A = 255); palette n
// starts at byte n x 1024. NULL before the first load.
extern uint8_t* pLocalPalette;
// Number of 256-colour palettes in pLocalPalette.
extern int numpalettes;
extern const uint8_t gammatable[NUMGAMMALEVELS][256];
// The 13 text colour maps (NULL until V_InitializeColormaps).
extern uint8_t* l_ColorMaps[NUMTEXTCOLORMAPS];
// Collected but unread: the frame is always presented whole.
extern Fixed dirtybox[4];

// Palette.
void V_SetPalette(int palette);
void V_SetPaletteLump(const char* name);
void CV_usegamma_OnChange();
void V_Init();

// Colour maps.
void V_InitializeColormaps();
uint8_t* V_ReturnColormapPtr(unsigned i);
struct V_HSV {
  uint8_t h, s, v;
};
struct V_RGB {
  uint8_t r, g, b;
};
V_RGB V_HSVtoRGB(V_HSV hsv);
// Index of the palette entry nearest to `hsv`; `table` holds the stored HSV
// form of the 256 palette entries.
int V_BestHSVMatch(const V_HSV* table, V_HSV hsv);

// Checks a patch of `length` bytes once when it is cached and mends it in
// place so that drawing it never reads outside it: an impossible header
// leaves an empty picture, a column offset outside the lump ends the picture
// before that column, a post that runs past the end ends its column there.
// Returns true when the data was sound; otherwise prints a warning naming
// `name` and returns false (the mended patch is still safe to draw).
bool V_CheckPatch(void* data, size_t length, const char* name);

// Patches (a NULL patch draws nothing).
void V_DrawPatchEx(int flags, int x, int y, const Patch* patch, const uint8_t* translation);
void V_DrawPatch(int x, int y, int scrn, const Patch* patch);
void V_DrawScaledPatch(int x, int y, int flags, const Patch* patch);
void V_DrawMappedPatch(int x, int y, int flags, const Patch* patch, const uint8_t* translation);
void V_DrawTranslucentPatch(int x, int y, int scrn, const Patch* patch);
void V_DrawTransPatch(int x, int y, int scrn, const Patch* patch);

// Rectangles and pictures.
void V_MarkRect(int x, int y, int width, int height);
void V_CopyRect(int srcx, int srcy, int srcscrn, int width, int height, int dstx, int dsty, int dstscrn);
void V_CopyRectTrans(int srcx, int srcy, int srcscrn, int width, int height, int dstx, int dsty, int dstscrn,
                     int trans);
void VID_BlitLinearScreen(const uint8_t* src, uint8_t* dst, int width, int height, int srcpitch, int dstpitch);
void V_DrawBlock(int x, int y, int scrn, int width, int height, const uint8_t* src);
void V_GetBlock(int x, int y, int scrn, int width, int height, uint8_t* dst);
void V_BlitScalePic(int x, int y, int scrn, const Pic* pic);
void V_BlitScalePicExtern(int x, int y, int scrn, const Pic* pic);
void V_DrawScalePic(int x, int y, int scrn, int lump);
void V_DrawRawScreen(int x, int y, int lump, int width, int height);
void V_DrawFill(int x, int y, int width, int height, int colour);
void V_DrawScreenFill(int x, int y, int width, int height, int colour);
void V_DrawFlatFill(int x, int y, int width, int height, int flatlump);
// Side of a square flat from its lump length (64 for unlisted lengths).
int V_FlatSizeForLength(size_t length);
void V_DrawFadeScreen();
void V_DrawFadeConsBackEx(int flags, int x1, int y1, int x2, int y2);
void V_DrawFadeConsBack(int x1, int y1, int x2, int y2);

// ---- Fonts and UTF-8 text ----------------------------------------------------
//
// A font maps code points of the Basic Multilingual Plane to glyph
// pictures; strings are UTF-8. Ids 0 to 14: 0 small, 1 large, 2 status bar,
// 3 heads-up digits, 4 OEM, 5 to 8 user fonts; ids 0 and 1 are kept in slots
// 9 and 10, so 9 and 10 are the same fonts. Other ids draw nothing.

constexpr int NUMFONTS = 15;

// Text flags of the string routines (bits 0-3: text colour map number).
constexpr int V_TEXTCOLORMAPMASK = 0x0000000f;
constexpr int V_TEXTRIGHTTOLEFT = 0x10000;  // each character left of the previous
constexpr int V_TEXTCENTER = 0x20000;       // centred horizontally on the layout
constexpr int V_TEXTREALPOS = 0x40000;      // position in real pixels, glyphs scaled
constexpr int V_TEXTNOSCALE = 0x80000;      // no scaling at all

struct FontGlyph {
  uint16_t codepoint;  // 0 = no glyph in this entry
  char utf8[4];        // the code point in UTF-8, NUL-terminated
  Patch* patch;
  int lump;
  FontGlyph* above;  // accents; nothing sets them
  FontGlyph* below;
};

// Per slot: NULL or 256 page pointers, each NULL or 256 glyphs.
extern FontGlyph** CharacterGroups[NUMFONTS];
// Per slot: the font's U+FFFD glyph, or NULL.
extern FontGlyph* UnknownLink[NUMFONTS];

struct WXWad;
// Rebuilds every font from the loaded archives and applies "VNT_UTTT".
void V_MapGraphicalCharacters();
// Frees every font (the glyphs are lumps: W_Shutdown calls it).
void V_ClearFonts();
// Stores a glyph (a later call for the same code point replaces it); NULL
// for a refused font id or code point.
FontGlyph* V_AddCharacter(int font, int lump, unsigned codepoint, unsigned above, unsigned below);
// The glyph, else the font's U+FFFD glyph, else NULL.
FontGlyph* V_BestWChar(int font, unsigned codepoint);
// Decodes the character at str: -3 for NULL, 0 for "" (len untouched);
// otherwise the code point, with the bytes used in len when it is given.
int V_MBToWChar(const char* str, int* len);
// Encodes a code point up to U+FFFF and a NUL into out (at least 4 bytes);
// returns the bytes written before the NUL (0 and "" above U+FFFF).
int V_WCharToMB(unsigned codepoint, char* out);
int V_ExtWCharToMB(unsigned codepoint, char* out);
// Line height (at least 1) and nominal width.
int V_FontHeight(int font);
int V_FontWidth(int font);
// Draws one character; returns its unscaled advance (4 for a space, 0 when
// nothing can be drawn).
int V_DrawCharacterMB(int font, int flags, const char* str, int x, int y, int* len);
int V_DrawCharacterA(int font, int flags, char ch, int x, int y);
// Draws a string; returns the width of its last line in the units of x.
int V_DrawStringA(int font, int flags, const char* str, int x, int y);
// Unscaled size: the widest line and line height x lines.
void V_StringDimensionsA(int font, int flags, const char* str, int* width, int* height);
int V_StringWidthA(int font, int flags, const char* str);
int V_StringHeightA(int font, int flags, const char* str);

// Hooks of the extended archive layer when a file or the composite view is
// mapped or cleared.
void V_WXMapGraphicCharsWAD(WXWad* wad);
void V_WXClearGraphicCharsWAD(WXWad* wad);
void V_WXMapGraphicCharsComposite();
void V_WXClearGraphicCharsComposite();

