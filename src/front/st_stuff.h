// Status bar.
#pragma once

#include <cstdint>

#include "game/d_event.h"

// The layout must be rebuilt before the next drawing.
extern int st_recalc;
// The overlay HUD replaces the bar (set by the view size).
extern int st_overlay;
// The 64 x 64 flat tiled around a reduced view; NULL until set.
extern uint8_t* scr_borderpatch;
// Slot of the player whose bar is shown.
extern int statusbarplayer;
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

struct Player;
// Team mates under the "teamplay" rule (1 same colour, 2 same skin).
bool ST_SameTeam(Player* a, Player* b);
// The frag score of player slot p.
int ST_PlayerFrags(int p);
// Loads the face pictures of a skin's three-letter prefix; the next call to
// ST_unloadFaceGraphics makes them purgeable again.
void ST_loadFaceGraphics(const char* prefix);
void ST_unloadFaceGraphics();
