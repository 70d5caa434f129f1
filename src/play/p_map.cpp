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
#include "game/d_netcmd.h"
#include "play/p_sight.h"
#include "render/r_splats.h"

// The block and line iterators take plain function pointers, so a check passes its input and
// results through these globals. beginCheck fills them, the PIT_ callbacks narrow them, and they
// hold only until the next check.
MapObject* tmthing;
uint32_t tmflags;
Fixed tmx;
Fixed tmy;
Fixed tmbbox[4];
Fixed tmfloorz;
Fixed tmceilingz;
Fixed tmsectorfloorz;
Fixed tmsectorceilingz;
// Lowest floor under the box. P_TryMove compares it with tmfloorz to keep things from walking off
// tall ledges.
Fixed tmdropoffz;
// The thing whose top raised tmfloorz, set only under the rules of demoversion 112 to 131; null
// means the floor comes from the map.
MapObject* tmfloorthing;
Line* blockingline;
Line* ceilingline;
// Set by P_TryMove once the gap is tall enough for the thing. A refused move with this set failed
// a later test, such as the height of the thing within the gap.
bool floatok;

// Indexes into lines of the special lines touched by the last check. The array grows and is kept
// between levels; only the count is reset.
int32_t* spechit = nullptr;
int numspechit = 0;
static int maxspechit = 0;

MapObject* slidemo;
// Fraction of the move at which the nearest blocking line is met; FRACUNIT + 1 means none was
// found.
Fixed bestslidefrac;
Fixed secondslidefrac;
Line* bestslideline;
Line* secondslideline;
Fixed tmxmove;
Fixed tmymove;

MapObject* onmobj;

// Position checks, line crossings, crushing and shot lines act through this table. Hitscan hits
// and explosions call P_DamageMobj directly, so replacing the damage entry does not reach them.
MapHooks p_maphooks = {P_DamageMobj, P_TouchSpecialThing, P_CrossSpecialLine, P_ShootSpecialLine};

int32_t infight = 0;

// headsecnode is the list of spare nodes. sector_list is the list being worked on:
// P_CreateSecNodeList takes the thing's old list from it and leaves the new one there.
SectorNode* headsecnode = nullptr;
SectorNode* sector_list = nullptr;

// crushchange is the input and nofit the result of a pass of PIT_ChangeSector over the things of a
// sector.
bool crushchange;
bool nofit;

