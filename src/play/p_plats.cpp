/*
 * Starts, runs, stops and restarts moving floors. EV_DoPlat makes one mover for each free sector
 * with the line's tag and hooks it into three places: the thinkers, the sector's floordata and the
 * activeplats list. T_PlatRaise then steps it through its statuses, and P_RemoveActivePlat undoes
 * the three hooks when the mover is finished. A stopped mover stays on the list with its thinker
 * function cleared, so P_ActivateInStasis can find it by tag and set it going again.
 */
#include "play/p_plats.h"

#include <cstdlib>

#include "core/m_random.h"
#include "core/s_sound.h"
#include "core/sounds.h"
#include "game/d_vdf.h"
#include "play/p_floor.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "render/r_defs.h"

PlatList* activeplats = nullptr;

namespace {
void thinkPlat(Thinker* t) { T_PlatRaise(reinterpret_cast<PlatMover*>(t)); }
}  // namespace

ThinkFunction platThinkFunction() { return &thinkPlat; }

void P_AddActivePlat(PlatMover* plat) {
  auto* node = static_cast<PlatList*>(malloc(sizeof(PlatList)));
  if (!node) abort();
  node->plat = plat;
  plat->listnode = node;
  // prev holds the address of the link that points at this node, either activeplats or the
  // previous node's next, so unlinking works at the head without a special case.
  if ((node->next = activeplats)) node->next->prev = &node->next;
  node->prev = &activeplats;
  activeplats = node;
}

void P_RemoveActivePlat(PlatMover* plat) {
  PlatList* node = plat->listnode;
  plat->sector->floordata = nullptr;
  P_RemoveThinker(&plat->thinker);
  if (!node) return;
  if ((*node->prev = node->next)) node->next->prev = node->prev;
  plat->listnode = nullptr;
  free(node);
}

void P_RemoveAllActivePlats() {
  while (activeplats) {
    PlatList* next = activeplats->next;
    free(activeplats);
    activeplats = next;
  }
}

namespace {

void toStasis(PlatMover* p) {
  // The old status tells P_ActivateInStasis which way to restart. A mover already in stasis must
  // not come here again, or that status would be overwritten.
  p->oldstatus = p->status;
  p->status = PLAT_INSTASIS;
  p->thinker.function = nullptr;
}

}  // namespace

void T_PlatRaise(PlatMover* p) {
  Sector* const sec = p->sector;
  switch (p->status) {
    case PLAT_UP: {
      const int res = T_MovePlane(sec, p->speed, p->high, p->crush, 0, 1);
      if ((p->kind == raiseAndChange || p->kind == raiseToNearestAndChange) && !(leveltime & 7))
        S_StartSound(&sec->soundorg, sfx_stnmov);
      // Something blocks the rise and this mover may not crush, so it turns back down. A crushing
      // one stays in PLAT_UP and tries again on the next call.
      if (res == PLANE_CRUSHED && !p->crush) {
        p->count = p->wait;
        p->status = PLAT_DOWN;
        S_StartSound(&sec->soundorg, sfx_pstart);
      } else if (res == PLANE_PASTDEST) {
        if (p->kind == toggleUpDn) {
          toStasis(p);
          break;
        }
        p->count = p->wait;
        p->status = PLAT_WAITING;
        S_StartSound(&sec->soundorg, sfx_pstop);
        switch (p->kind) {
          case downWaitUpStay:
          case raiseAndChange:
          case raiseToNearestAndChange:
          case blazeDWUS:
          case genLift:
            P_RemoveActivePlat(p);
            break;
          default:
            break;
        }
      }
      break;
    }
    case PLAT_DOWN: {
      const int res = T_MovePlane(sec, p->speed, p->low, 0, 0, -1);
      if (res == PLANE_PASTDEST) {
        if (p->kind == toggleUpDn) {
          toStasis(p);
          break;
        }
        p->count = p->wait;
        p->status = PLAT_WAITING;
        S_StartSound(&sec->soundorg, sfx_pstop);
        if (tarvsupport && (p->kind == raiseAndChange || p->kind == raiseToNearestAndChange)) P_RemoveActivePlat(p);
      }
      break;
    }
    case PLAT_WAITING:
      // A wait of 0 ends at once rather than never.
      if (--p->count <= 0) {
        p->status = sec->floorheight == p->low ? PLAT_UP : PLAT_DOWN;
        S_StartSound(&sec->soundorg, sfx_pstart);
      }
      break;
    default:
      break;
  }
}

