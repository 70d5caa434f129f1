// Teleporters: the classic move to a point with fog, the silent teleport to
// a destination thing in a tagged sector, and the line-to-line teleport.
#pragma once

#include "core/vantor.h"

struct Line;
struct MapObject;

// Moves the thing to (x, y) facing angle, with fog at both ends; false when
// something blocks the destination.
bool P_Teleport(MapObject* thing, Fixed x, Fixed y, Angle angle);
// Each returns 1 when the thing was moved; side is the side of the line
// the thing came from (0 front).
int EV_Teleport(Line* line, int side, MapObject* thing);
int EV_SilentTeleport(Line* line, int side, MapObject* thing);
int EV_SilentLineTeleport(Line* line, int side, MapObject* thing, int reverse);
