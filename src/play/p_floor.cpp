/*
 * Moves sector floors and ceilings toward a destination height and starts the thinkers that do
 * this for floors, stairs, donuts and elevators. The EV_ functions look up sectors by line tag,
 * and those that start movement attach a mover record to a free plane. From then on the mover's
 * think step calls T_MovePlane each time it runs, until the answer is PLANE_PASTDEST; the sector's
 * mover pointer is then cleared and the thinker removed. EV_DoChange needs no mover and alters the
 * sector at once. tarvsupport selects between two rule sets in many of these steps, so a change
 * has to hold with it on and off.
 */
#include "play/p_floor.h"

#include "core/s_sound.h"
#include "core/sounds.h"
#include "game/d_vdf.h"
#include "play/p_map.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "render/r_data.h"
#include "render/r_defs.h"

namespace {

constexpr Fixed FLOORSPEED = FRACUNIT;
constexpr Fixed ELEVATORSPEED = 4 * FRACUNIT;
// Cap for destinations found from texture heights; it stays below 32768 units, where a Fixed
// overflows.
constexpr Fixed UNITS_32000 = 32000 * FRACUNIT;

// The cast relies on thinker being the first member of FloorMover, so that both share one address;
// a member placed before it would break this. The elevator step below relies on the same layout.
void thinkFloor(Thinker* t) { T_MoveFloor(reinterpret_cast<FloorMover*>(t)); }
void thinkElevator(Thinker* t) { T_MoveElevator(reinterpret_cast<ElevatorMover*>(t)); }

}  // namespace

ThinkFunction floorThinkFunction() { return &thinkFloor; }
ThinkFunction elevatorThinkFunction() { return &thinkElevator; }

// Saturates instead of wrapping. The caller has to add in 64 bits first: 32760 + 24 units then
// becomes MAXINT, not a height far below zero.
Fixed P_ClampHeight(int64_t height) {
  if (height > MAXINT) return MAXINT;
  if (height < MININT) return MININT;
  return static_cast<Fixed>(height);
}

// ---- The plane mover ------------------------------------------------------------

int T_MovePlane(Sector* sector, Fixed speed, Fixed dest, int crush, int which, int direction) {
  // An unknown plane or direction moves nothing and answers PLANE_OK, so a mover holding such
  // values would never be told that it has arrived.
  if ((which != 0 && which != 1) || (direction != 1 && direction != -1)) return PLANE_OK;
  Fixed* const plane = which ? &sector->ceilingheight : &sector->floorheight;
  const Fixed old = *plane;
  // In 64 bits: a huge speed must not wrap past the destination.
  const int64_t next = direction > 0 ? static_cast<int64_t>(old) + speed : static_cast<int64_t>(old) - speed;

  // heightsec is range-checked before it indexes sectors. The sound needs old and next on opposite
  // sides of that sector's floor height, so it belongs to the crossing step and not to the steps
  // after it.
  if (tarvsupport && sector->heightsec >= 0 && sector->heightsec < numsectors && sector->altheightsec == 1) {
    const Fixed water = sectors[sector->heightsec].floorheight;
    if ((direction < 0 && next < water && old > water) || (direction > 0 && next > water && old < water))
      S_StartSound(&sector->soundorg, sfx_gloop);
  }
  // Keeps the two planes from passing each other. With the floor at 0, the ceiling at 64 and a
  // floor destination of 96, the floor stops at 64.
  if (tarvsupport) {
    if (which == 0 && direction > 0 && dest > sector->ceilingheight) dest = sector->ceilingheight;
    if (which == 1 && direction < 0 && dest < sector->floorheight) dest = sector->floorheight;
  }

  const bool crushing = crush == 1;
  // The moves that widen the sector, floor down and ceiling up, are undone only when it has
  // attached sectors. The moves that narrow it heed the check in either case.
  const bool attached = sector->numattached > 0;
  // The height is written before P_CheckSector runs, because the check has to see the sector as it
  // would be; a true answer means the move does not fit. restore takes the same route, so the
  // check also runs for the old height.
  auto setTo = [&](Fixed height) {
    *plane = height;
    return P_CheckSector(sector, crushing);
  };
  auto restore = [&] { setTo(old); };

  if (which == 0 && direction < 0) {
    // The comparison is strict, so a step landing exactly on dest still answers PLANE_OK and
    // arrival is reported one call later. From 8 down to 0 at speed 1, eight calls give PLANE_OK
    // and the ninth gives PLANE_PASTDEST.
    if (next < dest) {
      if (setTo(dest) && attached) restore();
      return PLANE_PASTDEST;
    }
    if (setTo(static_cast<Fixed>(next)) && attached) {
      restore();
      return PLANE_CRUSHED;
    }
    return PLANE_OK;
  }
  if (which == 0) {
    if (next > dest) {
      // A blocked final step puts the floor back but still reports arrival, so the mover ends
      // short of dest.
      if (setTo(dest)) restore();
      return PLANE_PASTDEST;
    }
    if (setTo(static_cast<Fixed>(next))) {
      // Only without tarvsupport may a crushing floor keep a height that does not fit. Otherwise
      // it returns to old, and T_MoveFloor tries again on its next run.
      if (!tarvsupport && crushing) return PLANE_CRUSHED;
      restore();
      return PLANE_CRUSHED;
    }
    return PLANE_OK;
  }
  if (direction < 0) {
    if (next < dest) {
      if (setTo(dest)) restore();
      return PLANE_PASTDEST;
    }
    if (setTo(static_cast<Fixed>(next))) {
      // A crushing ceiling keeps the lower height under both rule sets and so continues downward
      // through what blocks it; without crush it waits at old.
      if (crushing) return PLANE_CRUSHED;
      restore();
      return PLANE_CRUSHED;
    }
    return PLANE_OK;
  }
  if (next > dest) {
    if (setTo(dest) && attached) restore();
    return PLANE_PASTDEST;
  }
  if (setTo(static_cast<Fixed>(next)) && attached) {
    restore();
    return PLANE_CRUSHED;
  }
  return PLANE_OK;
}