void P_ActivateInStasis(int tag) {
  for (PlatList* n = activeplats; n; n = n->next) {
    PlatMover* p = n->plat;
    if (p->tag == tag && p->status == PLAT_INSTASIS) {
      // A toggle restarts against its last direction: oldstatus PLAT_UP becomes PLAT_DOWN. Other
      // kinds go on where they left off, a waiting one with its count intact.
      p->status = p->kind == toggleUpDn ? (p->oldstatus == PLAT_UP ? PLAT_DOWN : PLAT_UP) : p->oldstatus;
      p->thinker.function = platThinkFunction();
    }
  }
}

int EV_StopPlat(Line* line) {
  for (PlatList* n = activeplats; n; n = n->next) {
    PlatMover* p = n->plat;
    if (p->status != PLAT_INSTASIS && p->tag == line->tag) toStasis(p);
  }
  return 1;
}

int EV_DoPlat(Line* line, int kind, int amount) {
  // genLift and genPerpetual have no case in the switch below and would get no speed or heights,
  // so they are refused before a mover is made.
  if (kind < perpetualRaise || kind > toggleUpDn || kind == genLift || kind == genPerpetual) return 0;
  int rtn = 0;
  if (kind == perpetualRaise) P_ActivateInStasis(line->tag);
  if (kind == toggleUpDn) {
    P_ActivateInStasis(line->tag);
    rtn = 1;
  }
  for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;) {
    Sector* sec = &sectors[secnum];
    if (P_SectorActive(0, sec)) continue;
    rtn = 1;
    auto* p = P_NewLevelThinker<PlatMover>(platThinkFunction());
    sec->floordata = p;
    p->kind = kind;
    p->sector = sec;
    p->crush = 0;
    p->tag = line->tag;
    switch (kind) {
      case raiseToNearestAndChange:
      case raiseAndChange:
        p->speed = PLATSPEED / 2;
        if (line->frontsector) sec->floorpic = line->frontsector->floorpic;
        if (kind == raiseToNearestAndChange) {
          p->high = P_FindNextHighestFloor(sec, sec->floorheight);
          sec->special = 0;
          sec->oldspecial = 0;
        } else {
          // The sum is made in 64 bits so that a large amount cannot overflow before the clamp.
          p->high = P_ClampHeight(static_cast<int64_t>(sec->floorheight) + static_cast<int64_t>(amount) * FRACUNIT);
        }
        p->wait = 0;
        p->status = PLAT_UP;
        S_StartSound(&sec->soundorg, sfx_stnmov);
        break;
      case downWaitUpStay:
      case blazeDWUS:
        p->speed = kind == blazeDWUS ? PLATSPEED * 8 : PLATSPEED * 4;
        p->low = P_FindLowestFloorSurrounding(sec);
        if (p->low > sec->floorheight) p->low = sec->floorheight;
        p->high = sec->floorheight;
        p->wait = TICRATE * PLATWAIT;
        p->status = PLAT_DOWN;
        S_StartSound(&sec->soundorg, sfx_pstart);
        break;
      case perpetualRaise:
        p->speed = PLATSPEED;
        p->low = P_FindLowestFloorSurrounding(sec);
        if (p->low > sec->floorheight) p->low = sec->floorheight;
        p->high = P_FindHighestFloorSurrounding(sec);
        if (p->high < sec->floorheight) p->high = sec->floorheight;
        p->wait = TICRATE * PLATWAIT;
        // The low bit gives 0 or 1, which are PLAT_UP and PLAT_DOWN, so the first direction is
        // random.
        p->status = P_Random() & 1;
        S_StartSound(&sec->soundorg, sfx_pstart);
        break;
      case toggleUpDn:
        p->speed = PLATSPEED;
        p->wait = TICRATE * PLATWAIT;
        p->crush = 1;
        // The ends are swapped for this kind: low is the ceiling height and high the starting
        // floor, so PLAT_DOWN heads for the ceiling and PLAT_UP for the old floor.
        p->low = sec->ceilingheight;
        p->high = sec->floorheight;
        p->status = PLAT_DOWN;
        break;
      default:
        break;
    }
    P_AddActivePlat(p);
  }
  return rtn;
}
