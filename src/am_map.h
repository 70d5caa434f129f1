// Overhead map.
#pragma once

extern int automapactive;
extern int automapoverlay;
// The layout must be rebuilt before the next drawing.
extern int am_recalc;
