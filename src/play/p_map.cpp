// Position checks, moves and sliding; the touching-sector lists and the
// re-fitting of things when sector heights change.
#include "play/p_map.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "platform/i_system.h"
#include "play/info.h"
#include "core/m_random.h"
#include "play/p_inter.h"
#include "play/p_maputl.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "render/r_main.h"
#include "render/r_point.h"
#include "core/s_sound.h"
#include "core/sounds.h"
#include "core/tables.h"
#include "core/z_zone.h"

MapObject* tmthing;
uint32_t tmflags;
Fixed tmx;
Fixed tmy;
Fixed tmbbox[4];
Fixed tmfloorz;
Fixed tmceilingz;
Fixed tmsectorfloorz;
Fixed tmsectorceilingz;
Fixed tmdropoffz;
MapObject* tmfloorthing;
Line* blockingline;
Line* ceilingline;
bool floatok;

int32_t* spechit = nullptr;
int numspechit = 0;
static int maxspechit = 0;

MapObject* slidemo;
Fixed bestslidefrac;
Fixed secondslidefrac;
Line* bestslideline;
Line* secondslideline;
Fixed tmxmove;
Fixed tmymove;

MapObject* onmobj;

int32_t infight = 0;

SectorNode* headsecnode = nullptr;
SectorNode* sector_list = nullptr;

bool crushchange;
bool nofit;

namespace {

constexpr Fixed FLOATSPEED = 4 * FRACUNIT;

int64_t absDiff(Fixed a, Fixed b) {
  const int64_t d = static_cast<int64_t>(a) - b;
  return d < 0 ? -d : d;
}

// Everything a position check leaves behind. A check can run inside
// another one (a kill or pickup during the thing check spawns, moves or
// teleports things); the outer check keeps its own state across that.
struct CheckState {
  MapObject* thing;
  uint32_t flags;
  Fixed x, y;
  Fixed bbox[4];
  Fixed floorz, ceilingz, sectorfloorz, sectorceilingz, dropoffz;
  MapObject* floorthing;
  Line* blocking;
  Line* ceiling;
  bool floatok;
  std::vector<int32_t> touched;

