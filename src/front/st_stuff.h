// Status bar and face: the strip of ammunition, health, arms or frags, face,
// armour and keys at the bottom of the screen, the damage and pickup
// palettes, and the overlay HUD drawn over full-screen views instead.
#pragma once

#include <cstdint>

#include "core/command.h"
#include "game/d_event.h"

struct Patch;
struct Player;

// Layout: the bar's top-left corner in its own units and its scale.
extern int st_x;
extern int ST_Y;
extern float st_scalex;
extern float st_scaley;
// The layout must be rebuilt before the next drawing.
extern int st_recalc;
// The overlay HUD replaces the bar (set by the view size).
extern int st_overlay;
// The 64 x 64 flat tiled around a reduced view; NULL until set.
extern uint8_t* scr_borderpatch;
extern int st_borderpatchnum;

// "overlay": the letters of the overlay HUD's items.
extern ConsoleVariable cv_stbaroverlay;

// The slot the bar follows and the local screen the overlay draws for.
extern int statusbarplayer;
extern int overlaypnum;

// State the face and the widgets read, kept visible for the tests.
extern int32_t st_faceindex;
extern int32_t st_fragscount;
extern int32_t st_palette;
extern int32_t keyboxes[3];
extern int32_t st_readyammo;
extern int32_t st_stopped;

// Pictures.
constexpr int ST_NUMFACES = 42;
constexpr int ST_GODFACE = 40;
constexpr int ST_DEADFACE = 41;
extern Patch* tallnum[10];
extern Patch* shortnum[10];
extern Patch* keys[13];
extern Patch* faces[ST_NUMFACES];
extern Patch* faceback;
extern Patch* sbar;
// Overlay icons (lump numbers of Pic lumps, -1 none).
extern int sbohealth, sboarmor, sbofrags;
extern int sboammo[9];

// Change function of st_transparent.
void ST_TransSTChange();

void ST_Init();
void ST_AddCommands();
int ST_Responder(InputEvent* event);
void ST_Drawer(int refresh);
void ST_Invalidate();
void ST_changeDemoView();
void ST_Ticker();
// Restarts the status bar (console player spawned, archive added).
void ST_Start();
void ST_CalcPos();
void ST_createWidgets();
void ST_doPaletteStuff();

// The face pictures of a skin: `prefix` (three characters) plus the face
// names; the face background falls back to "STFB0".
void ST_loadFaceGraphics(const char* prefix);
void ST_unloadFaceGraphics();
void ST_unloadGraphics();
void ST_unloadData();
void ST_ExternrefreshBackground();

// The frag score of slot p, and whether two players are on one team.
int ST_PlayerFrags(int p);
bool ST_SameTeam(Player* a, Player* b);

// The overlay HUD of the player being drawn on local screen `overlaypnum`.
void ST_overlayDrawer();
// A number right-aligned at real pixel x, in the given digits.
void ST_drawOverlayNum(int x, int y, int value, Patch** digits);

// A picture the status bar keeps a copy of its own, so that no other screen
// releasing the archive's cache can take it away; a missing name gets the
// resource archive's stand-in. NULL when not even that exists.
Patch* ST_HoldPicture(const char* name);