namespace {

constexpr Fixed FLOATSPEED = 4 * FRACUNIT;

// Works in 64 bits because two map coordinates can lie further apart than a Fixed can hold: 30000
// and -30000 units differ by 60000, beyond the 32767 a Fixed reaches.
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
    // The contents are copied, not the pointer, because a nested check may grow spechit and move
    // it.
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

// Only the globals of the check are put back. What the damage did to the things themselves stays,
// so callers must read beforehand whatever they need unchanged.
void damageKeepingState(MapObject* target, MapObject* inflictor, MapObject* source, int32_t damage,
                        int* result) {
  const CheckState saved = CheckState::save();
  const int r = p_maphooks.damage(target, inflictor, source, damage);
  saved.restore();
  nestedCall = true;
  if (result) *result = r;
}

void touchKeepingState(MapObject* special, MapObject* toucher) {
  const CheckState saved = CheckState::save();
  p_maphooks.touch(special, toucher);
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
  // Sets no tmfloorthing, numspechit or validcount; each caller resets those itself.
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
// Thing searches pass MAXRADIUS, since a thing overlapping the box may have its centre in a cell
// outside it. Line searches pass 0. The shift rounds down, so a position left of the origin gives
// a negative cell.
CellRange cellsOf(const Fixed* box, Fixed margin) {
  return {(box[BOXLEFT] - bmaporgx - margin) >> MAPBLOCKSHIFT, (box[BOXRIGHT] - bmaporgx + margin) >> MAPBLOCKSHIFT,
          (box[BOXBOTTOM] - bmaporgy - margin) >> MAPBLOCKSHIFT, (box[BOXTOP] - bmaporgy + margin) >> MAPBLOCKSHIFT};
}

// Stops at the first false from the callback. The order of cells decides which thing is met first
// and so which one takes the hit; changing it changes the outcome of a game.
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

// Boxes that only share an edge count as apart, so a thing may stand flush against a wall.
bool boxesApart(const Fixed* box, const Line* line) {
  return box[BOXRIGHT] <= line->bbox[BOXLEFT] || box[BOXLEFT] >= line->bbox[BOXRIGHT] ||
         box[BOXTOP] <= line->bbox[BOXBOTTOM] || box[BOXBOTTOM] >= line->bbox[BOXTOP];
}

void add_spechit(const Line* line) {
  if (numspechit >= maxspechit) {
    const int capacity = maxspechit ? maxspechit * 2 : 16;
    // Capacity goes 16, 32, 64 and so on. The array may move, so a pointer into spechit must not
    // be held across this call.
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
  // Works on a copy because a line's special can run checks that rewrite spechit. The lines are
  // shot from the last touched to the first.
  const std::vector<int32_t> touched(spechit, spechit + numspechit);
  for (auto it = touched.rbegin(); it != touched.rend(); ++it) p_maphooks.shoot(thing->target, &lines[*it]);
}

bool isKnightBaronPair(int32_t a, int32_t b) {
  return (a == MT_KNIGHT && b == MT_BRUISER) || (a == MT_BRUISER && b == MT_KNIGHT);
}

// A quarter of the mover's momentum is added: a mover at 8 units a tic adds 2. The mover itself is
// not slowed.
void pushThing(MapObject* thing, const MapObject* mover) {
  if ((thing->flags2 & MF2_PUSHABLE) && !(mover->flags2 & MF2_CANNOTPUSH)) {
    thing->momx += mover->momx >> 2;
    thing->momy += mover->momy >> 2;
  }
}

}  // namespace

// ---- Position checks ----------------------------------------------------------

bool PIT_CheckThing(MapObject* thing) {
  // True lets the move go on, false blocks it. The order of the cases matters: charging movers and
  // missiles return before the push and pickup rules, so they neither collect items nor reach the
  // plain solid test at the end.
  if (thing == tmthing || !(thing->flags & (MF_ITEM | MF_SOLID | MF_SHOOTABLE))) return true;

  const int64_t blockdist = static_cast<int64_t>(thing->radius) + tmthing->radius;
  // The distance is tested on each axis, so things collide as squares. With radii 16 and 20, a gap
  // of 36 on one axis is enough to pass.
  if (absDiff(thing->x, tmx) >= blockdist || absDiff(thing->y, tmy) >= blockdist) return true;

  const int64_t thingtop = static_cast<int64_t>(thing->z) + thing->height;
  const int64_t movertop = static_cast<int64_t>(tmthing->z) + tmthing->height;

  if (tmthing->flags2 & MF2_PASSTHINGS) {
    // Such movers pass over or under others, but items are left out of the exemption and are still
    // touched at any height.
    if (tmthing->z >= thingtop && !(thing->flags & MF_ITEM)) return true;
    if (movertop < thing->z && !(thing->flags & MF_ITEM)) return true;
  }

  if (tmthing->flags & MF_SKULLFLY) {
    // The damage is 1 to 8 times the info value. Anything met that passed the tests above ends the
    // charge, even an item, and the mover falls back to its spawn state.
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
    // A missile flying clear above or below the thing misses it; exact contact counts as a hit.
    if (missile->z > thingtop || movertop < thing->z) return true;
    MapObject* const shooter = missile->target;
    // For the shooter's own kind the missile passes the shooter, and stops without harm at other
    // kin unless infight is set. Players skip that exemption, so they can hurt each other.
    if (shooter && (shooter->type == thing->type || isKnightBaronPair(shooter->type, thing->type))) {
      if (thing == shooter) return true;
      if (!thing->player && !infight) return false;  // kin do not hurt each other
    }
    // Things that cannot be shot stop a missile only when they are solid.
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
    // The position is read before the damage, which may move or remove the missile; the splats
    // belong where it hit.
    const Fixed mx = missile->x, my = missile->y, mz = missile->z;
    damageKeepingState(thing, missile, shooter, damage, &done);
    if (done && !(thing->flags & MF_NOBLOOD) && demoversion > 128)
      P_SpawnBloodSplats(mx, my, mz, damage, thing->momx, thing->momy);
    return false;
  }

  pushThing(thing, tmthing);

  if (thing->flags & MF_ITEM) {
    // Read before the touch, because a pickup may change or remove the item, and the answer
    // depends on what it was when met.
    const bool solid = (thing->flags & MF_SOLID) != 0;
    // Uses the flags copied at the start of the check, which is how P_TestMobjLocation can test a
    // place without collecting anything.
    if (tmflags & MF_PICKUP) touchKeepingState(thing, tmthing);
    return !solid;
  }

  // The mirrored case: the moving thing is the item, so the one it runs into becomes the toucher.
  if (demoversion > 131 && (tmthing->flags & MF_ITEM)) {
    const bool solid = (tmthing->flags & MF_SOLID) != 0;
    if (thing->flags & MF_PICKUP) touchKeepingState(tmthing, thing);
    return !solid;
  }

  if (demoversion >= 112 && demoversion <= 131 && (tmthing->flags & MF_SOLID)) {
    // Old rules of things standing on things.
    if (!(thing->flags & MF_SOLID) || (thing->flags & MF_NOCLIP) || (tmthing->flags & MF_NOCLIP)) return true;
    // Here the mover is not wholly below. A thing at 0 of height 56 gives a top of 57: an airborne
    // player at 40 is blocked, one at 60 gets 57 as floor. A player on the ground is left to the
    // step test in P_TryMove.
    if (movertop >= thing->z) {
      const int64_t top = thingtop + FRACUNIT;
      if (tmthing->player && tmthing->z < top && tmthing->z > tmthing->floorz) return false;
      if (top > tmfloorz) {
        tmfloorz = static_cast<Fixed>(top);
        tmfloorthing = thing;
      }
      return true;
    }
    // The mover is wholly underneath, so the thing above acts as a ceiling.
    if (thing->z < tmceilingz) tmceilingz = thing->z;
    return true;
  }

  return !(thing->flags & MF_SOLID);
}

bool PIT_CheckLine(Line* line) {
  if (boxesApart(tmbbox, line) || P_BoxOnLineSide(tmbbox, line) != -1) return true;

  // Set for every line the box crosses, before it is known whether it blocks, so after a
  // successful check it names the last line crossed.
  blockingline = line;
  if (!line->backsector) {
    // A one-sided line blocks at once. Its special is still noted for a missile, so that
    // missileImpactCheck can shoot it.
    if (demoversion > 131 && (tmthing->flags & MF_MISSILE) && line->special) add_spechit(line);
    return false;
  }
  // Missiles and the chase camera ignore both blocking flags and are limited only by the opening.
  if (!(tmthing->flags & MF_MISSILE) && tmthing->type != MT_CHASECAM) {
    if (line->flags & ML_BLOCKING) return false;
    if ((line->flags & ML_BLOCKMONSTERS) && !tmthing->player) return false;
  }

  P_LineOpening(line);
  // Each crossed line can only narrow the gap: the ceiling goes down, the floor up. The tmsector
  // copies follow the map alone, while tmfloorz and tmceilingz may also be set by things.
  if (opentop < tmceilingz) {
    tmceilingz = tmsectorceilingz = opentop;
    ceilingline = line;
  }
  if (openbottom > tmfloorz) tmfloorz = tmsectorfloorz = openbottom;
  if (lowfloor < tmdropoffz) tmdropoffz = lowfloor;

  // Only noted here; P_TryMove triggers the crossing after the move has succeeded.
  if (line->special) add_spechit(line);
  return true;
}

// Takes the heights of the centre's sector, narrows them by solid 3D floors, then tests things and
// finally lines. The results stay in the tm globals even when it returns false. It can also cause
// pickups and damage, so it is not a pure query.
bool P_CheckPosition(MapObject* thing, Fixed x, Fixed y) {
  Sector* const sec = beginCheck(thing, x, y);

  for (const FakeFloor* ff = sec->ffloors; ff; ff = ff->next) {
    if ((ff->flags & (FF_EXISTS | FF_SOLID)) != (FF_EXISTS | FF_SOLID)) continue;
    const Fixed top = *ff->topheight;
    const Fixed bottom = *ff->bottomheight;
    const Fixed mid = static_cast<Fixed>(bottom + (static_cast<int64_t>(top) - bottom) / 2);
    const int64_t d1 = absDiff(thing->z, mid);
    const int64_t d2 = absDiff(static_cast<Fixed>(static_cast<int64_t>(thing->z) + thing->height), mid);
    // A 3D floor counts as floor when the feet are nearer its middle than the head, else as
    // ceiling. For a slab from 64 to 80 (middle 72) and a height of 56, a thing at 80 has
    // distances 8 and 64 and stands on it; at 0 they are 72 and 16, so 64 is its ceiling.
    if (top > tmfloorz && d1 < d2) tmfloorz = tmdropoffz = top;
    if (bottom < tmceilingz && d1 >= d2) tmceilingz = bottom;
  }

  tmfloorthing = nullptr;
  numspechit = 0;
  ++validcount;

  // Clipping is off, but floor and ceiling are already set, so the caller still gets heights from
  // the sector and its 3D floors.
  if (tmflags & MF_NOCLIP) return true;

  nestedCall = false;
  if ((tmflags & (MF_SOLID | MF_MISSILE)) && !(tmflags & MF_NOTHINGCHECK)) {
    if (!thingsInCells(cellsOf(tmbbox, MAXRADIUS), PIT_CheckThing)) return false;
  }
  // A check nested in the thing pass marked lines with this stamp.
  if (nestedCall) ++validcount;
  return linesInCells(cellsOf(tmbbox, 0), PIT_CheckLine);
}

// Checks the place, tests the fit, relinks the thing and then triggers the special lines it
// crossed. True means the move was made; a crossing may since have teleported or removed the
// thing, so callers must not assume it stands at x, y.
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
    // The gap is tall enough, but the thing stands too high in it. Teleporting and flying things
    // are exempt; flyers get their own rule next.
    if (!(thing->flags & MF_TELEPORT) && static_cast<int64_t>(tmceilingz) - thing->z < thing->height &&
        !(thing->flags2 & MF2_FLY)) {
      missileImpactCheck(thing);
      return false;
    }
    if (thing->flags2 & MF2_FLY) {
      // A flyer hitting its head or a high step is refused this move but given vertical speed,
      // down or up, so that a later try can clear the edge.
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
    // This missile is below the new floor by no more than a step. The lines it touched are shot,
    // yet the move goes on.
    if ((thing->flags & MF_MISSILE) && thing->z < tmfloorz) missileImpactCheck(thing);
    // Refuses a ledge taller than a step for things that may not drop. A floor made by a thing is
    // exempt, and allowdropoff counts only with tarvsupport.
    if (!(allowdropoff && tarvsupport) && !(thing->flags & (MF_DROPOFF | MF_FLOAT)) && !tmfloorthing &&
        static_cast<int64_t>(tmfloorz) - tmdropoffz > MAXSTEPMOVE)
      return false;
  }

  // The links depend on the position, so the thing must be unlinked before x and y change and
  // linked again afterwards.
  P_UnsetThingPosition(thing);
  // Compares the old floorz with the new floor, so it has to run before floorz is overwritten.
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

  // These things move without triggering lines.
  if ((thing->flags & (MF_TELEPORT | MF_NOCLIP)) || thing->type == MT_CHASECAM || thing->type == MT_SPIRIT)
    return true;

  // Walk a copy: a teleport or script fired by one crossing runs checks of
  // its own, which rewrite spechit.
  const std::vector<int32_t> crossed(spechit, spechit + numspechit);
  for (auto it = crossed.rbegin(); it != crossed.rend(); ++it) {
    // A special that took the thing out of the world (a script, a death
    // exit) leaves nothing to cross the rest.
    if (P_MobjRemoved(thing)) break;
    // Keeps the global count in step with the lines still to be crossed, in case a special looks
    // at it.
    if (numspechit > 0) --numspechit;
    Line* const line = &lines[*it];
    // An earlier crossing in this loop may have used up the special.
    if (!line->special) continue;
    // The side is taken from where the thing is now, which an earlier special may have changed;
    // oldx and oldy stay those from before the move.
    const int side = P_PointOnLineSide(thing->x, thing->y, line);
    const int oldside = P_PointOnLineSide(oldx, oldy, line);
    if (side != oldside) p_maphooks.cross(*it, oldside, thing);
  }
  return true;
}

bool PIT_StompThing(MapObject* thing) {
  if (thing == tmthing || !(thing->flags & MF_SHOOTABLE)) return true;
  const int64_t blockdist = static_cast<int64_t>(thing->radius) + tmthing->radius;
  if (absDiff(thing->x, tmx) >= blockdist || absDiff(thing->y, tmy) >= blockdist) return true;
  // Without MF2_TELESTOMP any shootable thing in the way refuses the teleport. With it, players
  // may stomp everywhere and others only on map 30. After the damage the teleport goes on, whether
  // or not the victim died.
  if (!(tmthing->flags2 & MF2_TELESTOMP)) return false;
  if (!tmthing->player && gamemap != 30) return false;
  damageKeepingState(thing, tmthing, tmthing, 10000, nullptr);
  return true;
}

bool P_TeleportMove(MapObject* thing, Fixed x, Fixed y) {
  // A teleport tests only things, not lines, so the heights are those of the sector at the centre.
  // Emptying spechit keeps lines from an earlier check out of this one.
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
  // The comparisons are strict, so a thing resting exactly on top of another still counts as
  // touching it.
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
    // Floats up or down only when the target is near compared with the height difference. With the
    // target 40 units higher, the thing rises by 4 when it is closer than 120 units.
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
      // The first tic of a fall from rest takes double gravity: with g of 1 unit the speed goes
      // -2, -3, -4.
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
  // The step is tried on the thing itself and undone by copying the whole record back, so both
  // ways out must restore it. The iteration only records onmobj, which is null when nothing is in
  // the way.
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
  // Pickups are turned off for the test and the flags put back before any return.
  thing->flags &= ~MF_PICKUP;
  const bool fits = P_CheckPosition(thing, thing->x, thing->y);
  thing->flags = flags;
  if (!fits) return false;
  // The height test uses the stored floorz and ceilingz, not the values just measured, so they
  // must be up to date.
  return thing->z >= thing->floorz && static_cast<int64_t>(thing->z) + thing->height <= thing->ceilingz;
}

int32_t P_GetMoveFactor(MapObject* thing) {
  constexpr int32_t ORIG_FRICTION_FACTOR = 0x800;
  constexpr Fixed ORIG_FRICTION = 0xE800;
  if (!tarvsupport || !variable_friction || (thing->flags & (MF_NOGRAVITY | MF_NOCLIP))) return ORIG_FRICTION_FACTOR;
  if (thing->friction == ORIG_FRICTION) return ORIG_FRICTION_FACTOR;
  int32_t factor = thing->movefactor;
  // Friction below normal means sluggish ground, where a thing already moving gets more push: a
  // speed of 20000, under a third of a unit a tic, doubles the factor, and one over 60000 makes it
  // eight times as large.
  if (thing->friction < ORIG_FRICTION) {
    const Fixed speed = P_AproxDistance(thing->momx, thing->momy);
    if (speed > 60000)
      factor <<= 3;
    else if (speed > 30000)
      factor <<= 2;
    else if (speed > 15000)
      factor <<= 1;
  }
  // The factor is good for one call; it must be set again for the next move on such ground.
  thing->movefactor = ORIG_FRICTION_FACTOR;
  return factor;
}

// ---- Sliding -------------------------------------------------------------------

void P_HitSlideLine(Line* line) {
  // Turns the rest of the move along the wall. For straight walls it is enough to drop the part of
  // the move that goes into the wall.
  if (line->slopetype == ST_HORIZONTAL) {
    tmymove = 0;
    return;
  }
  if (line->slopetype == ST_VERTICAL) {
    tmxmove = 0;
    return;
  }
  Angle lineangle = R_PointToAngle2(0, 0, line->dx, line->dy);
  // Seen from its back side, the line is taken to run the other way.
  if (P_PointOnLineSide(slidemo->x, slidemo->y, line) == 1) lineangle += ANG180;
  const Angle moveangle = R_PointToAngle2(0, 0, tmxmove, tmymove);
  Angle deltaangle = moveangle - lineangle;
  if (deltaangle > ANG180) deltaangle += ANG180;
  const Fixed movelen = P_AproxDistance(tmxmove, tmymove);
  // Keeps the part of the move parallel to the wall. Moving 10 units east into a wall at 45
  // degrees leaves a length of about 7, which becomes 5 east and 5 north.
  const Fixed newlen = FixedMul(movelen, finecosine[deltaangle >> ANGLETOFINESHIFT]);
  tmxmove = FixedMul(newlen, finecosine[lineangle >> ANGLETOFINESHIFT]);
  tmymove = FixedMul(newlen, finesine[lineangle >> ANGLETOFINESHIFT]);
}

bool PTR_SlideTraverse(Intercept* in) {
  Line* const line = in->d.line;
  bool blocking = true;
  if (!(line->flags & ML_TWOSIDED)) {
    // A one-sided line reached from its back does not count, and the trace goes on.
    if (P_PointOnLineSide(slidemo->x, slidemo->y, line)) return true;  // seen from behind
  } else {
    P_LineOpening(line);
    // A two-sided line blocks when its opening is too low, leaves no headroom at the current
    // height, or asks for too high a step.
    blocking = openrange < slidemo->height || static_cast<int64_t>(opentop) - slidemo->z < slidemo->height ||
               static_cast<int64_t>(openbottom) - slidemo->z > MAXSTEPMOVE;
  }
  if (!blocking) return true;
  // Three corner traces share these values, so the nearest hit of all of them wins. Returning
  // false ends a trace at its first blocking line.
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
  // The first pass slides along the nearest wall; the second handles a corner where that slide
  // runs into another wall. If both fail, the moves along single axes below are tried.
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
    // Traces from the corner facing the move and its two neighbours; the corner at the back cannot
    // be the first to reach a wall.
    P_PathTraverse(leadx, leady, leadx + mo->momx, leady + mo->momy, TRAVERSE_LINES, PTR_SlideTraverse);
    P_PathTraverse(trailx, leady, trailx + mo->momx, leady + mo->momy, TRAVERSE_LINES, PTR_SlideTraverse);
    P_PathTraverse(leadx, traily, leadx + mo->momx, traily + mo->momy, TRAVERSE_LINES, PTR_SlideTraverse);
    if (bestslidefrac == FRACUNIT + 1) break;

    // Stops 1/32 of the move short of the wall, so that rounding does not put the thing into it. A
    // hit at 0x8000 moves it by 0x7800, and 0xF800 - 0x7800 leaves 0x8000, the half beyond the
    // wall, to slide.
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
  // The nodes are level memory and go with the old level, so the spare list must be forgotten, not
  // reused.
  headsecnode = nullptr;
  // The zone frees the old level: nothing left here may point into it.
  sector_list = nullptr;
  tmthing = tmfloorthing = slidemo = onmobj = nullptr;
  blockingline = ceilingline = bestslideline = secondslideline = nullptr;
  numspechit = 0;
}

SectorNode* P_GetSecnode() {
  // Spare nodes are chained through snext alone; their other fields are stale until P_AddSecnode
  // fills them.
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

// A node is on two lists at once: tprev and tnext join the sectors of one thing, sprev and snext
// the things of one sector. Returns the head of the thing's list, which the caller must store. A
// sector already listed is only marked with the thing again.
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

// Repairs the head of the sector's list but not that of the thing's, so a caller removing the
// first node must move its own head. Returns the thing's next node.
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
  // Old nodes are marked with a null thing, P_AddSecnode marks those still touched, and the rest
  // are removed below. Nodes for unchanged sectors thus keep their place in the sector lists.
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
  // A new stamp is needed, or lines already visited by the surrounding check would be skipped.
  ++validcount;
  linesInCells(cellsOf(tmbbox, 0), PIT_GetSectors);

  // Adds the sector of the centre, which no crossed line reports when the thing stands well inside
  // it.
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
  // Read before the heights change: a thing on the floor rides it up or down, while one in the air
  // is moved only when the ceiling reaches its head.
  const bool onfloor = thing->z <= thing->floorz;
  // The result is ignored, since only the measured heights matter here.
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
  // Gives up to about 16 units a tic either way: 255 shifted by 12 is 15.94 units.
  return (first - second) << 12;
}

}  // namespace