// ---- Floors -------------------------------------------------------------------

namespace {

// Releases the stair chain once no step of it is moving any more.
void releaseStairs(Sector* sec) {
  // stairlock is -2 while a step moves, -1 once it has arrived and waits for the others, and 0
  // when free. The chain is searched back along prevsec, then forward along nextsec; one step
  // still at -2 keeps it all locked.
  sec->stairlock = -1;
  Sector* s = sec;
  // The guard ends the walk after numsectors links, so links that form a ring cannot loop forever.
  for (int guard = 0; s->prevsec >= 0 && s->prevsec < numsectors && guard < numsectors; ++guard) {
    s = &sectors[s->prevsec];
    if (s->stairlock == -2) return;
  }
  s = sec;
  for (int guard = 0; s->nextsec >= 0 && s->nextsec < numsectors && guard < numsectors; ++guard) {
    s = &sectors[s->nextsec];
    if (s->stairlock == -2) return;
  }
  // s now stands on the last step, so following prevsec clears the whole chain: for steps A, B, C
  // the order is C, B, A.
  for (int guard = 0; guard <= numsectors; ++guard) {
    s->stairlock = 0;
    if (s->prevsec < 0 || s->prevsec >= numsectors) break;
    s = &sectors[s->prevsec];
  }
}

void applyFloorChange(FloorMover* f) {
  Sector* sec = f->sector;
  const bool up = f->direction > 0;
  // The kind decides how much is copied on arrival. Kinds not listed, genFloor among them, leave
  // flat and special alone.
  switch (f->kind) {
    case donutRaise:
      if (up) {
        sec->special = static_cast<int16_t>(f->newspecial);
        sec->floorpic = f->texture;
      }
      break;
    case lowerAndChange:
      if (!up) {
        sec->special = static_cast<int16_t>(f->newspecial);
        sec->oldspecial = static_cast<int16_t>(f->oldspecial);
        sec->floorpic = f->texture;
      }
      break;
    case genFloorChg:
      sec->floorpic = f->texture;
      break;
    // Both kinds copy the stored special as it is: EV_DoGenFloor has already put 0 there for
    // genFloorChg0 and the model's value for genFloorChgT.
    case genFloorChg0:
    case genFloorChgT:
      sec->special = static_cast<int16_t>(f->newspecial);
      sec->oldspecial = static_cast<int16_t>(f->oldspecial);
      sec->floorpic = f->texture;
      break;
    default:
      break;
  }
}

}  // namespace