  static CheckState save() {
    CheckState s{tmthing, tmflags, tmx, tmy, {tmbbox[0], tmbbox[1], tmbbox[2], tmbbox[3]},
                 tmfloorz, tmceilingz, tmsectorfloorz, tmsectorceilingz, tmdropoffz,
                 tmfloorthing, blockingline, ceilingline, ::floatok, {}};
    s.touched.assign(spechit, spechit + numspechit);
    return s;
  }
  void restore() const {
    tmthing = thing;
    tmflags = flags;
    tmx = x;
    tmy = y;
    std::memcpy(tmbbox, bbox, sizeof tmbbox);
    tmfloorz = floorz;
    tmceilingz = ceilingz;
    tmsectorfloorz = sectorfloorz;
    tmsectorceilingz = sectorceilingz;
    tmdropoffz = dropoffz;
    tmfloorthing = floorthing;
    blockingline = blocking;
    ceilingline = ceiling;
    ::floatok = floatok;
    numspechit = 0;
    for (int32_t line : touched) {
      if (numspechit >= maxspechit) break;  // never: the array only grows
      spechit[numspechit++] = line;
    }
  }
};

// Set when a nested call may have marked lines with the current validcount.
bool nestedCall = false;

void damageKeepingState(MapObject* target, MapObject* inflictor, MapObject* source, int32_t damage,
                        int* result) {
  const CheckState saved = CheckState::save();
  const int r = P_DamageMobj(target, inflictor, source, damage);
  saved.restore();
  nestedCall = true;
  if (result) *result = r;
}

void touchKeepingState(MapObject* special, MapObject* toucher) {
  const CheckState saved = CheckState::save();
  P_TouchSpecialThing(special, toucher);
  saved.restore();
  nestedCall = true;
}

void setBox(Fixed x, Fixed y, Fixed radius) {
  tmbbox[BOXTOP] = y + radius;
  tmbbox[BOXBOTTOM] = y - radius;
  tmbbox[BOXRIGHT] = x + radius;
  tmbbox[BOXLEFT] = x - radius;
}

// Check state for a thing at x, y from the sector there alone.
Sector* beginCheck(MapObject* thing, Fixed x, Fixed y) {
  tmthing = thing;
  tmflags = thing->flags;
  tmx = x;
  tmy = y;
  setBox(x, y, thing->radius);
  blockingline = ceilingline = nullptr;
  Sector* const sec = R_PointInSubsector(x, y)->sector;
  tmfloorz = tmsectorfloorz = tmdropoffz = sec->floorheight;
  tmceilingz = tmsectorceilingz = sec->ceilingheight;
  return sec;
}

// Blockmap cells of the box, widened by `margin`.
struct CellRange {
  int xl, xh, yl, yh;
};
CellRange cellsOf(const Fixed* box, Fixed margin) {
  return {(box[BOXLEFT] - bmaporgx - margin) >> MAPBLOCKSHIFT, (box[BOXRIGHT] - bmaporgx + margin) >> MAPBLOCKSHIFT,
          (box[BOXBOTTOM] - bmaporgy - margin) >> MAPBLOCKSHIFT, (box[BOXTOP] - bmaporgy + margin) >> MAPBLOCKSHIFT};
}

bool thingsInCells(const CellRange& r, bool (*func)(MapObject*)) {
  for (int bx = r.xl; bx <= r.xh; ++bx)
    for (int by = r.yl; by <= r.yh; ++by)
      if (!P_BlockThingsIterator(bx, by, func)) return false;
  return true;
}

bool linesInCells(const CellRange& r, bool (*func)(Line*)) {
  for (int bx = r.xl; bx <= r.xh; ++bx)
    for (int by = r.yl; by <= r.yh; ++by)
      if (!P_BlockLinesIterator(bx, by, func)) return false;
  return true;
}

bool boxesApart(const Fixed* box, const Line* line) {
  return box[BOXRIGHT] <= line->bbox[BOXLEFT] || box[BOXLEFT] >= line->bbox[BOXRIGHT] ||
         box[BOXTOP] <= line->bbox[BOXBOTTOM] || box[BOXBOTTOM] >= line->bbox[BOXTOP];
}

void add_spechit(const Line* line) {
  if (numspechit >= maxspechit) {
    const int capacity = maxspechit ? maxspechit * 2 : 16;
    void* const grown = std::realloc(spechit, sizeof(int32_t) * static_cast<size_t>(capacity));
    if (!grown) I_Error("add_spechit: out of memory for %d special lines", capacity);
    spechit = static_cast<int32_t*>(grown);
    maxspechit = capacity;
  }
  spechit[numspechit++] = static_cast<int32_t>(line - lines);
}

// A missile fired by a player that fails to move shoots the special lines
// it touched.
void missileImpactCheck(MapObject* thing) {
  if (demoversion < 132 || numspechit == 0 || !(thing->flags & MF_MISSILE)) return;
  if (!thing->target || !thing->target->player) return;
  const std::vector<int32_t> touched(spechit, spechit + numspechit);
  for (auto it = touched.rbegin(); it != touched.rend(); ++it) P_ShootSpecialLine(thing->target, &lines[*it]);
}

bool isKnightBaronPair(int32_t a, int32_t b) {
  return (a == MT_KNIGHT && b == MT_BRUISER) || (a == MT_BRUISER && b == MT_KNIGHT);
}

void pushThing(MapObject* thing, const MapObject* mover) {
  if ((thing->flags2 & MF2_PUSHABLE) && !(mover->flags2 & MF2_CANNOTPUSH)) {
    thing->momx += mover->momx >> 2;
    thing->momy += mover->momy >> 2;
  }
}

}  // namespace

// ---- Position checks ----------------------------------------------------------

