/*
 * Moves sector ceilings a step at a time and keeps the movers in a linked list, so that a line can
 * halt or resume them by tag. EV_DoCeiling makes a mover for each tagged sector that
 * P_SectorActive does not rule out, fills in its heights, speed and direction, and links it. Its
 * thinker then runs T_MoveCeiling, which turns crushers round at each end and retires most one-way
 * movers through P_RemoveActiveCeiling. A halted mover keeps its list node and its sector slot,
 * which is how P_ActivateInStasisCeiling finds it again.
 */
#include "play/p_ceilng.h"

#include <cstdlib>

#include "core/s_sound.h"
#include "core/sounds.h"
#include "play/p_floor.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "render/r_defs.h"

CeilingList* activeceilings = nullptr;

namespace {
// The cast relies on thinker being the first member of CeilingMover.
void thinkCeiling(Thinker* t) { T_MoveCeiling(reinterpret_cast<CeilingMover*>(t)); }
}  // namespace

ThinkFunction ceilingThinkFunction() { return &thinkCeiling; }

void P_AddActiveCeiling(CeilingMover* ceiling) {
  auto* node = static_cast<CeilingList*>(malloc(sizeof(CeilingList)));
  if (!node) abort();
  node->ceiling = ceiling;
  ceiling->listnode = node;
  // prev holds the address of the pointer that leads to a node, not the node before it. The old
  // head is now reached through node->next, so its prev has to move there.
  if ((node->next = activeceilings)) node->next->prev = &node->next;
  node->prev = &activeceilings;
  activeceilings = node;
}

// Ends a mover for good, so callers take what they need from its fields first, as T_MoveCeiling
// does with texture and newspecial.
void P_RemoveActiveCeiling(CeilingMover* ceiling) {
  CeilingList* node = ceiling->listnode;
  ceiling->sector->ceilingdata = nullptr;
  P_RemoveThinker(&ceiling->thinker);
  if (!node) return;
  // Writing through prev changes either activeceilings or the previous node's next, so removing
  // the head needs no case of its own.
  if ((*node->prev = node->next)) node->next->prev = node->prev;
  ceiling->listnode = nullptr;
  free(node);
}

void P_RemoveAllActiveCeilings() {
  while (activeceilings) {
    CeilingList* next = activeceilings->next;
    free(activeceilings);
    activeceilings = next;
  }
}

void T_MoveCeiling(CeilingMover* c) {
  Sector* const sec = c->sector;
  if (c->direction == 0) return;
  if (c->direction == 1) {
    const int res = T_MovePlane(sec, c->speed, c->topheight, 0, 1, 1);
    // The low three bits are zero at leveltime 0, 8, 16 and so on, which starts the moving sound
    // once in eight tics.
    if (!(leveltime & 7) && c->kind != silentCrushAndRaise && c->kind != genSilentCrusher)
      S_StartSound(&sec->soundorg, sfx_stnmov);
    if (res != PLANE_PASTDEST) return;
    switch (c->kind) {
      case raiseToHighest:
      case genCeiling:
        P_RemoveActiveCeiling(c);
        break;
      case genCeilingChgT:
      case genCeilingChg0:
        // The sector takes its new special only on arrival, and the fall-through gives these kinds
        // the new texture as well.
        sec->special = static_cast<int16_t>(c->newspecial);
        sec->oldspecial = static_cast<int16_t>(c->oldspecial);
        [[fallthrough]];
      case genCeilingChg:
        sec->ceilingpic = static_cast<int16_t>(c->texture);
        P_RemoveActiveCeiling(c);
        break;
      case silentCrushAndRaise:
        S_StartSound(&sec->soundorg, sfx_pstop);
        [[fallthrough]];
      case crushAndRaise:
      case fastCrushAndRaise:
      case genCrusher:
      case genSilentCrusher:
        c->direction = -1;
        break;
      default:  // the instant raise stays in the list for the level
        break;
    }
    return;
  }

  const int res = T_MovePlane(sec, c->speed, c->bottomheight, c->crush, 1, -1);
  if (!(leveltime & 7) && c->kind != silentCrushAndRaise && c->kind != genSilentCrusher)
    S_StartSound(&sec->soundorg, sfx_stnmov);
  if (res == PLANE_PASTDEST) {
    switch (c->kind) {
      case genSilentCrusher:
      case genCrusher:
        // Undoes the slowdown set below when something was in the way. With an oldspeed of 3 *
        // CEILSPEED or more there was no slowdown to undo.
        if (c->oldspeed < CEILSPEED * 3) c->speed = c->oldspeed;
        c->direction = 1;
        break;
      case silentCrushAndRaise:
        S_StartSound(&sec->soundorg, sfx_pstop);
        [[fallthrough]];
      case crushAndRaise:
        // fastCrushAndRaise joins after this line: it is not slowed by an obstacle, so it keeps
        // its double speed.
        c->speed = CEILSPEED;
        [[fallthrough]];
      case fastCrushAndRaise:
        c->direction = 1;
        break;
      case lowerAndCrush:
      case lowerToFloor:
      case lowerToLowest:
      case lowerToMaxFloor:
      case genCeiling:
        P_RemoveActiveCeiling(c);
        break;
      case genCeilingChgT:
      case genCeilingChg0:
        sec->special = static_cast<int16_t>(c->newspecial);
        sec->oldspecial = static_cast<int16_t>(c->oldspecial);
        [[fallthrough]];
      case genCeilingChg:
        sec->ceilingpic = static_cast<int16_t>(c->texture);
        P_RemoveActiveCeiling(c);
        break;
      default:
        break;
    }
  } else if (res == PLANE_CRUSHED) {
    switch (c->kind) {
      case genSilentCrusher:
      case genCrusher:
        if (c->oldspeed < CEILSPEED * 3) c->speed = CEILSPEED / 8;
        break;
      case silentCrushAndRaise:
      case crushAndRaise:
      case lowerAndCrush:
        // The slow speed lasts for the rest of the stroke, even once the obstacle is gone.
        // Crushers get CEILSPEED back at the bottom; lowerAndCrush is removed there instead.
        c->speed = CEILSPEED / 8;
        break;
      default:
        break;
    }
  }
}