// Always returns true so that the walk reaches every thing; a misfit is reported through nofit.
// Corpses, dropped items and things that cannot be shot never set it, so they do not hold up a
// moving sector.
bool PIT_ChangeSector(MapObject* thing) {
  if (P_ThingHeightClip(thing)) return true;

  if (thing->flags & MF_CORPSE) {
    P_SetMobjState(thing, S_GIBS);
    thing->flags &= ~MF_SOLID;
    S_StartSound(thing, sfx_slop);
    // With no size left, the remains fit any gap that is not negative.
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
  // Crushing hurts on every fourth tic only, by 10 points.
  if (!crushchange || (leveltime & 3)) return true;

  p_maphooks.damage(thing, nullptr, nullptr, 10);
  if (cv_classicblood.value) {
    MapObject* const mo = spawnCrushBlood(thing);
    mo->momx = classicSpread();
    // Above demoversion 131 blood comes only every sixteenth tic, and not from things without
    // blood.
    mo->momy = classicSpread();
  } else if (demoversion <= 131 || (!(leveltime & 15) && !(thing->flags & MF_NOBLOOD))) {
    MapObject* const mo = spawnCrushBlood(thing);
    mo->momx = P_SignedRandom() << 12;
    mo->momy = P_SignedRandom() << 12;
  }
  return true;
}

// Refits all things in the blockmap cells of the sector, including those standing in neighbouring
// sectors. True means that something did not fit.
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
    // Marked before the call, so the restart from the head does not pick it again. Nodes added
    // meanwhile start with visited 0 and are reached too.
    n->visited = 1;
    if (n->thing && !(n->thing->flags & MF_NOBLOCKMAP)) PIT_ChangeSector(n->thing);
  }
}

}  // namespace

