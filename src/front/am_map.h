// Overhead map: the level drawn from above in the frame over the status bar
// or as an overlay on the view, with the seen walls, the player arrows, the
// grid, things while cheating and up to ten numbered marks. Owns the map
// window, its scale and the marks.
#pragma once

#include <cstdint>

#include "core/vantor.h"
#include "game/d_event.h"

extern int automapactive;
extern int automapoverlay;
// The layout must be rebuilt before the next opening.
extern int am_recalc;
// 0 none, 1 every wall, 2 walls and things (the map cheat).
extern int am_cheating;

// The window onto the map (lower left and size, in map units) and the frame.
extern Fixed m_x, m_y, m_w, m_h;
extern int f_w, f_h;
extern Fixed scale_mtof, scale_ftom;
extern Fixed min_scale_mtof, max_scale_mtof;
extern Fixed min_x, max_x, min_y, max_y;
extern int followplayer;
extern int grid;

struct MarkPoint {
  Fixed x, y;  // x = -1: empty
};
constexpr int AM_NUMMARKPOINTS = 10;
extern MarkPoint markpoints[AM_NUMMARKPOINTS];
extern int markpointnum;

int AM_Responder(InputEvent* event);
void AM_Drawer();
void AM_Ticker();
void AM_Start();
// Closes the map (level completion, mode changes).
void AM_Stop();
void AM_LevelInit();
void AM_findMinMaxBoundaries();
void AM_addMark();
void AM_clearMarks();
