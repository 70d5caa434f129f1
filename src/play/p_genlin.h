// Generalized line types: specials from 0x2f80 up whose number itself says
// what moves, how fast, where to, what changes and how the line is
// triggered. Each routine builds ordinary floor, ceiling, door and platform
// movers of the generalized kinds.
#pragma once

#include <cstdint>

struct Line;
struct Player;

// Range bases (specials compared as unsigned 16-bit values).
constexpr unsigned GenFloorBase = 0x6000;
constexpr unsigned GenCeilingBase = 0x4000;
constexpr unsigned GenDoorBase = 0x3c00;
constexpr unsigned GenLockedBase = 0x3800;
constexpr unsigned GenLiftBase = 0x3400;
constexpr unsigned GenStairsBase = 0x3000;
constexpr unsigned GenCrusherBase = 0x2f80;

// Triggers in the lowest three bits.
enum GenTrigger : int { WalkOnce, WalkMany, SwitchOnce, SwitchMany, GunOnce, GunMany, PushOnce, PushMany };

// The range of a special: one of the bases above, or 0 for a classic one.
unsigned P_GenRange(int special);

int EV_DoGenFloor(Line* line);
int EV_DoGenCeiling(Line* line);
int EV_DoGenDoor(Line* line);
int EV_DoGenLockedDoor(Line* line);
int EV_DoGenLift(Line* line);
int EV_DoGenStairs(Line* line);
int EV_DoGenCrusher(Line* line);
// 1 when the player holds the keys the line asks for; otherwise a message,
// a grunt and 0.
int P_CanUnlockGenDoor(Line* line, Player* player);