void T_MoveFloor(FloorMover* f) {
  Sector* const sec = f->sector;
  // Both PLANE_OK and PLANE_CRUSHED leave the mover in place for another try. The moving sound
  // starts only when leveltime is a multiple of 8.
  const int result = T_MovePlane(sec, f->speed, f->destheight, f->crush, 0, f->direction);
  if (!(leveltime & 7)) S_StartSound(&sec->soundorg, sfx_stnmov);
  if (result != PLANE_PASTDEST) return;

  applyFloorChange(f);
  sec->floordata = nullptr;
  P_RemoveThinker(&f->thinker);
  // EV_DoGenStairs marks its steps with -2, while EV_BuildStairs does not. floordata is already
  // null here, so the lock is what keeps an arrived step from being reused while its chain moves.
  // Only the last step to arrive plays the stop sound.
  if (sec->stairlock == -2) {
    releaseStairs(sec);
    if (sec->stairlock != 0) return;  // another step of the chain still moves
  }
  S_StartSound(&sec->soundorg, sfx_pstop);
}

namespace {

// Flat and specials start as the sector's own, so an arrival without a model writes back what was
// there. crush is left to the caller, which sets it through the returned pointer.
FloorMover* newFloor(Sector* sec, int kind, int direction, Fixed speed, Fixed dest) {
  auto* f = P_NewLevelThinker<FloorMover>(floorThinkFunction());
  sec->floordata = f;
  f->kind = kind;
  f->sector = sec;
  f->direction = direction;
  f->speed = speed;
  f->destheight = dest;
  f->texture = sec->floorpic;
  f->newspecial = sec->special;
  f->oldspecial = sec->oldspecial;
  return f;
}

// donutRaise, buildStair and the gen kinds are absent because other functions start them. Testing
// before the sector search makes EV_DoFloor return 0 for them.
bool knownFloorKind(int kind) {
  switch (kind) {
    case lowerFloor: case lowerFloorToLowest: case turboLower: case raiseFloor:
    case raiseFloorToNearest: case lowerFloorToNearest: case raiseToTexture: case lowerAndChange:
    case raiseFloor24: case raiseFloor24AndChange: case raiseFloorCrush: case raiseFloorTurbo:
    case raiseFloor512: case instantLower:
      return true;
    default:
      return false;
  }
}

Fixed raiseToTextureDest(int secnum) {
  Sector* sec = &sectors[secnum];
  // This start value survives when no texture counts, and the cap at the end then yields 32000
  // units.
  Fixed shortest = tarvsupport ? UNITS_32000 : MAXINT;
  for (int i = 0; i < sec->linecount; ++i) {
    if (!twoSided(secnum, i)) continue;
    for (int s = 0; s < 2; ++s) {
      const Side* side = getSide(secnum, i, s);
      if (!side) continue;
      const int t = side->bottomtexture;
      // The classic rules also count texture 0 (its height is used).
      const bool counts = (tarvsupport ? t > 0 : t >= 0) && t < numtextures;
      if (counts && textureheight[t] < shortest) shortest = textureheight[t];
    }
  }
  int64_t dest;
  // With tarvsupport the sum is made in whole units: floor 10.5 and texture 64 give 74, where the
  // other branch gives 74.5.
  if (tarvsupport)
    dest = (static_cast<int64_t>(shortest >> FRACBITS) + (sec->floorheight >> FRACBITS)) * FRACUNIT;
  else
    dest = static_cast<int64_t>(sec->floorheight) + shortest;
  return dest > UNITS_32000 ? UNITS_32000 : static_cast<Fixed>(dest);
}

}  // namespace