bool PIT_CheckThing(MapObject* thing) {
  if (thing == tmthing || !(thing->flags & (MF_ITEM | MF_SOLID | MF_SHOOTABLE))) return true;

  const int64_t blockdist = static_cast<int64_t>(thing->radius) + tmthing->radius;
  if (absDiff(thing->x, tmx) >= blockdist || absDiff(thing->y, tmy) >= blockdist) return true;

  const int64_t thingtop = static_cast<int64_t>(thing->z) + thing->height;
  const int64_t movertop = static_cast<int64_t>(tmthing->z) + tmthing->height;

  if (tmthing->flags2 & MF2_PASSTHINGS) {
    if (tmthing->z >= thingtop && !(thing->flags & MF_ITEM)) return true;
    if (movertop < thing->z && !(thing->flags & MF_ITEM)) return true;
  }

  if (tmthing->flags & MF_SKULLFLY) {
    MapObject* const mover = tmthing;
    const int damage = ((P_Random() & 7) + 1) * mover->info->damage;
    damageKeepingState(thing, mover, mover, damage, nullptr);
    mover->flags &= ~MF_SKULLFLY;
    mover->momx = mover->momy = mover->momz = 0;
    P_SetMobjState(mover, mover->info->spawnstate);
    return false;
  }

  if (tmthing->flags & MF_MISSILE) {
    MapObject* const missile = tmthing;
    if ((thing->flags & MF_SHADOW) && (missile->flags2 & MF2_THRUSHADOW)) return true;
    if (missile->z > thingtop || movertop < thing->z) return true;
    MapObject* const shooter = missile->target;
    if (shooter && (shooter->type == thing->type || isKnightBaronPair(shooter->type, thing->type))) {
      if (thing == shooter) return true;
      if (!thing->player && !infight) return false;  // kin do not hurt each other
    }
    if (!(thing->flags & MF_SHOOTABLE)) return !(thing->flags & MF_SOLID);
    if (missile->flags2 & MF2_RIPPER) {
      // Rippers pass through, hurting what they pass.
      const int damage = ((P_Random() & 7) + 1) * missile->info->damage;
      damageKeepingState(thing, missile, shooter, damage, nullptr);
      pushThing(thing, missile);
      numspechit = 0;
      return true;
    }
    const int damage = ((P_Random() & 7) + 1) * missile->info->damage;
    int done = 0;
    const Fixed mx = missile->x, my = missile->y, mz = missile->z;
    damageKeepingState(thing, missile, shooter, damage, &done);
    if (done && !(thing->flags & MF_NOBLOOD) && demoversion > 128)
      P_SpawnBloodSplats(mx, my, mz, damage, thing->momx, thing->momy);
    return false;
  }

  pushThing(thing, tmthing);

  if (thing->flags & MF_ITEM) {
    const bool solid = (thing->flags & MF_SOLID) != 0;
    if (tmflags & MF_PICKUP) touchKeepingState(thing, tmthing);
    return !solid;
  }

  if (demoversion > 131 && (tmthing->flags & MF_ITEM)) {
    const bool solid = (tmthing->flags & MF_SOLID) != 0;
    if (thing->flags & MF_PICKUP) touchKeepingState(tmthing, thing);
    return !solid;
  }

  if (demoversion >= 112 && demoversion <= 131 && (tmthing->flags & MF_SOLID)) {
    // Old rules of things standing on things.
    if (!(thing->flags & MF_SOLID) || (thing->flags & MF_NOCLIP) || (tmthing->flags & MF_NOCLIP)) return true;
    if (movertop >= thing->z) {
      const int64_t top = thingtop + FRACUNIT;
      if (tmthing->player && tmthing->z < top && tmthing->z > tmthing->floorz) return false;
      if (top > tmfloorz) {
        tmfloorz = static_cast<Fixed>(top);
        tmfloorthing = thing;
      }
      return true;
    }
    if (thing->z < tmceilingz) tmceilingz = thing->z;
    return true;
  }

  return !(thing->flags & MF_SOLID);
}

bool PIT_CheckLine(Line* line) {
  if (boxesApart(tmbbox, line) || P_BoxOnLineSide(tmbbox, line) != -1) return true;

  blockingline = line;
  if (!line->backsector) {
    if (demoversion > 131 && (tmthing->flags & MF_MISSILE) && line->special) add_spechit(line);
    return false;
  }
  if (!(tmthing->flags & MF_MISSILE) && tmthing->type != MT_CHASECAM) {
    if (line->flags & ML_BLOCKING) return false;
    if ((line->flags & ML_BLOCKMONSTERS) && !tmthing->player) return false;
  }

  P_LineOpening(line);
  if (opentop < tmceilingz) {
    tmceilingz = tmsectorceilingz = opentop;
    ceilingline = line;
  }
  if (openbottom > tmfloorz) tmfloorz = tmsectorfloorz = openbottom;
  if (lowfloor < tmdropoffz) tmdropoffz = lowfloor;

  if (line->special) add_spechit(line);
  return true;
}

