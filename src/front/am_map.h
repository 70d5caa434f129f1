// Overhead map.
#pragma once

#include "game/d_event.h"

extern int automapactive;
extern int automapoverlay;
// The layout must be rebuilt before the next drawing.
extern int am_recalc;
// What the map reveals: 0 what was seen, 1 the whole map, 2 the map with things.
extern int am_cheating;

int AM_Responder(InputEvent* event);
void AM_Drawer();
void AM_Ticker();
// Closes the map (level completion, mode changes).
void AM_Stop();