int EV_DoFloor(Line* line, int kind) {
  if (!knownFloorKind(kind)) return 0;
  int rtn = 0;
  // The search resumes after the sector last found; -1 starts it and a negative result ends it.
  for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;) {
    Sector* sec = &sectors[secnum];
    if (P_SectorActive(0, sec)) continue;
    rtn = 1;
    const int64_t floor = sec->floorheight;
    switch (kind) {
      case lowerFloor:
        newFloor(sec, kind, -1, FLOORSPEED, P_FindHighestFloorSurrounding(sec));
        break;
      case lowerFloorToLowest:
        newFloor(sec, kind, -1, FLOORSPEED, P_FindLowestFloorSurrounding(sec));
        break;
      case turboLower: {
        Fixed dest = P_FindHighestFloorSurrounding(sec);
        // With the floor at 128 and the highest neighbour at 64, this stops at 72. When both are
        // equal the 8 is not added, since a destination above the floor would make the first
        // downward step jump up to it.
        if (dest != sec->floorheight) dest = P_ClampHeight(static_cast<int64_t>(dest) + 8 * FRACUNIT);
        newFloor(sec, kind, -1, FLOORSPEED * 4, dest);
        break;
      }
      case raiseFloor:
      case raiseFloorCrush: {
        Fixed dest = P_FindLowestCeilingSurrounding(sec);
        if (dest > sec->ceilingheight) dest = sec->ceilingheight;
        if (kind == raiseFloorCrush) dest = P_ClampHeight(static_cast<int64_t>(dest) - 8 * FRACUNIT);
        newFloor(sec, kind, 1, FLOORSPEED, dest)->crush = kind == raiseFloorCrush;
        break;
      }
      case raiseFloorToNearest:
        newFloor(sec, kind, 1, FLOORSPEED, P_FindNextHighestFloor(sec, sec->floorheight));
        break;
      case raiseFloorTurbo:
        newFloor(sec, kind, 1, FLOORSPEED * 4, P_FindNextHighestFloor(sec, sec->floorheight));
        break;
      case lowerFloorToNearest:
        newFloor(sec, kind, -1, FLOORSPEED, P_FindNextLowestFloor(sec, sec->floorheight));
        break;
      case raiseToTexture:
        newFloor(sec, kind, 1, FLOORSPEED, raiseToTextureDest(secnum));
        break;
      case lowerAndChange: {
        FloorMover* f = newFloor(sec, kind, -1, FLOORSPEED, P_FindLowestFloorSurrounding(sec));
        // The model is looked up at the destination height, so destheight has to be set first.
        // Without a model the sector keeps its own flat and special.
        if (Sector* model = P_FindModelFloorSector(f->destheight, secnum)) {
          f->texture = model->floorpic;
          f->newspecial = model->special;
          f->oldspecial = model->oldspecial;
        }
        break;
      }
      case raiseFloor24AndChange:
        // The new look is applied before the floor moves, not on arrival, and comes from the
        // line's front sector.
        if (Sector* front = line->frontsector) {
          sec->floorpic = front->floorpic;
          sec->special = front->special;
          sec->oldspecial = front->oldspecial;
        }
        [[fallthrough]];
      case raiseFloor24:
        newFloor(sec, kind, 1, FLOORSPEED, P_ClampHeight(floor + 24 * FRACUNIT));
        break;
      case raiseFloor512:
        newFloor(sec, kind, 1, FLOORSPEED, P_ClampHeight(floor + 512 * FRACUNIT));
        break;
      case instantLower:
        // The speed is just under 16384 units a step, so any shorter drop finishes on the first
        // call.
        newFloor(sec, kind, -1, 0x3fffffff, P_FindLowestFloorSurrounding(sec));
        break;
      default:
        break;
    }
  }
  return rtn;
}

// Kind 0 copies from the line's front sector, kind 1 from a model at the same floor height. A
// tagged sector counts as success even without a model, and moving sectors are not skipped.
int EV_DoChange(Line* line, int kind) {
  int rtn = 0;
  for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;) {
    Sector* sec = &sectors[secnum];
    rtn = 1;
    Sector* model = nullptr;
    if (kind == 0)
      model = line->frontsector;
    else if (kind == 1)
      model = P_FindModelFloorSector(sec->floorheight, secnum);
    if (!model) continue;
    sec->floorpic = model->floorpic;
    sec->special = model->special;
    sec->oldspecial = model->oldspecial;
  }
  return rtn;
}

int EV_BuildStairs(Line* line, int kind) {
  if (kind != 0 && kind != 1) return 0;
  int rtn = 0;
  const Fixed stairsize = kind == 0 ? 8 * FRACUNIT : 16 * FRACUNIT;
  const Fixed speed = kind == 0 ? FLOORSPEED / 4 : FLOORSPEED * 4;
  const int firstcrush = tarvsupport ? kind == 1 : 0;
  const int crush = tarvsupport ? kind != 0 : 0;
  for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;) {
    Sector* sec = &sectors[secnum];
    if (P_SectorActive(0, sec)) continue;
    rtn = 1;
    int64_t height = static_cast<int64_t>(sec->floorheight) + stairsize;
    newFloor(sec, buildStair, 1, speed, P_ClampHeight(height))->crush = firstcrush;
    const int16_t texture = sec->floorpic;
    // Each pass takes the first usable two-sided line facing out of the current step whose back
    // sector has the starting flat. The walk ends when none is left.
    for (int guard = 0; guard < numsectors; ++guard) {
      Sector* found = nullptr;
      for (int i = 0; i < sec->linecount; ++i) {
        const Line* l = sec->lines[i];
        if (!(l->flags & ML_TWOSIDED) || l->frontsector != sec) continue;
        Sector* back = l->backsector;
        if (!back || back->floorpic != texture) continue;
        // The rule sets differ on busy neighbours: here they still add a step. From floor 0 with
        // 8-unit steps, one busy neighbour before a free one puts the second step at 24, or at 16
        // with tarvsupport.
        if (!tarvsupport) height += stairsize;
        if (P_SectorActive(0, back)) continue;
        if (tarvsupport) height += stairsize;
        found = back;
        break;
      }
      if (!found) break;
      sec = found;
      newFloor(sec, buildStair, 1, speed, P_ClampHeight(height))->crush = crush;
    }
  }
  return rtn;
}