bool P_CheckPosition(MapObject* thing, Fixed x, Fixed y) {
  Sector* const sec = beginCheck(thing, x, y);

  for (const FakeFloor* ff = sec->ffloors; ff; ff = ff->next) {
    if ((ff->flags & (FF_EXISTS | FF_SOLID)) != (FF_EXISTS | FF_SOLID)) continue;
    const Fixed top = *ff->topheight;
    const Fixed bottom = *ff->bottomheight;
    const Fixed mid = static_cast<Fixed>(bottom + (static_cast<int64_t>(top) - bottom) / 2);
    const int64_t d1 = absDiff(thing->z, mid);
    const int64_t d2 = absDiff(static_cast<Fixed>(static_cast<int64_t>(thing->z) + thing->height), mid);
    if (top > tmfloorz && d1 < d2) tmfloorz = tmdropoffz = top;
    if (bottom < tmceilingz && d1 >= d2) tmceilingz = bottom;
  }

  tmfloorthing = nullptr;
  numspechit = 0;
  ++validcount;

  if (tmflags & MF_NOCLIP) return true;

  nestedCall = false;
  if ((tmflags & (MF_SOLID | MF_MISSILE)) && !(tmflags & MF_NOTHINGCHECK)) {
    if (!thingsInCells(cellsOf(tmbbox, MAXRADIUS), PIT_CheckThing)) return false;
  }
  // A check nested in the thing pass marked lines with this stamp.
  if (nestedCall) ++validcount;
  return linesInCells(cellsOf(tmbbox, 0), PIT_CheckLine);
}

bool P_TryMove(MapObject* thing, Fixed x, Fixed y, bool allowdropoff) {
  floatok = false;
  if (!P_CheckPosition(thing, x, y)) {
    missileImpactCheck(thing);
    return false;
  }
  // A pickup or a kill during the check may have taken the mover itself out
  // of the world: it must not be linked back in.
  if (P_MobjRemoved(thing)) return false;

  if (!(thing->flags & MF_NOCLIP)) {
    if (static_cast<int64_t>(tmceilingz) - tmfloorz < thing->height) {
      missileImpactCheck(thing);
      return false;
    }
    floatok = true;
    if (!(thing->flags & MF_TELEPORT) && static_cast<int64_t>(tmceilingz) - thing->z < thing->height &&
        !(thing->flags2 & MF2_FLY)) {
      missileImpactCheck(thing);
      return false;
    }
    if (thing->flags2 & MF2_FLY) {
      if (tmceilingz < static_cast<int64_t>(thing->z) + thing->height) {
        thing->momz = -8 * FRACUNIT;
        return false;
      }
      if (tmfloorz > thing->z && static_cast<int64_t>(tmfloorz) - tmdropoffz > MAXSTEPMOVE) {
        thing->momz = 8 * FRACUNIT;
        return false;
      }
    }
    const Fixed step =
        (thing->eflags & MFE_TOUCHWATER) && (thing->eflags & MFE_UNDERWATER) ? MAXSWIMSTEP : MAXSTEPMOVE;
    if (!(thing->flags & MF_TELEPORT) && static_cast<int64_t>(tmfloorz) - thing->z > step) {
      missileImpactCheck(thing);
      return false;
    }
    if ((thing->flags & MF_MISSILE) && thing->z < tmfloorz) missileImpactCheck(thing);
    if (!(allowdropoff && tarvsupport) && !(thing->flags & (MF_DROPOFF | MF_FLOAT)) && !tmfloorthing &&
        static_cast<int64_t>(tmfloorz) - tmdropoffz > MAXSTEPMOVE)
      return false;
  }

  P_UnsetThingPosition(thing);
  if (demoversion >= 112 && demoversion <= 127 && thing->player && (thing->player->cheats & CF_CLIMBING) &&
      static_cast<int64_t>(thing->floorz) + MAXSTEPMOVE < tmfloorz)
    thing->momz >>= 2;
  thing->floorz = tmfloorz;
  thing->ceilingz = tmceilingz;
  const Fixed oldx = thing->x;
  const Fixed oldy = thing->y;
  thing->x = x;
  thing->y = y;
  if (tmfloorthing)
    thing->eflags &= ~MFE_ONFLOOR;
  else
    thing->eflags |= MFE_ONFLOOR;
  P_SetThingPosition(thing);

  if ((thing->flags2 & MF2_FOOTCLIP) && P_GetThingFloorType(thing) != FLOOR_SOLID)
    thing->flags2 |= MF2_FEETCLIPPED;
  else
    thing->flags2 &= ~MF2_FEETCLIPPED;

  if ((thing->flags & (MF_TELEPORT | MF_NOCLIP)) || thing->type == MT_CHASECAM || thing->type == MT_SPIRIT)
    return true;

  // Walk a copy: a teleport or script fired by one crossing runs checks of
  // its own, which rewrite spechit.
  const std::vector<int32_t> crossed(spechit, spechit + numspechit);
  for (auto it = crossed.rbegin(); it != crossed.rend(); ++it) {
    // A special that took the thing out of the world (a script, a death
    // exit) leaves nothing to cross the rest.
    if (P_MobjRemoved(thing)) break;
    if (numspechit > 0) --numspechit;
    Line* const line = &lines[*it];
    if (!line->special) continue;
    const int side = P_PointOnLineSide(thing->x, thing->y, line);
    const int oldside = P_PointOnLineSide(oldx, oldy, line);
    if (side != oldside) P_CrossSpecialLine(*it, oldside, thing);
  }
  return true;
}

