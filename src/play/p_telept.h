// Teleporters: line teleports to a destination thing in a tagged sector,
// silent teleports and line-to-line teleports.
#pragma once

struct Line;
struct MapObject;

// Each returns 1 when the thing was moved.
int EV_Teleport(Line* line, int side, MapObject* thing);
int EV_SilentTeleport(Line* line, int side, MapObject* thing);
int EV_SilentLineTeleport(Line* line, int side, MapObject* thing, int reverse);
