// Platforms (lifts): floors that go down and up with a wait at each end,
// and the list of active platforms that lines stop and restart by tag.
// Owns the PlatMover record (a level thinker) and the list nodes (C library
// memory, emptied at level start).
#pragma once

#include <cstdint>

#include "play/p_mobj.h"
#include "core/vantor.h"

struct Line;
struct Sector;
struct PlatList;

enum PlatKind : int32_t {
  perpetualRaise = 0,
  downWaitUpStay = 1,
  raiseAndChange = 2,
  raiseToNearestAndChange = 3,
  blazeDWUS = 4,
  genLift = 5,
  genPerpetual = 6,
  toggleUpDn = 7,
};

enum PlatStatus : int32_t { PLAT_UP = 0, PLAT_DOWN = 1, PLAT_WAITING = 2, PLAT_INSTASIS = 3 };

struct PlatMover {
  Thinker thinker;
  Sector* sector;
  Fixed speed;
  Fixed low;
  Fixed high;
  int32_t wait;
  int32_t count;
  int32_t status;
  int32_t oldstatus;
  int32_t crush;
  int32_t tag;
  int32_t kind;
  PlatList* listnode;
};

struct PlatList {
  PlatMover* plat;
  PlatList* next;
  PlatList** prev;
};

constexpr Fixed PLATSPEED = FRACUNIT;
constexpr int32_t PLATWAIT = 3;  // seconds

extern PlatList* activeplats;

int EV_DoPlat(Line* line, int kind, int amount);
int EV_StopPlat(Line* line);
void P_ActivateInStasis(int tag);
void T_PlatRaise(PlatMover* plat);
ThinkFunction platThinkFunction();

void P_AddActivePlat(PlatMover* plat);
// Also frees the floor slot and removes the thinker.
void P_RemoveActivePlat(PlatMover* plat);
// Frees the list nodes only: the movers went with the previous level.
void P_RemoveAllActivePlats();