bool PIT_StompThing(MapObject* thing) {
  if (thing == tmthing || !(thing->flags & MF_SHOOTABLE)) return true;
  const int64_t blockdist = static_cast<int64_t>(thing->radius) + tmthing->radius;
  if (absDiff(thing->x, tmx) >= blockdist || absDiff(thing->y, tmy) >= blockdist) return true;
  if (!(tmthing->flags2 & MF2_TELESTOMP)) return false;
  if (!tmthing->player && gamemap != 30) return false;
  damageKeepingState(thing, tmthing, tmthing, 10000, nullptr);
  return true;
}

bool P_TeleportMove(MapObject* thing, Fixed x, Fixed y) {
  beginCheck(thing, x, y);
  tmfloorthing = nullptr;
  ++validcount;
  numspechit = 0;
  if (!thingsInCells(cellsOf(tmbbox, MAXRADIUS), PIT_StompThing)) return false;

  P_UnsetThingPosition(thing);
  thing->floorz = tmfloorz;
  thing->ceilingz = tmceilingz;
  thing->x = x;
  thing->y = y;
  P_SetThingPosition(thing);
  return true;
}

bool PIT_CheckOnmobjZ(MapObject* thing) {
  if (!(thing->flags & (MF_ITEM | MF_SOLID | MF_SHOOTABLE))) return true;
  const int64_t blockdist = static_cast<int64_t>(thing->radius) + tmthing->radius;
  if (absDiff(thing->x, tmx) >= blockdist || absDiff(thing->y, tmy) >= blockdist) return true;
  if (thing == tmthing) return true;
  if (tmthing->z > static_cast<int64_t>(thing->z) + thing->height) return true;
  if (static_cast<int64_t>(tmthing->z) + tmthing->height < thing->z) return true;
  if (thing->flags & MF_SOLID) {
    onmobj = thing;
    return false;
  }
  return true;
}

namespace {

// One vertical step of the thing, applied to the thing itself; the caller
// restores it.
void fakeZMovement(MapObject* mo) {
  mo->z += mo->momz;
  if ((mo->flags & MF_FLOAT) && mo->target && !(mo->flags & (MF_SKULLFLY | MF_INFLOAT))) {
    const int64_t dist = P_AproxDistance(mo->x - mo->target->x, mo->y - mo->target->y);
    const int64_t delta = static_cast<int64_t>(mo->target->z) + (mo->height >> 1) - mo->z;
    if (delta < 0 && dist < -(delta * 3))
      mo->z -= FLOATSPEED;
    else if (delta > 0 && dist < delta * 3)
      mo->z += FLOATSPEED;
  }
  if (mo->player && (mo->flags2 & MF2_FLY) && mo->z > mo->floorz && (leveltime & 2))
    mo->z += finesine[((leveltime * 409) >> 2) & FINEMASK];

  if (mo->z <= mo->floorz) {
    mo->z = mo->floorz;
    if (mo->momz < 0) mo->momz = 0;
    if (mo->flags & MF_SKULLFLY) mo->momz = -mo->momz;
    if (mo->info->crashstate && (mo->flags & MF_CORPSE)) return;
  } else {
    const Fixed g = cv_gravity.value;
    if (mo->flags2 & MF2_LOWGRAVITY) {
      mo->momz = mo->momz == 0 ? -(g >> 2) : mo->momz - (g >> 3);
    } else if (!(mo->flags & MF_NOGRAVITY)) {
      mo->momz = mo->momz == 0 ? -g * 2 : mo->momz - g;
    }
  }
  if (static_cast<int64_t>(mo->z) + mo->height > mo->ceilingz) {
    if (mo->momz > 0) mo->momz = 0;
    mo->z = mo->ceilingz - mo->height;
    if (mo->flags & MF_SKULLFLY) mo->momz = -mo->momz;
  }
}

}  // namespace

MapObject* P_CheckOnmobj(MapObject* thing) {
  tmthing = thing;
  tmflags = thing->flags;
  const MapObject saved = *thing;
  fakeZMovement(thing);

  beginCheck(thing, thing->x, thing->y);
  tmfloorthing = nullptr;
  ++validcount;
  numspechit = 0;

  if (tmflags & MF_NOCLIP) {
    *thing = saved;
    return nullptr;
  }
  onmobj = nullptr;
  const bool blocked = !thingsInCells(cellsOf(tmbbox, MAXRADIUS), PIT_CheckOnmobjZ);
  *thing = saved;
  return blocked ? onmobj : nullptr;
}