bool P_CheckSector(Sector* sector, bool crunch) {
  if (!tarvsupport) return P_ChangeSector(sector, crunch);
  nofit = false;
  crushchange = crunch;
  // The attached sectors are refitted before the sector itself; nofit gathers the result of them
  // all.
  for (int i = 0; i < sector->numattached; ++i) {
    const int index = sector->attached[i];
    if (index >= 0 && index < numsectors) refitTouching(&sectors[index]);
  }
  refitTouching(sector);
  return nofit;
}

// ---- Aiming, hitscan attacks, use and radius damage ------------------------------

MapObject* shootthing;
Fixed shootz;
// Height of the line of fire at the last line passed. Together with the current height it shows
// which 3D floor planes the fire went through in between.
Fixed lastz;
Fixed attackrange;
// An input of a shot, but a result of aiming.
Fixed aimslope;
MapObject* linetarget;
int32_t la_damage;
MapObject* usething;
MapObject* bombspot;
MapObject* bombsource;
int32_t bombdamage;

namespace {

constexpr Fixed USERANGE = 64 * FRACUNIT;

// Slope of a height difference over a distance along the trace: a 64-bit
// quotient cut to 32 bits; over no distance the largest slope of dz's sign.
Fixed slopeOf(int64_t dz, Fixed dist) {
  if (dist == 0) return dz < 0 ? -1 : MAXINT;
  // 32 units of height over 64 units of distance give 32768, a slope of one half.
  return static_cast<Fixed>(static_cast<uint32_t>(static_cast<uint64_t>(dz * 65536 / dist)));
}

Fixed along(Fixed frac) { return FixedMul(attackrange, frac); }

// Height of the line of fire `dist` units along the trace.
Fixed fireHeight(Fixed dist) { return static_cast<Fixed>(static_cast<int64_t>(shootz) + mul64(aimslope, dist)); }

bool solid3D(const FakeFloor* ff) { return (ff->flags & (FF_EXISTS | FF_SOLID)) == (FF_EXISTS | FF_SOLID); }

int signOf(Fixed v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The 3D floors of the two sectors of a line in the way of the line of
// fire at `dist`: their sides, or a top or bottom the fire crossed on the
// shooter's side.
bool blockedBy3DFloors(const Line* li, Fixed dist) {
  if (!li->frontsector->ffloors && !li->backsector->ffloors) return false;
  const int side = P_PointOnLineSide(shootthing->x, shootthing->y, li);
  const int dir = signOf(aimslope);
  int crossed = 0;
  const Sector* const both[2] = {li->frontsector, li->backsector};
  for (int s = 0; s < 2; ++s) {
    for (const FakeFloor* ff = both[s]->ffloors; ff; ff = ff->next) {
      if (!solid3D(ff)) continue;
      const Fixed top = *ff->topheight;
      const Fixed bottom = *ff->bottomheight;
      const Fixed t = slopeOf(static_cast<int64_t>(top) - shootz, dist);
      const Fixed b = slopeOf(static_cast<int64_t>(bottom) - shootz, dist);
      // The fire meets the side of the slab when its slope lies between those to the bottom and
      // the top.
      if (b <= aimslope && aimslope <= t) return true;
      // Crossing a plane counts only in the shooter's direction: with lastz 60 and a top at 40,
      // fire at 30 by this line has gone through the top. Bit 2 stands for the front sector and 4
      // for the back, so the last test looks only at the shooter's side.
      if ((dir < 0 && top < lastz && aimslope < t) || (dir > 0 && bottom > lastz && b < aimslope))
        crossed |= s == 0 ? 2 : 4;
    }
  }
  return (side == 0 && (crossed & 2)) || (side == 1 && (crossed & 4));
}

// The trace end for a thing: a player's body aims along its pitch.
struct TraceEnd {
  Fixed x2, y2;
  Fixed centre;
};
TraceEnd traceEnd(const MapObject* thing, Angle angle, Fixed distance) {
  const int fine = static_cast<int>(angle >> ANGLETOFINESHIFT);
  if (thing->player && demoversion >= 128) {
    const int32_t aiming = thing->player->aiming;
    // Looking up or down shortens the trace on the map by the cosine of the pitch, while the
    // tangent gives the slope at its centre.
    const Fixed length = FixedMul(distance, finecosine[(static_cast<Angle>(aiming) >> ANGLETOFINESHIFT) & FINEMASK]);
    // The tangent table starts at straight down, so a quarter circle is added: a pitch of 0 reads
    // the middle entry, a slope of about 0.
    int tan = ((aiming >> ANGLETOFINESHIFT) + FINEANGLES / 4) & FINEMASK;
    if (tan >= FINEANGLES / 2) tan = FINEANGLES / 2 - 1;  // straight up has no tangent
    return {static_cast<Fixed>(thing->x + mul64(length, finecosine[fine])),
            static_cast<Fixed>(thing->y + mul64(length, finesine[fine])), finetangent[tan]};
  }
  const int64_t units = distance >> FRACBITS;
  return {static_cast<Fixed>(thing->x + units * finecosine[fine]), static_cast<Fixed>(thing->y + units * finesine[fine]),
          0};
}

// Lines a shot hit with a special: fired once the trace is done, since a
// special may start a script that traces again.
std::vector<Line*>* shotLines = nullptr;

}  // namespace

// Carries a window from bottomslope to topslope along the trace. Each opening narrows it, and the
// aim ends when it closes or when a shootable thing shows inside it.
bool PTR_AimTraverse(Intercept* in) {
  const Fixed dist = along(in->frac);
  if (in->isaline) {
    Line* const li = in->d.line;
    if (!(li->flags & ML_TWOSIDED)) return false;
    tmthing = nullptr;
    if (!li->frontsector || !li->backsector) return false;
    P_LineOpening(li);
    if (openbottom >= opentop) return false;
    // Without a difference in floor height the line has no step that could hide anything.
    if (li->frontsector->floorheight != li->backsector->floorheight) {
      const Fixed slope = slopeOf(static_cast<int64_t>(openbottom) - shootz, dist);
      if (slope > bottomslope) bottomslope = slope;
    }
    if (li->frontsector->ceilingheight != li->backsector->ceilingheight) {
      const Fixed slope = slopeOf(static_cast<int64_t>(opentop) - shootz, dist);
      if (slope < topslope) topslope = slope;
    }
    if (topslope <= bottomslope) return false;
    if (blockedBy3DFloors(li, dist)) return false;
    lastz = fireHeight(dist);
    return true;
  }

  MapObject* const th = in->d.thing;
  if (th == shootthing || P_MobjRemoved(th) || !(th->flags & MF_SHOOTABLE) || (th->flags & MF_CORPSE)) return true;
  const Fixed thingtop = slopeOf(static_cast<int64_t>(th->z) + th->height - shootz, dist);
  if (thingtop < bottomslope) return true;
  const Fixed thingbottom = slopeOf(static_cast<int64_t>(th->z) - shootz, dist);
  if (thingbottom > topslope) return true;
  // Aims at the middle of the visible part. A thing from -0.25 to 0.5 seen through a window from
  // -0.1 to 0.3 gives a slope of 0.1.
  const int64_t top = thingtop < topslope ? thingtop : topslope;
  const int64_t bottom = thingbottom > bottomslope ? thingbottom : bottomslope;
  aimslope = static_cast<Fixed>((top + bottom) / 2);
  linetarget = th;
  return false;
}

Fixed P_AimLineAttack(MapObject* thing, Angle angle, Fixed distance) {
  if (!thing) I_Error("P_aimlineattack: mobj == NULL !!!");
  shootthing = thing;
  const TraceEnd end = traceEnd(thing, angle, distance);
  // The window reaches 0.625 (0xA000) above and below the direction of view.
  topslope = end.centre + 0xA000;
  bottomslope = end.centre - 0xA000;
  attackrange = distance;
  linetarget = nullptr;
  shootz = lastz = static_cast<Fixed>(static_cast<int64_t>(thing->z) + (thing->height >> 1) + 8 * FRACUNIT);
  P_PathTraverse(thing->x, thing->y, end.x2, end.y2, TRAVERSE_LINES | TRAVERSE_THINGS, PTR_AimTraverse);
  // A slope of 0 is also a possible aim, so linetarget is what tells whether anything was found.
  return linetarget ? aimslope : 0;
}

namespace {

// A shot that meets a wall, or a floor or ceiling in front of it.
bool shotHitsLine(Line* li, Fixed frac, bool upperhit) {
  // Backs off 4 units so the mark appears in front of the wall. As a fraction of a range of 2048
  // units that is 128.
  frac -= slopeOf(4 * FRACUNIT, attackrange);
  Fixed z = fireHeight(along(frac));
  const int side = P_PointOnLineSide(shootthing->x, shootthing->y, li);
  const Sector* const sec = side ? li->backsector : li->frontsector;
  bool hitplane = false;
  bool with3D = false;
  Fixed f = 0, c = 0;
  if (sec) {
    f = sec->floorheight;
    c = sec->ceilingheight;
    const int dir = signOf(aimslope);
    for (const FakeFloor* ff = sec->ffloors; ff; ff = ff->next) {
      if (!solid3D(ff)) continue;
      with3D = true;
      // Finds the nearest slab above the fire as it climbs, or below as it falls; lastz leaves out
      // slabs it had already passed.
      if (dir > 0 && *ff->bottomheight < c && *ff->bottomheight > lastz) c = *ff->bottomheight;
      if (dir < 0 && *ff->topheight > f && *ff->topheight < lastz) f = *ff->topheight;
    }
    const int64_t gain = static_cast<int64_t>(z) - shootz;
    if (z > c && gain != 0) {
      // The shot met the floor or ceiling before the wall, so the fraction shrinks in proportion.
      // From 40, with 100 at the wall and a ceiling at 70, it is halved.
      frac = static_cast<Fixed>((static_cast<int64_t>(c) - shootz) * frac / gain);
      hitplane = true;
    } else if (z < f && gain != 0) {
      frac = static_cast<Fixed>(-((static_cast<int64_t>(shootz) - f) * frac / gain));
      hitplane = true;
    }
    if (with3D) {
      if (dir > 0) z = c;
      if (dir < 0) z = f;
    }
  }

  // Only a shot that reached the wall itself leaves a mark on it; where is the position along the
  // line.
  if (!hitplane && demoversion > 128) {
    DivLine lineline;
    P_MakeDivline(li, &lineline);
    const Fixed where = P_InterceptVector(&lineline, &trace);
    R_AddWallSplat(li, side, "A_DMG1", z, where, 1);
  }

  const Fixed x = static_cast<Fixed>(trace.x + mul64(trace.dx, frac));
  const Fixed y = static_cast<Fixed>(trace.y + mul64(trace.dy, frac));

  // Shots into the sky leave no puff: either above a sky ceiling or, between two sky sectors, on
  // the upper part of the line.
  if (li->frontsector && li->frontsector->ceilingpic == skyflatnum) {
    if (z > li->frontsector->ceilingheight) return false;
    if (li->backsector && li->backsector->ceilingpic == skyflatnum && (demoversion <= 111 || upperhit)) return false;
  }

  if (sec && with3D) {
    const int dir = signOf(aimslope);
    if (dir > 0 && z > c - 16 * FRACUNIT) z = c - 16 * FRACUNIT;
    if (dir < 0 && z < f) z = f;
  }
  P_SpawnPuff(x, y, z);
  return false;
}

}  // namespace

bool PTR_ShootTraverse(Intercept* in) {
  const int dir = signOf(aimslope);
  const Fixed dist = along(in->frac);
  if (in->isaline) {
    Line* const li = in->d.line;
    // Noted even when the shot flies on through the line, so one shot can set off several.
    if (li->special && shotLines) shotLines->push_back(li);
    if (!(li->flags & ML_TWOSIDED) || !li->frontsector || !li->backsector) return shotHitsLine(li, in->frac, false);

    tmthing = nullptr;
    P_LineOpening(li);
    // The floor edge lies above the fire, so it hits the lower wall. The ceiling test is the same
    // for the upper wall and passes true for the sky rule.
    if (li->frontsector->floorheight != li->backsector->floorheight &&
        slopeOf(static_cast<int64_t>(openbottom) - shootz, dist) > aimslope)
      return shotHitsLine(li, in->frac, false);
    if (li->frontsector->ceilingheight != li->backsector->ceilingheight &&
        slopeOf(static_cast<int64_t>(opentop) - shootz, dist) < aimslope)
      return shotHitsLine(li, in->frac, true);
    if (blockedBy3DFloors(li, dist)) return shotHitsLine(li, in->frac, false);
    lastz = fireHeight(dist);
    return true;
  }

  MapObject* const th = in->d.thing;
  if (th == shootthing || P_MobjRemoved(th) || !(th->flags & MF_SHOOTABLE)) return true;
  if (slopeOf(static_cast<int64_t>(th->z) + th->height - shootz, dist) < aimslope) return true;
  if (slopeOf(static_cast<int64_t>(th->z) - shootz, dist) > aimslope) return true;
  for (const FakeFloor* ff = th->subsector->sector->ffloors; ff; ff = ff->next) {
    if (!solid3D(ff)) continue;
    // A slab between the fire and the thing shields it, so the thing is passed over.
    if (dir < 0 && *ff->topheight < lastz && *ff->topheight > static_cast<int64_t>(th->z) + th->height) return true;
    if (dir > 0 && *ff->bottomheight > lastz && *ff->bottomheight < th->z) return true;
  }

  // Backs off 10 units so the blood or puff shows in front of the thing.
  const Fixed frac = in->frac - slopeOf(10 * FRACUNIT, attackrange);
  const Fixed x = static_cast<Fixed>(trace.x + mul64(trace.dx, frac));
  const Fixed y = static_cast<Fixed>(trace.y + mul64(trace.dy, frac));
  const Fixed z = fireHeight(along(frac));
  // The damage may start other traces: keep what the rest needs.
  MapObject* const shooter = shootthing;
  const int32_t damage = la_damage;
  const Fixed dx = trace.dx, dy = trace.dy;
  const bool noblood = (th->flags & MF_NOBLOOD) != 0;

  if (cv_classicblood.value) {
    if (noblood)
      P_SpawnPuff(x, y, z);
    else
      P_SpawnBlood(x, y, z, damage);
  }
  // Classic blood appears before the damage, whatever it does. The newer effects wait for the
  // result, since splats come only when damage was dealt.
  const int dealt = damage ? P_DamageMobj(th, shooter, shooter, damage) : 0;
  if (demoversion > 124 && !cv_classicblood.value) {
    if (noblood)
      P_SpawnPuff(x, y, z);
    else if (dealt)
      P_SpawnBloodSplats(x, y, z, damage, dx, dy);
    else
      P_SpawnBlood(x, y, z, damage);
  }
  return false;
}

void P_LineAttack(MapObject* thing, Angle angle, Fixed distance, Fixed slope, int32_t damage) {
  shootthing = thing;
  la_damage = damage;
  const TraceEnd end = traceEnd(thing, angle, distance);
  const int64_t middle = static_cast<int64_t>(thing->z) + (thing->height >> 1);
  shootz = lastz = static_cast<Fixed>(middle + 8 * FRACUNIT);
  // Sunken feet lower the muzzle by 10 units; lastz keeps the normal height.
  if (thing->flags2 & MF2_FEETCLIPPED) shootz = static_cast<Fixed>(middle - 2 * FRACUNIT);
  attackrange = distance;
  aimslope = slope;
  tmthing = thing;

  std::vector<Line*> specials;
  // An attack may start inside another one, so the outer list is put back after the trace.
  std::vector<Line*>* const outer = shotLines;
  shotLines = &specials;
  P_PathTraverse(thing->x, thing->y, end.x2, end.y2, TRAVERSE_LINES | TRAVERSE_THINGS, PTR_ShootTraverse);
  shotLines = outer;
  for (Line* li : specials) {
    // A special may remove the shooter, who can then trigger no more lines.
    if (P_MobjRemoved(thing)) break;
    p_maphooks.shoot(thing, li);
  }
}

bool PTR_UseTraverse(Intercept* in) {
  tmthing = nullptr;
  Line* const li = in->d.line;
  MapObject* const user = usething;
  if (!li->special) {
    // A plain line lets the use reach what lies behind it as long as it has an opening; otherwise
    // it gives the refusal sound.
    P_LineOpening(li);
    if (openrange > 0) return true;
    S_StartSound(user, sfx_noway);
    return false;
  }
  // Specials work only from the front, and a line met from behind ends the trace.
  if (P_PointOnLineSide(user->x, user->y, li) == 1) return false;
  P_UseSpecialLine(user, li, 0);
  usething = user;  // the special may have used lines of its own
  // Going on to further lines needs both tarvsupport and the line's own flag.
  return tarvsupport && (li->flags & ML_PASSUSE) && !P_MobjRemoved(user);
}

void P_UseLines(Player* player) {
  MapObject* const mo = player ? player->mo : nullptr;
  if (!mo) return;
  usething = mo;
  const int fine = static_cast<int>(mo->angle >> ANGLETOFINESHIFT);
  const int64_t units = USERANGE >> FRACBITS;
  P_PathTraverse(mo->x, mo->y, static_cast<Fixed>(mo->x + units * finecosine[fine]),
                 static_cast<Fixed>(mo->y + units * finesine[fine]), TRAVERSE_LINES, PTR_UseTraverse);
}

bool PIT_RadiusAttack(MapObject* thing) {
  // The explosion is read once: a victim that explodes at once runs an
  // explosion of its own through these globals.
  MapObject* const spot = bombspot;
  MapObject* const source = bombsource;
  const int32_t damage = bombdamage;
  if (!(thing->flags & MF_SHOOTABLE) || thing->type == MT_SPIDER || thing->type == MT_CYBORG) return true;

  const int64_t dx = std::llabs(static_cast<int64_t>(thing->x) - spot->x);
  const int64_t dy = std::llabs(static_cast<int64_t>(thing->y) - spot->y);
  // Takes the larger axis, measured from the victim's edge. With offsets 100 and 40 and radius 20
  // the distance is 80, so an explosion of 128 deals 48.
  int64_t dist = (dx > dy ? dx : dy) - thing->radius;
  if (!cv_classicrocketblast.value) {
    const int64_t dz = std::llabs(static_cast<int64_t>(thing->z) + (thing->height >> 1) - spot->z);
    if (dz > dist) dist = dz;
  }
  dist >>= FRACBITS;
  if (dist < 0) dist = 0;
  if (dist >= damage) return true;

  // The two lie on opposite sides of a floor or ceiling, as with a slab between two levels.
  if (spot->z < thing->floorz && spot->ceilingz < thing->z) return true;
  if (spot->z > thing->ceilingz && thing->z < spot->floorz) return true;
  if (!P_CheckSight(thing, spot)) return true;

  const int32_t dealt = static_cast<int32_t>(damage - dist);
  // Read before the damage, which may move the explosion's thing.
  const Fixed sx = spot->x, sy = spot->y;
  const int done = P_DamageMobj(thing, spot, source, dealt);
  if (done && !(thing->flags & MF_NOBLOOD) && demoversion > 128) {
    Fixed mx = 0, my = 0;
    // Splats fly away from the explosion: the offset divided by the distance, so 50 units at
    // distance 25 give 2 units a tic. At distance 0 there is no direction.
    if (dist >= 1) {
      mx = static_cast<Fixed>((static_cast<int64_t>(thing->x) - sx) / dist);
      my = static_cast<Fixed>((static_cast<int64_t>(thing->y) - sy) / dist);
    }
    P_SpawnBloodSplats(thing->x, thing->y, thing->z, dealt, mx, my);
  }
  bombspot = spot;
  bombsource = source;
  bombdamage = damage;
  return true;
}

void P_RadiusAttack(MapObject* spot, MapObject* source, int32_t damage) {
  if (!spot || damage <= 0) return;
  // The reach, widened by the largest radius: a thing is hit up to damage
  // units from its edge. Kept in 64 bits and within the map.
  int64_t reach = (static_cast<int64_t>(damage) << FRACBITS) + MAXRADIUS;
  if (reach > MAXINT) reach = MAXINT;
  auto cell = [](int64_t v, Fixed origin) {
    // Clamped before the cast to int, since a coordinate plus the reach can leave the 32-bit
    // range. The loops then cut the result to the blockmap.
    int64_t c = (v - origin) >> MAPBLOCKSHIFT;
    return static_cast<int>(c < -1 ? -1 : c > 1 << 16 ? 1 << 16 : c);
  };
  const int yh = cell(static_cast<int64_t>(spot->y) + reach, bmaporgy);
  const int yl = cell(static_cast<int64_t>(spot->y) - reach, bmaporgy);
  const int xh = cell(static_cast<int64_t>(spot->x) + reach, bmaporgx);
  const int xl = cell(static_cast<int64_t>(spot->x) - reach, bmaporgx);
  for (int y = (yl < 0 ? 0 : yl); y <= yh && y < bmapheight; ++y) {
    for (int x = (xl < 0 ? 0 : xl); x <= xh && x < bmapwidth; ++x) {
      // Set again for every cell, because an explosion set off by a victim uses the same globals.
      bombspot = spot;
      bombsource = source;
      bombdamage = damage;
      P_BlockThingsIterator(x, y, PIT_RadiusAttack);
    }
  }
}