int EV_DoDonut(Line* line) {
  int rtn = 0;
  for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;) {
    Sector* s1 = &sectors[secnum];
    if (P_SectorActive(0, s1) || s1->linecount <= 0) continue;
    // s1 is the tagged middle, s2 the ring across its first line, and s3 the first sector behind
    // the ring that is not s1. The ring rises and the middle sinks to the floor height of s3.
    Sector* s2 = getNextSector(s1->lines[0], s1);
    if (!s2 || (tarvsupport && P_SectorActive(0, s2))) continue;
    for (int i = 0; i < s2->linecount; ++i) {
      Sector* s3 = s2->lines[i]->backsector;
      if (!s3 || s3 == s1) continue;
      rtn = 1;
      FloorMover* ring = newFloor(s2, donutRaise, 1, FLOORSPEED / 2, s3->floorheight);
      ring->texture = s3->floorpic;
      ring->newspecial = 0;
      newFloor(s1, lowerFloor, -1, FLOORSPEED / 2, s3->floorheight);
      break;
    }
  }
  return rtn;
}

// ---- Elevators ---------------------------------------------------------------

int EV_DoElevator(Line* line, int kind) {
  int rtn = 0;
  const bool known = kind == elevateUp || kind == elevateDown || kind == elevateCurrent;
  for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;) {
    Sector* sec = &sectors[secnum];
    if (!known) {
      rtn = 1;  // found, but there is no such elevator to start
      continue;
    }
    // An elevator drives both planes, so both have to be free.
    if (sec->floordata || sec->ceilingdata) continue;
    Fixed floordest;
    int direction;
    if (kind == elevateUp) {
      floordest = P_FindNextHighestFloor(sec, sec->floorheight);
      direction = 1;
    } else if (kind == elevateDown) {
      floordest = P_FindNextLowestFloor(sec, sec->floorheight);
      direction = -1;
    } else {
      if (!line->frontsector) continue;
      floordest = line->frontsector->floorheight;
      // Equal heights choose -1; the first step then passes its destination at once and the
      // elevator ends where it stands.
      direction = floordest > sec->floorheight ? 1 : -1;
    }
    rtn = 1;
    auto* e = P_NewLevelThinker<ElevatorMover>(elevatorThinkFunction());
    sec->floordata = e;
    sec->ceilingdata = e;
    e->kind = kind;
    e->sector = sec;
    e->direction = direction;
    e->speed = ELEVATORSPEED;
    e->floordest = floordest;
    // The ceiling travels as far as the floor, which keeps the room's height: floor 0, ceiling 128
    // and a floor destination of 64 give 192.
    e->ceilingdest = P_ClampHeight(static_cast<int64_t>(sec->ceilingheight) + floordest - sec->floorheight);
  }
  return rtn;
}

void T_MoveElevator(ElevatorMover* e) {
  Sector* const sec = e->sector;
  int result;
  // The plane that narrows the room leads: the ceiling going down, the floor going up. If it is
  // blocked, the other stays put for that step, so the gap is not changed. Only the leading
  // plane's result decides arrival.
  if (e->direction < 0) {
    result = T_MovePlane(sec, e->speed, e->ceilingdest, 0, 1, e->direction);
    if (result == PLANE_OK || result == PLANE_PASTDEST) T_MovePlane(sec, e->speed, e->floordest, 0, 0, e->direction);
  } else {
    result = T_MovePlane(sec, e->speed, e->floordest, 0, 0, e->direction);
    if (result == PLANE_OK || result == PLANE_PASTDEST) T_MovePlane(sec, e->speed, e->ceilingdest, 0, 1, e->direction);
  }
  if (!(leveltime & 7)) S_StartSound(&sec->soundorg, sfx_stnmov);
  if (result == PLANE_PASTDEST) {
    sec->floordata = nullptr;
    sec->ceilingdata = nullptr;
    P_RemoveThinker(&e->thinker);
    S_StartSound(&sec->soundorg, sfx_pstop);
  }
}