bool P_TestMobjLocation(MapObject* thing) {
  const uint32_t flags = thing->flags;
  thing->flags &= ~MF_PICKUP;
  const bool fits = P_CheckPosition(thing, thing->x, thing->y);
  thing->flags = flags;
  if (!fits) return false;
  return thing->z >= thing->floorz && static_cast<int64_t>(thing->z) + thing->height <= thing->ceilingz;
}

int32_t P_GetMoveFactor(MapObject* thing) {
  constexpr int32_t ORIG_FRICTION_FACTOR = 0x800;
  constexpr Fixed ORIG_FRICTION = 0xE800;
  if (!tarvsupport || !variable_friction || (thing->flags & (MF_NOGRAVITY | MF_NOCLIP))) return ORIG_FRICTION_FACTOR;
  if (thing->friction == ORIG_FRICTION) return ORIG_FRICTION_FACTOR;
  int32_t factor = thing->movefactor;
  if (thing->friction < ORIG_FRICTION) {
    const Fixed speed = P_AproxDistance(thing->momx, thing->momy);
    if (speed > 60000)
      factor <<= 3;
    else if (speed > 30000)
      factor <<= 2;
    else if (speed > 15000)
      factor <<= 1;
  }
  thing->movefactor = ORIG_FRICTION_FACTOR;
  return factor;
}

// ---- Sliding -------------------------------------------------------------------

void P_HitSlideLine(Line* line) {
  if (line->slopetype == ST_HORIZONTAL) {
    tmymove = 0;
    return;
  }
  if (line->slopetype == ST_VERTICAL) {
    tmxmove = 0;
    return;
  }
  Angle lineangle = R_PointToAngle2(0, 0, line->dx, line->dy);
  if (P_PointOnLineSide(slidemo->x, slidemo->y, line) == 1) lineangle += ANG180;
  const Angle moveangle = R_PointToAngle2(0, 0, tmxmove, tmymove);
  Angle deltaangle = moveangle - lineangle;
  if (deltaangle > ANG180) deltaangle += ANG180;
  const Fixed movelen = P_AproxDistance(tmxmove, tmymove);
  const Fixed newlen = FixedMul(movelen, finecosine[deltaangle >> ANGLETOFINESHIFT]);
  tmxmove = FixedMul(newlen, finecosine[lineangle >> ANGLETOFINESHIFT]);
  tmymove = FixedMul(newlen, finesine[lineangle >> ANGLETOFINESHIFT]);
}

bool PTR_SlideTraverse(Intercept* in) {
  Line* const line = in->d.line;
  bool blocking = true;
  if (!(line->flags & ML_TWOSIDED)) {
    if (P_PointOnLineSide(slidemo->x, slidemo->y, line)) return true;  // seen from behind
  } else {
    P_LineOpening(line);
    blocking = openrange < slidemo->height || static_cast<int64_t>(opentop) - slidemo->z < slidemo->height ||
               static_cast<int64_t>(openbottom) - slidemo->z > MAXSTEPMOVE;
  }
  if (!blocking) return true;
  if (in->frac < bestslidefrac) {
    secondslidefrac = bestslidefrac;
    secondslideline = bestslideline;
    bestslidefrac = in->frac;
    bestslideline = line;
  }
  return false;
}

