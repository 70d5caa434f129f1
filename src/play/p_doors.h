// Doors: the door movers started by lines, scripts and level-start
// specials, and their thinkers.
#pragma once

#include "core/vantor.h"

struct Line;

// Starts a door of `kind` at `speed` on every sector tagged like the line;
// 1 when any door started.
int EV_DoDoor(Line* line, int32_t kind, Fixed speed);
