// View geometry shared by the renderer: the view window and its row and
// column tables, the angle/column mappings, the light tables, the per-frame
// eye, the phase order of one view, renderer start-up and its variables.
#pragma once

#include <cstdint>

#include "core/command.h"
#include "render/r_point.h"
#include "core/vantor.h"

struct MapObject;
struct Player;

// Light: 16 levels of sector light, 48 wall/sprite scale steps, 128
// plane distance steps, 32 tables in `colormaps`.
constexpr int LIGHTLEVELS = 16;
constexpr int LIGHTSEGSHIFT = 4;
constexpr int MAXLIGHTSCALE = 48;
constexpr int LIGHTSCALESHIFT = 12;
constexpr int MAXLIGHTZ = 128;
constexpr int LIGHTZSHIFT = 20;
constexpr int NUMCOLORMAPS = 32;

// Fine angles in the view's half turn.
constexpr int FINEANGLES_HALF = 4096;
// Field of view in fine angles.
constexpr int FIELDOFVIEW = 2048;

// View window.
extern int viewwidth;
extern int viewheight;
extern int scaledviewwidth;  // the view width before halving for quadrants
extern int centerx;
extern int centery;  // moves with the aiming pitch
extern Fixed centerxfrac;
extern Fixed centeryfrac;
extern Fixed projection;
extern Fixed projectiony;
extern int viewwindowx;
extern int viewwindowy;
extern int stbarheight;

// Row-start tables: one per view position; the frame display picks one
// into activeylookup (see r_draw.h).
extern uint8_t** ylookup;
extern uint8_t** ylookup1;
extern uint8_t** ylookup2;
extern uint8_t** ylookup4[4];

extern int viewangletox[FINEANGLES_HALF];
extern Angle* xtoviewangle;  // viewwidth + 1 column edges
extern Angle clipangle;
extern Fixed* yslopetab;  // 4 * viewheight rows
extern Fixed* yslope;     // yslopetab at the current pitch
extern Fixed* distscale;
extern int16_t* screenheightarray;
extern int16_t* negonearray;

extern uint8_t* scalelight[LIGHTLEVELS][MAXLIGHTSCALE];
extern uint8_t* zlight[LIGHTLEVELS][MAXLIGHTZ];
extern uint8_t* scalelightfixed[MAXLIGHTSCALE];
extern uint8_t** walllights;
extern uint8_t* fixedcolormap;
extern int extralight;

// The frame's eye.
extern Fixed viewz;
extern Angle viewangle;
extern Angle aimingangle;
extern Fixed viewsin;
extern Fixed viewcos;
// The eye's object, set by R_SetupFrame and cleared when the view is drawn:
// it is not counted, so it is never kept past the view.
extern MapObject* viewmobj;
extern Player* viewplayer;

// Weapon sprite scales.
extern Fixed pspritescale;
extern Fixed pspriteiscale;
extern Fixed pspriteyscale;
extern int centerypsp;

extern int framecount;
extern int sscount;
extern int setsizeneeded;

// Console variables of the renderer.
extern ConsoleVariable cv_gravity;
extern ConsoleVariable cv_chasecam;
extern ConsoleVariable cv_allowmlook;
extern ConsoleVariable cv_cam_dist;
extern ConsoleVariable cv_cam_height;
extern ConsoleVariable cv_cam_speed;
extern ConsoleVariable cv_viewsize;
extern ConsoleVariable cv_playersprites;
extern ConsoleVariable cv_splitscreen;
extern ConsoleVariable cv_viewheight;
extern ConsoleVariable cv_scalestatusbar;
extern ConsoleVariable cv_st_transparent;
extern ConsoleVariable cv_st_transparentmode;
extern ConsoleVariable cv_gr_translucenthud;
extern ConsoleVariable cv_screenshotdir;

// Wall scale at a screen angle for the current wall (rw_normalangle and
// rw_distance of r_segs.h).
Fixed R_ScaleFromGlobalAngle(Angle visangle);

void R_SetViewSize();
void R_ExecuteSetViewSize();
// Row and column tables of a view of that size.
void R_InitViewBuffer(int width, int height);
void R_InitTextureMapping();
void R_InitLightTables();

// Sets the eye from the player, the chase camera or a script camera.
void R_SetupFrame(Player* player);
void R_RenderPlayerView(Player* player);
void R_RenderPlayerViewEx(Player* player, int ignored);
void R_RenderPlayerQuarter(Player* player);

void R_Init();
void R_RegisterEngineStuff();
void R_InitPointToAngle();
void R_InitTables();

// Change function of splitscreen.
void SplitScreen_OnChange();

// Sizes every per-column and per-row array of the renderer for a screen of
// width x height (called by the screen module after each mode change).
void R_ReclassBuffers(int width, int height);

// The object whose position decides the height-transfer zones: the chase
// camera's when it is on, else the viewing player's body; NULL outside a
// view, like viewmobj.
MapObject* R_ViewerMobj();
