// Doors: sectors whose ceiling moves between the floor and just below the
// lowest neighbouring ceiling, for tagged lines, manual and keyed doors,
// timed sector doors, generalized doors and scripts. Owns the DoorMover
// record (a level thinker).
#pragma once

#include <cstdint>

#include "play/p_mobj.h"
#include "core/vantor.h"

struct Line;
struct Sector;

enum DoorKind : int32_t {
  doorNormal = 0,      // raise, wait, close
  doorClose30ThenOpen = 1,
  doorClose = 2,
  doorOpen = 3,
  doorRaiseIn5Mins = 4,
  blazeRaise = 5,
  blazeOpen = 6,
  blazeClose = 7,
  genRaise = 8,
  genBlazeRaise = 9,
  genOpen = 10,
  genBlazeOpen = 11,
  genClose = 12,
  genBlazeClose = 13,
  genCdO = 14,
  genBlazeCdO = 15,
};

struct DoorMover {
  Thinker thinker;
  int32_t kind;
  Sector* sector;
  Fixed topheight;
  Fixed speed;
  int32_t direction;  // 1 up, 0 waiting, -1 down, 2 initial wait
  int32_t topwait;
  int32_t topcountdown;
  Line* line;  // the activating line of the level, or null
};

constexpr Fixed VDOORSPEED = 2 * FRACUNIT;
constexpr int32_t VDOORWAIT = 150;

// The sound of a closing door.
extern int32_t doorclosesound;

int EV_DoDoor(Line* line, int kind, Fixed speed);
int EV_DoLockedDoor(Line* line, int kind, MapObject* thing, Fixed speed);
int EV_VerticalDoor(Line* line, MapObject* thing);
// Script doors on every sector with the tag; both return -1.
int EV_OpenDoor(int tag, int speed, int wait);
int EV_CloseDoor(int tag, int speed);
void P_SpawnDoorCloseIn30(Sector* sector);
void P_SpawnDoorRaiseIn5Mins(Sector* sector);

void T_VerticalDoor(DoorMover* door);
ThinkFunction doorThinkFunction();
