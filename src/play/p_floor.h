// The plane mover every floor, ceiling, door and platform steps through, and
// the floor movers: floors, stairs, donuts, elevators and texture changes.
// Owns the FloorMover and ElevatorMover records (level thinkers).
#pragma once

#include <cstdint>

#include "play/p_mobj.h"
#include "core/vantor.h"

struct Line;
struct Sector;

// Results of T_MovePlane.
enum PlaneResult : int { PLANE_OK = 0, PLANE_CRUSHED = 1, PLANE_PASTDEST = 2 };

// Moves the floor (which 0) or ceiling (1) of the sector one step of `speed`
// toward `dest` in `direction` (1 up, -1 down); crush 1 lets a ceiling (or,
// in the classic rules, a floor) keep pressing on what no longer fits.
int T_MovePlane(Sector* sector, Fixed speed, Fixed dest, int crush, int which, int direction);

// Floor mover kinds.
enum FloorKind : int32_t {
  lowerFloor = 0,            // to the highest neighbouring floor
  lowerFloorToLowest = 1,    // to the lowest floor around, itself included
  turboLower = 2,            // fast, to the highest neighbour + 8
  raiseFloor = 3,            // to the lowest ceiling around
  raiseFloorToNearest = 4,   // to the next higher neighbouring floor
  lowerFloorToNearest = 5,   // to the next lower neighbouring floor
  raiseToTexture = 8,        // by the shortest lower texture around
  lowerAndChange = 9,        // to the lowest, taking a model's texture
  raiseFloor24 = 10,
  raiseFloor24AndChange = 12,
  raiseFloorCrush = 13,      // to 8 below the lowest ceiling, crushing
  raiseFloorTurbo = 14,      // fast, to the next higher neighbouring floor
  donutRaise = 15,
  raiseFloor512 = 16,
  instantLower = 17,
  genFloor = 18,             // generalized: no change
  genFloorChg = 19,          // texture
  genFloorChg0 = 20,         // texture, special cleared
  genFloorChgT = 21,         // texture and special
  buildStair = 22,
  genBuildStair = 23,
};

struct FloorMover {
  Thinker thinker;
  int32_t kind;
  int32_t crush;
  Sector* sector;
  int32_t direction;  // 1 up, -1 down
  int32_t newspecial;
  int32_t oldspecial;
  int16_t texture;  // floor flat set on arrival
  Fixed destheight;
  Fixed speed;
};

// Elevator kinds.
enum ElevatorKind : int32_t { elevateUp = 0, elevateDown = 1, elevateCurrent = 2 };

struct ElevatorMover {
  Thinker thinker;
  int32_t kind;
  Sector* sector;
  int32_t direction;
  Fixed floordest;
  Fixed ceilingdest;
  Fixed speed;
};

int EV_DoFloor(Line* line, int kind);
int EV_DoChange(Line* line, int kind);
int EV_BuildStairs(Line* line, int kind);
int EV_DoDonut(Line* line);
int EV_DoElevator(Line* line, int kind);

void T_MoveFloor(FloorMover* mover);
void T_MoveElevator(ElevatorMover* mover);

// The think steps as the ring stores them.
ThinkFunction floorThinkFunction();
ThinkFunction elevatorThinkFunction();

// A Fixed height from a 64-bit sum, held inside the Fixed range.
Fixed P_ClampHeight(int64_t height);