void P_SlideMove(MapObject* mo) {
  slidemo = mo;
  for (int pass = 0; pass < 2; ++pass) {
    Fixed leadx, leady, trailx, traily;
    if (mo->momx > 0) {
      leadx = mo->x + mo->radius;
      trailx = mo->x - mo->radius;
    } else {
      leadx = mo->x - mo->radius;
      trailx = mo->x + mo->radius;
    }
    if (mo->momy > 0) {
      leady = mo->y + mo->radius;
      traily = mo->y - mo->radius;
    } else {
      leady = mo->y - mo->radius;
      traily = mo->y + mo->radius;
    }

    bestslidefrac = FRACUNIT + 1;
    P_PathTraverse(leadx, leady, leadx + mo->momx, leady + mo->momy, TRAVERSE_LINES, PTR_SlideTraverse);
    P_PathTraverse(trailx, leady, trailx + mo->momx, leady + mo->momy, TRAVERSE_LINES, PTR_SlideTraverse);
    P_PathTraverse(leadx, traily, leadx + mo->momx, traily + mo->momy, TRAVERSE_LINES, PTR_SlideTraverse);
    if (bestslidefrac == FRACUNIT + 1) break;

    Fixed frac = bestslidefrac - 0x800;
    if (frac > 0) {
      if (!P_TryMove(mo, mo->x + FixedMul(mo->momx, frac), mo->y + FixedMul(mo->momy, frac), true)) break;
    }
    frac = 0xF800 - frac;
    if (frac > FRACUNIT) frac = FRACUNIT;
    if (frac <= 0) return;

    tmxmove = FixedMul(mo->momx, frac);
    tmymove = FixedMul(mo->momy, frac);
    P_HitSlideLine(bestslideline);
    mo->momx = tmxmove;
    mo->momy = tmymove;
    if (P_TryMove(mo, mo->x + tmxmove, mo->y + tmymove, true)) return;
  }
  // Stair step: one axis at a time.
  if (!P_TryMove(mo, mo->x, mo->y + mo->momy, true)) P_TryMove(mo, mo->x + mo->momx, mo->y, true);
}

// ---- Touching-sector lists ------------------------------------------------------

void P_Initsecnode() {
  headsecnode = nullptr;
  // The zone frees the old level: nothing left here may point into it.
  sector_list = nullptr;
  tmthing = tmfloorthing = slidemo = onmobj = nullptr;
  blockingline = ceilingline = bestslideline = secondslideline = nullptr;
  numspechit = 0;
}

SectorNode* P_GetSecnode() {
  if (headsecnode) {
    SectorNode* const node = headsecnode;
    headsecnode = headsecnode->snext;
    return node;
  }
  return static_cast<SectorNode*>(Z_Malloc(sizeof(SectorNode), PU_LEVEL, nullptr));
}

void P_PutSecnode(SectorNode* node) {
  node->snext = headsecnode;
  headsecnode = node;
}

SectorNode* P_AddSecnode(Sector* sector, MapObject* thing, SectorNode* list) {
  for (SectorNode* node = list; node; node = node->tnext) {
    if (node->sector == sector) {
      node->thing = thing;
      return list;
    }
  }
  SectorNode* const node = P_GetSecnode();
  node->visited = 0;
  node->sector = sector;
  node->thing = thing;
  node->tprev = nullptr;
  node->tnext = list;
  if (list) list->tprev = node;
  node->sprev = nullptr;
  node->snext = sector->touching_thinglist;
  if (sector->touching_thinglist) sector->touching_thinglist->sprev = node;
  sector->touching_thinglist = node;
  return node;
}

SectorNode* P_DelSecnode(SectorNode* node) {
  if (!node) return nullptr;
  SectorNode* const tp = node->tprev;
  SectorNode* const tn = node->tnext;
  if (tp) tp->tnext = tn;
  if (tn) tn->tprev = tp;
  SectorNode* const sp = node->sprev;
  SectorNode* const sn = node->snext;
  if (sp)
    sp->snext = sn;
  else
    node->sector->touching_thinglist = sn;
  if (sn) sn->sprev = sp;
  P_PutSecnode(node);
  return tn;
}

void P_DelSeclist(SectorNode* node) {
  while (node) node = P_DelSecnode(node);
}

bool PIT_GetSectors(Line* line) {
  if (boxesApart(tmbbox, line) || P_BoxOnLineSide(tmbbox, line) != -1) return true;
  sector_list = P_AddSecnode(line->frontsector, tmthing, sector_list);
  if (line->backsector) sector_list = P_AddSecnode(line->backsector, tmthing, sector_list);
  return true;
}

void P_CreateSecNodeList(MapObject* thing, Fixed x, Fixed y) {
  for (SectorNode* node = sector_list; node; node = node->tnext) node->thing = nullptr;

  // Linking happens inside moves and checks; leave their state as it was.
  MapObject* const savedthing = tmthing;
  const uint32_t savedflags = tmflags;
  const Fixed savedx = tmx;
  const Fixed savedy = tmy;
  Fixed savedbox[4];
  std::memcpy(savedbox, tmbbox, sizeof savedbox);

  tmthing = thing;
  tmflags = thing->flags;
  tmx = x;
  tmy = y;
  setBox(x, y, thing->radius);
  ++validcount;
  linesInCells(cellsOf(tmbbox, 0), PIT_GetSectors);

  sector_list = P_AddSecnode(thing->subsector->sector, thing, sector_list);

  for (SectorNode* node = sector_list; node;) {
    if (!node->thing) {
      if (node == sector_list) sector_list = node->tnext;
      node = P_DelSecnode(node);
    } else {
      node = node->tnext;
    }
  }

  tmthing = savedthing;
  tmflags = savedflags;
  tmx = savedx;
  tmy = savedy;
  std::memcpy(tmbbox, savedbox, sizeof savedbox);
}

