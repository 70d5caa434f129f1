// Ceiling movers and crushers, and the list of active ceilings that lines
// stop and restart by tag. Owns the CeilingMover record (a level thinker)
// and the list nodes (C library memory, emptied at level start).
#pragma once

#include <cstdint>

#include "play/p_mobj.h"
#include "core/vantor.h"

struct Line;
struct Sector;
struct CeilingList;

enum CeilingKind : int32_t {
  lowerToFloor = 0,
  raiseToHighest = 1,
  lowerToLowest = 2,
  lowerToMaxFloor = 3,
  lowerAndCrush = 4,
  crushAndRaise = 5,
  fastCrushAndRaise = 6,
  silentCrushAndRaise = 7,
  instantRaise = 8,
  genCeiling = 9,
  genCeilingChg = 10,
  genCeilingChg0 = 11,
  genCeilingChgT = 12,
  genCrusher = 13,
  genSilentCrusher = 14,
};

struct CeilingMover {
  Thinker thinker;
  int32_t kind;
  Sector* sector;
  Fixed bottomheight;
  Fixed topheight;
  Fixed speed;
  Fixed oldspeed;
  int32_t crush;
  int32_t newspecial;
  int32_t oldspecial;
  int32_t texture;
  int32_t direction;  // 1 up, -1 down, 0 stopped
  int32_t tag;
  int32_t olddirection;
  CeilingList* listnode;
};

struct CeilingList {
  CeilingMover* ceiling;
  CeilingList* next;
  CeilingList** prev;
};

constexpr Fixed CEILSPEED = FRACUNIT;

extern CeilingList* activeceilings;

int EV_DoCeiling(Line* line, int kind);
int EV_CeilingCrushStop(Line* line);
int P_ActivateInStasisCeiling(Line* line);
void T_MoveCeiling(CeilingMover* ceiling);
ThinkFunction ceilingThinkFunction();

void P_AddActiveCeiling(CeilingMover* ceiling);
void P_RemoveActiveCeiling(CeilingMover* ceiling);
// Frees the list nodes only: the movers went with the previous level.
void P_RemoveAllActiveCeilings();
