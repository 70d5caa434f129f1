// Floors: the floor movers, stairs, donuts and elevators started by lines
// and scripts, and their thinkers.
#pragma once

#include <cstdint>

struct Line;

// Starts a floor mover of `kind` on every sector tagged like the line; 1
// when any started.
int EV_DoFloor(Line* line, int32_t kind);
