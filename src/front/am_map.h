// Overhead map.
#pragma once

#include "game/d_event.h"

extern int automapactive;
extern int automapoverlay;
// The layout must be rebuilt before the next drawing.
extern int am_recalc;

int AM_Responder(InputEvent* event);
void AM_Drawer();
void AM_Ticker();
// Closes the map (level completion, mode changes).
void AM_Stop();