// ---- Sector height changes -------------------------------------------------------

bool P_ThingHeightClip(MapObject* thing) {
  const bool onfloor = thing->z <= thing->floorz;
  P_CheckPosition(thing, thing->x, thing->y);
  thing->floorz = tmfloorz;
  thing->ceilingz = tmceilingz;
  if (onfloor && !tmfloorthing) {
    if (!(thing->flags & MF_NOGRAVITY)) thing->z = thing->floorz;
  } else if (!onfloor && static_cast<int64_t>(thing->z) + thing->height > thing->ceilingz) {
    thing->z = thing->ceilingz - thing->height;
  }
  thing->eflags &= ~MFE_ONFLOOR;
  return !(static_cast<int64_t>(thing->ceilingz) - thing->floorz < thing->height && thing->z >= thing->floorz);
}

namespace {

MapObject* spawnCrushBlood(MapObject* thing) {
  return P_SpawnMobj(thing->x, thing->y, thing->z + thing->height / 2, MT_BLOOD);
}

// Random draws in separate statements so their order is fixed.
Fixed classicSpread() {
  const int first = P_Random() & 255;
  const int second = P_Random() & 255;
  return (first - second) << 12;
}

}  // namespace

bool PIT_ChangeSector(MapObject* thing) {
  if (P_ThingHeightClip(thing)) return true;

  if (thing->flags & MF_CORPSE) {
    P_SetMobjState(thing, S_GIBS);
    thing->flags &= ~MF_SOLID;
    S_StartSound(thing, sfx_slop);
    thing->height = thing->radius = 0;
    thing->skin = nullptr;
    return true;
  }
  if (thing->flags & MF_DROPPED) {
    P_RemoveMobj(thing);
    return true;
  }
  if (!(thing->flags & MF_SHOOTABLE)) return true;

  nofit = true;
  if (!crushchange || (leveltime & 3)) return true;

  P_DamageMobj(thing, nullptr, nullptr, 10);
  if (cv_classicblood.value) {
    MapObject* const mo = spawnCrushBlood(thing);
    mo->momx = classicSpread();
    mo->momy = classicSpread();
  } else if (demoversion <= 131 || (!(leveltime & 15) && !(thing->flags & MF_NOBLOOD))) {
    MapObject* const mo = spawnCrushBlood(thing);
    mo->momx = P_SignedRandom() << 12;
    mo->momy = P_SignedRandom() << 12;
  }
  return true;
}

bool P_ChangeSector(Sector* sector, bool crunch) {
  nofit = false;
  crushchange = crunch;
  for (int x = sector->blockbox[BOXLEFT]; x <= sector->blockbox[BOXRIGHT]; ++x)
    for (int y = sector->blockbox[BOXBOTTOM]; y <= sector->blockbox[BOXTOP]; ++y)
      P_BlockThingsIterator(x, y, PIT_ChangeSector);
  return nofit;
}

namespace {

void refitTouching(Sector* sec) {
  sec->moved = 1;
  for (SectorNode* n = sec->touching_thinglist; n; n = n->snext) n->visited = 0;
  // Start again from the head after each thing: the list may change.
  for (;;) {
    SectorNode* n = sec->touching_thinglist;
    while (n && n->visited) n = n->snext;
    if (!n) return;
    n->visited = 1;
    if (n->thing && !(n->thing->flags & MF_NOBLOCKMAP)) PIT_ChangeSector(n->thing);
  }
}

}  // namespace

bool P_CheckSector(Sector* sector, bool crunch) {
  if (!tarvsupport) return P_ChangeSector(sector, crunch);
  nofit = false;
  crushchange = crunch;
  for (int i = 0; i < sector->numattached; ++i) {
    const int index = sector->attached[i];
    if (index >= 0 && index < numsectors) refitTouching(&sectors[index]);
  }
  refitTouching(sector);
  return nofit;
}

void P_UseLines(Player*) {}

MapObject* linetarget = nullptr;
Fixed attackrange = 0;
Fixed P_AimLineAttack(MapObject*, Angle, Fixed) {
  linetarget = nullptr;
  return 0;
}
void P_LineAttack(MapObject*, Angle, Fixed, Fixed, int32_t) {}
void P_RadiusAttack(MapObject*, MapObject*, int32_t) {}
