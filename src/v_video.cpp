// Palettes, text colour maps and 2D picture drawing.
#include "v_video.h"

// Stays NULL until something points it at a palette.
uint8_t* pLocalPalette = nullptr;
int numpalettes = 0;
// The empty initializer zeroes each entry, so a lookup gives 0 at any level.
const uint8_t gammatable[NUMGAMMALEVELS][256] = {};
uint8_t* l_ColorMaps[NUMTEXTCOLORMAPS] = {};
Fixed dirtybox[4] = {};

void V_SetPalette(int) {}
void V_SetPaletteLump(const char*) {}
void CV_usegamma_OnChange() {}
void V_Init() {}
void V_InitializeColormaps() {}
// Indexes above 12 give NULL. The parameter is unsigned, so a negative argument becomes a huge
// index and gives NULL as well; the entries themselves also start as NULL.
uint8_t* V_ReturnColormapPtr(unsigned i) { return i > 12 ? nullptr : l_ColorMaps[i]; }
// Copies v into the three channels and ignores hue and saturation: a v of 200 gives the grey 200,
// 200, 200.
V_RGB V_HSVtoRGB(V_HSV hsv) { return {hsv.v, hsv.v, hsv.v}; }
int V_BestHSVMatch(const V_HSV*, V_HSV) { return 0; }
// Returns true without reading the data, so the result tells nothing about the patch.
bool V_CheckPatch(void*, size_t, const char*) { return true; }
void V_DrawPatchEx(int, int, int, const Patch*, const uint8_t*) {}
void V_DrawPatch(int, int, int, const Patch*) {}
void V_DrawScaledPatch(int, int, int, const Patch*) {}
void V_DrawMappedPatch(int, int, int, const Patch*, const uint8_t*) {}
void V_DrawTranslucentPatch(int, int, int, const Patch*) {}
void V_DrawTransPatch(int, int, int, const Patch*) {}
void V_MarkRect(int, int, int, int) {}
void V_CopyRect(int, int, int, int, int, int, int, int) {}
void V_CopyRectTrans(int, int, int, int, int, int, int, int, int) {}
void VID_BlitLinearScreen(const uint8_t*, uint8_t*, int, int, int, int) {}
void V_DrawBlock(int, int, int, int, int, const uint8_t*) {}
void V_GetBlock(int, int, int, int, int, uint8_t*) {}
void V_BlitScalePic(int, int, int, const Pic*) {}
void V_BlitScalePicExtern(int x, int y, int scrn, const Pic* pic) { V_BlitScalePic(x, y, scrn, pic); }
void V_DrawScalePic(int, int, int, int) {}
void V_DrawRawScreen(int, int, int, int, int) {}
void V_DrawFill(int, int, int, int, int) {}
void V_DrawScreenFill(int, int, int, int, int) {}
void V_DrawFlatFill(int, int, int, int, int) {}
// Gives 64 whatever the length.
int V_FlatSizeForLength(size_t) { return 64; }
void V_DrawFadeScreen() {}
void V_DrawFadeConsBackEx(int, int, int, int, int) {}
// Passes the corners on unchanged and supplies the fixed first argument 0x40003 itself.
void V_DrawFadeConsBack(int x1, int y1, int x2, int y2) { V_DrawFadeConsBackEx(0x40003, x1, y1, x2, y2); }

// ---- Fonts (placeholders until the fonts are built) ---------------------------

void V_MapGraphicalCharacters() {}
void V_WXMapGraphicCharsWAD(WXWad*) {}
void V_WXClearGraphicCharsWAD(WXWad*) {}
void V_WXMapGraphicCharsComposite() {}
void V_WXClearGraphicCharsComposite() {}