int P_ActivateInStasisCeiling(Line* line) {
  int rtn = 0;
  for (CeilingList* n = activeceilings; n; n = n->next) {
    CeilingMover* c = n->ceiling;
    if (c->tag == line->tag && c->direction == 0) {
      c->direction = c->olddirection;
      c->thinker.function = ceilingThinkFunction();
      rtn = 1;
    }
  }
  return rtn;
}

int EV_CeilingCrushStop(Line* line) {
  int rtn = 0;
  for (CeilingList* n = activeceilings; n; n = n->next) {
    CeilingMover* c = n->ceiling;
    // Skipping halted movers protects olddirection. A mover going down saves -1; a second stop
    // would overwrite that with 0 and a restart could no longer set it moving.
    if (c->direction != 0 && c->tag == line->tag) {
      c->olddirection = c->direction;
      c->direction = 0;
      c->thinker.function = nullptr;
      rtn = 1;
    }
  }
  return rtn;
}

int EV_DoCeiling(Line* line, int kind) {
  // The range test depends on lowerToFloor and genSilentCrusher staying the first and last values
  // of CeilingKind.
  if (kind < lowerToFloor || kind > genSilentCrusher) return 0;
  int rtn = 0;
  // Restarting halted movers counts as success, so the result can be 1 even if no new mover is
  // made below.
  if (kind == crushAndRaise || kind == fastCrushAndRaise || kind == silentCrushAndRaise)
    rtn = P_ActivateInStasisCeiling(line);
  for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;) {
    Sector* sec = &sectors[secnum];
    if (P_SectorActive(1, sec)) continue;
    rtn = 1;
    auto* c = P_NewLevelThinker<CeilingMover>(ceilingThinkFunction());
    sec->ceilingdata = c;
    c->sector = sec;
    c->kind = kind;
    c->tag = sec->tag;
    switch (kind) {
      case fastCrushAndRaise:
        c->crush = 1;
        c->topheight = sec->ceilingheight;
        // The sum is taken in 64 bits so that a very high floor cannot wrap before the clamp. With
        // the floor at 0 and the ceiling at 128, the crusher travels between 128 and 8.
        c->bottomheight = P_ClampHeight(static_cast<int64_t>(sec->floorheight) + 8 * FRACUNIT);
        c->direction = -1;
        c->speed = CEILSPEED * 2;
        break;
      case silentCrushAndRaise:
      case crushAndRaise:
        c->crush = 1;
        c->topheight = sec->ceilingheight;
        [[fallthrough]];
      case lowerAndCrush:
        c->bottomheight = P_ClampHeight(static_cast<int64_t>(sec->floorheight) + 8 * FRACUNIT);
        c->direction = -1;
        c->speed = CEILSPEED;
        break;
      case lowerToFloor:
        c->bottomheight = sec->floorheight;
        c->direction = -1;
        c->speed = CEILSPEED;
        break;
      case lowerToLowest:
        c->bottomheight = P_FindLowestCeilingSurrounding(sec);
        c->direction = -1;
        c->speed = CEILSPEED;
        break;
      case lowerToMaxFloor:
        c->bottomheight = P_FindHighestFloorSurrounding(sec);
        c->direction = -1;
        c->speed = CEILSPEED;
        break;
      case raiseToHighest:
        c->topheight = P_FindHighestCeilingSurrounding(sec);
        c->direction = 1;
        c->speed = CEILSPEED;
        break;
      case instantRaise:
        c->topheight = P_FindHighestCeilingSurrounding(sec);
        c->direction = 1;
        c->speed = 0x3fffffff;
        break;
      default:  // generalized kinds are filled in by their caller
        break;
    }
    P_AddActiveCeiling(c);
  }
  return rtn;
}
