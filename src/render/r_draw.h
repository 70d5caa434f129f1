// Column and span drawers, the player-colour translation tables, the
// translucency tables, the shimmer offsets and the view border.
//
// Every drawer takes its parameters from the dc_ / ds_ globals below and
// writes 8-bit pixels through activeylookup (row starts) plus columnofs
// (column offsets) of the current view.
#pragma once

#include <cstdint>

#include "core/vantor.h"

struct ExtraColormap;

// One light band of a wall column (walls crossed by 3D-floor bands).
struct ColumnLight {
  Fixed height;      // screen row of the band's top edge, 20.12
  Fixed heightstep;  // per column
  Fixed botheight;   // bottom edge when the caster has flag 0x2
  Fixed botheightstep;
  int16_t lightlevel;
  ExtraColormap* extra_colormap;
  uint8_t* rcolormap;  // the light table chosen for the current column
  int32_t flags;
  int32_t lightnum;
};

// Column parameters.
extern int dc_x;
extern int dc_yl;
extern int dc_yh;
extern Fixed dc_iscale;
extern Fixed dc_texturemid;
extern int dc_texheight;  // wrap length in rows; 0 = no wrap wanted
extern uint8_t* dc_source;
extern uint8_t* dc_colormap;
extern uint8_t* dc_transmap;
extern uint8_t* dc_translation;
extern ColumnLight* dc_lightlist;
extern int dc_numlights;
extern int dc_maxlights;

// Span parameters.
extern int ds_y;
extern int ds_x1;
extern int ds_x2;
extern Fixed ds_xfrac;
extern Fixed ds_yfrac;
extern Fixed ds_xstep;
extern Fixed ds_ystep;
extern uint8_t* ds_source;
extern uint8_t* ds_colormap;
extern uint8_t* ds_transmap;
// Geometry of the current flat: side, log2 of the side, side * (side - 1).
extern int flatsize;
extern int flatsubtract;
extern int flatmask;

// Row starts of the view being drawn, and the column offsets.
extern uint8_t** activeylookup;
extern int32_t* columnofs;

// The solid colour of the paintball drawer.
extern uint8_t g_PBColor;

using DrawFunc = void (*)();
extern DrawFunc colfunc;
extern DrawFunc basecolfunc;
extern DrawFunc fuzzcolfunc;
extern DrawFunc oldfuzzcolfunc;
extern DrawFunc transcolfunc;
extern DrawFunc shadecolfunc;
extern DrawFunc transtransfunc;
extern DrawFunc paintballcolfunc;
extern DrawFunc spanfunc;
extern DrawFunc basespanfunc;
extern DrawFunc skydrawerfunc[2];

void R_DrawColumn_8();
void R_DrawSkyColumn_8();
void R_DrawTranslucentColumn_8();
void R_DrawTranslatedTranslucentColumn_8();
void R_DrawTranslatedColumn_8();
void R_DrawShadeColumn_8();
void R_DrawFuzzColumn_8();
void R_DrawPaintballColumn_8();
void R_DrawFogColumn_8();
void R_DrawColumnShadowed_8();
void R_DrawSpan_8();
void R_DrawTranslucentSpan_8();
void R_DrawFogSpan_8();
void R_DrawSpanNoWrap();

// Five 64 KB tables: [source * 256 + background] -> blended colour.
constexpr int NUMTRANSTABLES = 5;
constexpr int TRANSTABLESIZE = 0x10000;
enum { tr_transmed, tr_transmor, tr_transhi, tr_transfir, tr_transfx1 };
extern uint8_t* transtables;

// Player-colour translations: table t is colour t + 1 of Color_Names.
constexpr int MAXSKINCOLORS = 16;
extern uint8_t* translationtables;
extern const char* const Color_Names[MAXSKINCOLORS];

constexpr int FUZZTABLE = 50;
extern int fuzzoffset[FUZZTABLE];
extern int fuzzpos;

// "brdr_t", "brdr_b", "brdr_l", "brdr_r", "brdr_tl", "brdr_tr", "brdr_bl", "brdr_br".
enum { BRDR_T, BRDR_B, BRDR_L, BRDR_R, BRDR_TL, BRDR_TR, BRDR_BL, BRDR_BR };
extern int viewborderlump[8];

// Loads the translucency tables and builds the translation tables.
void R_InitTranslationTables();
// Scales the shimmer offsets to the current row length.
void R_RecalcFuzzOffsets();

void R_InitViewBorder();
void R_FillBackScreen();
void R_DrawViewBorder();
void R_VideoErase(unsigned offset, int count);
