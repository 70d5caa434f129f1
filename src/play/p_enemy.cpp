// Monster behaviour (looking, hearing, chasing, stepping through the map)
// and the state actions of monsters, missiles, corpses and level objects.
#include "play/p_enemy.h"

#include <cstdlib>
#include <vector>

#include "core/command.h"
#include "core/m_random.h"
#include "core/s_sound.h"
#include "core/tables.h"
#include "game/d_main.h"
#include "game/d_clisrv.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/p_demcmp.h"
#include "game/g_game.h"
#include "platform/i_system.h"
#include "play/info.h"
#include "play/p_doors.h"
#include "play/p_floor.h"
#include "play/p_inter.h"
#include "play/p_map.h"
#include "play/p_maputl.h"
#include "play/p_mobj.h"
#include "play/p_movement.h"
#include "play/p_pspr.h"
#include "play/p_sight.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "render/r_defs.h"
#include "render/r_point.h"

// Read by A_Fall. While it is 0, the default, a dying body loses MF_SOLID; when it is set the body
// keeps the flag and goes on blocking.
ConsoleVariable cv_solidcorpse = {"solidcorpse", "0", CV_NETVAR | CV_SAVE, CV_OnOff};

// The list is positional, so its order has to follow the fields of EnemyCalls. Only actions that
// go through enemycalls notice a replaced entry; P_SpawnMobj, P_TryMove and the sight tests are
// called directly.
EnemyCalls P_DefaultEnemyCalls() {
  return EnemyCalls{P_AimLineAttack, P_LineAttack, P_SpawnMissile, P_DamageMobj, P_RadiusAttack,
                    P_UseSpecialLine, EV_DoDoor,      EV_DoFloor,     G_ExitLevel};
}
EnemyCalls enemycalls = P_DefaultEnemyCalls();

// The most a homing missile turns in one A_Tracer correction: 0x0C000000 of the 2^32 steps in a
// circle is 16.875 degrees.
Angle TRACEANGLE = 0x0C000000;
// Set only while P_NoiseAlert runs. P_RecursiveSound copies it into each sector it reaches, and
// A_Look later reads the sector's copy, not this one.
MapObject* soundtarget = nullptr;

// The first numbraintargets slots are filled by P_InitBrainTarget, and braintargeton is the slot
// A_BrainSpit uses next. It must stay below numbraintargets whenever that count is above zero.
MapObject* braintargets[MAXBRAINTARGETS];
int32_t numbraintargets = 0;
int32_t braintargeton = 0;

// Unit steps indexed by the DI_ directions. A diagonal has 47000 on each axis, about 0.717 of a
// unit, so its length is about 1.014 rather than exactly 1.
const Fixed xspeed[8] = {FRACUNIT, 47000, 0, -47000, -FRACUNIT, -47000, 0, 47000};
const Fixed yspeed[8] = {0, 47000, FRACUNIT, 47000, 0, -47000, -FRACUNIT, -47000};

namespace {

// The order runs counter-clockwise from east in 45 degree steps, which lets A_Chase turn a
// direction into an angle by shifting: DI_NORTH is 2, and 2 << 29 is 0x40000000, or 90 degrees.
// DI_NODIR is 8, just past the step tables.
enum : int32_t { DI_EAST, DI_NORTHEAST, DI_NORTH, DI_NORTHWEST, DI_WEST, DI_SOUTHWEST, DI_SOUTH, DI_SOUTHEAST, DI_NODIR };

// Indexed by direction; the ninth entry maps DI_NODIR to itself, so an actor without a direction
// has no turnaround to avoid.
const int32_t opposite[9] = {DI_WEST, DI_SOUTHWEST, DI_SOUTH, DI_SOUTHEAST, DI_EAST, DI_NORTHEAST, DI_NORTH, DI_NORTHWEST, DI_NODIR};
// Bit 1 of the index means the target lies south and bit 0 that it lies east, so the order of the
// four entries is fixed by the expression in P_NewChaseDir.
const int32_t diags[4] = {DI_NORTHWEST, DI_NORTHEAST, DI_SOUTHWEST, DI_SOUTHEAST};

constexpr Fixed MISSILERANGE = 2048 * FRACUNIT;
constexpr Fixed SKULLSPEED = 20 * FRACUNIT;
constexpr Angle FATSPREAD = ANG90 / 8;

// A held pointer whose object was removed counts as no object.
inline bool present(const MapObject* mo) { return mo && !P_MobjRemoved(mo); }

// The rules read their demo twins while a demo plays back.
bool classicMeleeRange() { return (demoplayback ? cv_dc_classicmeleerange : cv_classicmeleerange).value != 0; }
bool classicMonsterLogic() { return (demoplayback ? cv_dc_classicmonsterlogic : cv_classicmonsterlogic).value != 0; }
bool predictingMonsters() { return (demoplayback ? cv_dc_predictingmonsters : cv_predictingmonsters).value != 0; }
bool fastMonsters() { return cv_fastmonsters.value != 0; }

// Reduces a full-circle angle to an index for finesine and finecosine, which cannot take the raw
// value.
Angle fineAngleOf(Angle a) { return a >> ANGLETOFINESHIFT; }

// Turns the missile's momentum to its own angle at its row's speed.
void steerToAngle(MapObject* mo) {
  // Only the horizontal momentum is rebuilt. momz stays as it was, so a missile turned sideways
  // keeps the climb or drop it was spawned with.
  const Angle an = fineAngleOf(mo->angle);
  mo->momx = FixedMul(mo->info->speed, finecosine[an]);
  mo->momy = FixedMul(mo->info->speed, finesine[an]);
}

// Moves a linked object to a new spot, keeping its links right.
void relink(MapObject* mo, Fixed x, Fixed y, Fixed z) {
  // Unlinking must happen while the old coordinates still stand and linking after the new ones are
  // set, because the links depend on the position. No collision test is made, so callers may place
  // the object anywhere.
  P_UnsetThingPosition(mo);
  mo->x = x;
  mo->y = y;
  mo->z = z;
  P_SetThingPosition(mo);
}

}  // namespace

// ---- Looking and facing -------------------------------------------------------

void A_FaceTarget(MapObject* actor) {
  MapObject* const target = actor->target;
  if (!present(target)) return;
  // Once an actor has turned on a target it no longer lies in ambush, so A_Look will later accept
  // a noise without needing sight.
  actor->flags &= ~MF_AMBUSH;
  actor->angle = R_PointToAngle2(actor->x, actor->y, target->x, target->y);
  // A shadowy target spoils the aim. A roll of 64 gives 64 * 2^21 = 2^27, which is 11.25 degrees.
  // Multiplying keeps negative rolls well defined, and the cast wraps them round the circle.
  if (target->flags & MF_SHADOW) actor->angle += static_cast<Angle>(P_SignedRandom() * (1 << 21));
}

// Walks the player slots in a ring from lastlook and takes the first living, visible player,
// storing it as the target. lastlook stays in the actor, so successive calls share out the work.
// Starting at 5, stop is 4: slots 5 to 31 and then 0 to 3 are examined, and the next call starts
// at 4.
int P_LookForPlayers(MapObject* actor, int allaround) {
  // A negative lastlook means no start has been chosen. Older demos must not draw a random number
  // here, or their sequence would shift; for them the mask below turns -1 into 31.
  if (actor->lastlook < 0 && demoversion > 128) actor->lastlook = P_Random() & 31;
  actor->lastlook &= 31;
  const int32_t stop = (actor->lastlook - 1) & 31;
  int seen = 0;
  for (;;) {
    const int32_t slot = actor->lastlook;
    if (playeringame[slot]) {
      // At most two players in the game are examined per call. Meeting a third ends the search
      // with lastlook on that slot, so the next call begins with it.
      if (seen++ == 2) return 0;
      Player* const player = &players[slot];
      MapObject* const mo = player->mo;
      if (player->health > 0 && present(mo) && P_CheckSight(actor, mo)) {
        bool take = allaround != 0;
        if (!take) {
          // The unsigned difference wraps, so it is the bearing relative to the actor's facing.
          // Strictly between 90 and 270 degrees is behind, where a player is noticed only within
          // 64 units.
          const Angle an = R_PointToAngle2(actor->x, actor->y, mo->x, mo->y) - actor->angle;
          const bool behind = an > ANG90 && an < ANG270;
          take = !behind || P_AproxDistance(mo->x - actor->x, mo->y - actor->y) <= 64 * FRACUNIT;
        }
        if (take) {
          P_SetTarget(&actor->target, mo);
          return 1;
        }
      }
    }
    actor->lastlook = (slot + 1) & 31;
    if (actor->lastlook == stop) return 0;
  }
}

int P_CheckMeleeRange(MapObject* actor) {
  MapObject* const pl = actor->target;
  if (!present(pl)) return 0;
  const Fixed dist = P_AproxDistance(pl->x - actor->x, pl->y - actor->y);
  // Reach grows with the target's width: for a radius of 16 units the distance must be below 60.
  // The sum is made in 64 bits so a huge radius cannot wrap.
  if (static_cast<int64_t>(dist) >= static_cast<int64_t>(pl->radius) + 44 * FRACUNIT) return 0;
  if (!classicMeleeRange()) {
    // Outside the classic rule the two bodies must also meet in height, so a monster cannot claw
    // at something far above or below it. Bodies that just touch still count.
    const int64_t actortop = static_cast<int64_t>(actor->z) + actor->height;
    const int64_t targettop = static_cast<int64_t>(pl->z) + pl->height;
    if (actortop < pl->z || targettop < actor->z) return 0;
  }
  return P_CheckSight(actor, pl) ? 1 : 0;
}

// ---- Moving ---------------------------------------------------------------------------

int P_Move(MapObject* actor) {
  if (actor->movedir == DI_NODIR) actor->movedir = DI_EAST;
  // The direction indexes xspeed and yspeed. The unsigned cast catches negative values as well,
  // since -1 becomes a very large number.
  if (static_cast<uint32_t>(actor->movedir) > 7) I_Error("Weird actor->movedir!");

  const int32_t speed = actor->info->speed;
  // A walker's speed is a plain count of units, unlike a missile's, which steerToAngle uses as a
  // Fixed. At speed 10 a north-east step is 470000 on each axis, about 7.2 units.
  const Fixed tryx = actor->x + speed * xspeed[actor->movedir];
  const Fixed tryy = actor->y + speed * yspeed[actor->movedir];

  if (P_TryMove(actor, tryx, tryy, false)) {
    actor->flags &= ~MF_INFLOAT;
    if (!(actor->flags & MF_FLOAT)) {
      // A walker is put on the floor in the same step instead of falling. The drop has to be
      // tested before z is overwritten, or P_HitFloor would never be called.
      if (actor->z > actor->floorz) P_HitFloor(actor);
      actor->z = actor->floorz;
    }
    return 1;
  }

  // The move failed only for height, so the floater rises or sinks by FLOATSPEED and reports
  // success. Its position on the map is unchanged, but the caller keeps the direction and tries
  // again next time.
  if ((actor->flags & MF_FLOAT) && floatok) {
    if (actor->z < tmfloorz)
      actor->z += FLOATSPEED;
    else
      actor->z -= FLOATSPEED;
    actor->flags |= MF_INFLOAT;
    return 1;
  }

  if (!numspechit) return 0;
  // The way is blocked, so the direction is dropped before the touched lines are tried. One line
  // that could be used is enough to return 1, which keeps the chaser from picking a new course at
  // once.
  actor->movedir = DI_NODIR;
  // A used line may teleport the actor or run checks of its own, which
  // reset or regrow the touched-line list: walk a copy.
  const std::vector<int32_t> touched(spechit, spechit + numspechit);
  int good = 0;
  for (auto it = touched.rbegin(); it != touched.rend(); ++it) {
    if (*it < 0 || *it >= numlines) continue;
    if (enemycalls.useSpecialLine(actor, &lines[*it], 0)) good = 1;
  }
  return good;
}

// The step is really taken, not just tested, so a caller must stop trying directions once this
// returns 1. Success also draws 0 to 15 further steps: with 3, A_Chase walks three more times and
// picks a new direction on the fourth call.
int P_TryWalk(MapObject* actor) {
  if (!P_Move(actor)) return 0;
  actor->movecount = P_Random() & 15;
  return 1;
}

// Tries courses from best to worst: the diagonal toward the target, the two straight directions,
// the old course, a scan of all the others, and last the way back. The first that P_TryWalk
// accepts is kept. The caller must make sure the target is present, since a missing one is a fatal
// error.
void P_NewChaseDir(MapObject* actor) {
  MapObject* const target = actor->target;
  if (!present(target)) I_Error("P_NewChaseDir: called with no target");

  const int32_t olddir = actor->movedir;
  // A direction outside 0 to 8 counts as none, which keeps the lookup inside the table.
  const int32_t turnaround = opposite[olddir >= 0 && olddir <= 8 ? olddir : DI_NODIR];

  const int64_t deltax = static_cast<int64_t>(target->x) - actor->x;
  const int64_t deltay = static_cast<int64_t>(target->y) - actor->y;
  // An offset of 10 units or less on an axis counts as level with the target. One that is 4 units
  // east and 300 north gives d1 no direction and d2 north, which stops the actor from jittering
  // sideways.
  int32_t d1 = deltax > 10 * FRACUNIT ? DI_EAST : deltax < -10 * FRACUNIT ? DI_WEST : DI_NODIR;
  int32_t d2 = deltay < -10 * FRACUNIT ? DI_SOUTH : deltay > 10 * FRACUNIT ? DI_NORTH : DI_NODIR;

  if (d1 != DI_NODIR && d2 != DI_NODIR) {
    // For a target to the south-east deltay is negative and deltax positive, so the index is 2 + 1
    // = 3, DI_SOUTHEAST.
    actor->movedir = diags[((deltay < 0) << 1) + (deltax > 0)];
    if (actor->movedir != turnaround && P_TryWalk(actor)) return;
  }

  // The longer axis normally goes first; a roll of 201 to 255 swaps the pair regardless. The roll
  // stands first in the condition so that one is drawn whatever the distances are, keeping the
  // random sequence in step.
  if (P_Random() > 200 || std::llabs(deltay) > std::llabs(deltax)) std::swap(d1, d2);
  if (d1 == turnaround) d1 = DI_NODIR;
  if (d2 == turnaround) d2 = DI_NODIR;

  for (const int32_t d : {d1, d2}) {
    if (d == DI_NODIR) continue;
    actor->movedir = d;
    if (P_TryWalk(actor)) return;
  }

  if (olddir != DI_NODIR) {
    actor->movedir = olddir;
    if (P_TryWalk(actor)) return;
  }

  // The scan runs in either order by chance, so blocked actors do not all drift round to the same
  // side. The way back is skipped here because it is tried only when everything else fails.
  if (P_Random() & 1) {
    for (int32_t tdir = DI_EAST; tdir <= DI_SOUTHEAST; ++tdir) {
      if (tdir == turnaround) continue;
      actor->movedir = tdir;
      if (P_TryWalk(actor)) return;
    }
  } else {
    for (int32_t tdir = DI_SOUTHEAST; tdir >= DI_EAST; --tdir) {
      if (tdir == turnaround) continue;
      actor->movedir = tdir;
      if (P_TryWalk(actor)) return;
    }
  }

  if (turnaround != DI_NODIR) {
    actor->movedir = turnaround;
    if (P_TryWalk(actor)) return;
  }
  // Nothing was open. The failed tries left movedir on their last direction, so it is reset to say
  // that the actor has no course.
  actor->movedir = DI_NODIR;
}

// ---- Hearing --------------------------------------------------------------------------

void P_RecursiveSound(Sector* sec, int soundblocks) {
  // A work list instead of recursion: a long chain of sectors must not
  // exhaust the stack. A sector is visited again only when the noise
  // reaches it through fewer sound-blocking lines, so the marks end the
  // same whatever the order.
  struct Step {
    Sector* sector;
    // Sound-blocking lines crossed so far, 0 or 1; a second one stops the noise.
    int blocks;
  };
  // Static so its storage is reused between noises. It is emptied before use, and the function
  // must not be entered again while it is running.
  static std::vector<Step> work;
  work.clear();
  work.push_back({sec, soundblocks});
  while (!work.empty()) {
    const Step step = work.back();
    work.pop_back();
    Sector* const s = step.sector;
    if (!s) continue;
    // soundtraversed holds blocks + 1 and counts only if validcount matches the current noise. A
    // sector first marked 2 is worked through again when the noise also arrives unblocked with 1,
    // because its neighbours behind blocking lines can now be reached.
    if (s->validcount == validcount && s->soundtraversed <= step.blocks + 1) continue;
    s->validcount = validcount;
    s->soundtraversed = static_cast<int16_t>(step.blocks + 1);
    P_SetTarget(&s->soundtarget, soundtarget);

    for (int i = 0; i < s->linecount; ++i) {
      const Line* const check = s->lines[i];
      if (!(check->flags & ML_TWOSIDED) || !check->frontsector || !check->backsector) continue;
      // The plain opening of the two sectors: the fill has no thing whose
      // 3D floors would matter.
      const Sector* const front = check->frontsector;
      const Sector* const back = check->backsector;
      const Fixed top = front->ceilingheight < back->ceilingheight ? front->ceilingheight : back->ceilingheight;
      const Fixed bottom = front->floorheight > back->floorheight ? front->floorheight : back->floorheight;
      // No gap between the higher floor and the lower ceiling, as at a shut door, stops the noise.
      if (static_cast<int64_t>(top) - bottom <= 0) continue;
      Sector* const other = front == s ? check->backsector : check->frontsector;
      if (check->flags & ML_SOUNDBLOCK) {
        if (!step.blocks) work.push_back({other, 1});
      } else {
        work.push_back({other, step.blocks});
      }
    }
  }
}

void P_NoiseAlert(MapObject* target, MapObject* emitter) {
  if (!emitter || !emitter->subsector) return;
  // Raising validcount makes the marks of every earlier noise stale, so no sector has to be
  // cleared. soundtarget is reset after the fill; the sectors keep their own references for
  // monsters that look later.
  soundtarget = target;
  ++validcount;
  P_RecursiveSound(emitter->subsector->sector, 0);
  soundtarget = nullptr;
}

// ---- Looking and chasing -------------------------------------------------------

void A_Look(MapObject* actor) {
  actor->threshold = 0;
  // The sector remembers the last noise maker, so a monster can wake long after the sound was
  // made.
  MapObject* const targ = actor->subsector ? actor->subsector->sector->soundtarget : nullptr;
  bool seen = false;
  if (present(targ) && (targ->flags & MF_SHOOTABLE)) {
    P_SetTarget(&actor->target, targ);
    // A monster in ambush must also see the noise maker. If it does not, the target stays set, but
    // the actor wakes only if P_LookForPlayers finds a player.
    seen = !(actor->flags & MF_AMBUSH) || P_CheckSight(actor, actor->target);
  }
  if (!seen && !P_LookForPlayers(actor, 0)) return;

  int sound = actor->info->seesound;
  // Two groups of sight sounds are interchangeable: a row naming 37 may play 36, 37 or 38. The
  // random number is drawn only for these groups.
  if (sound >= 36 && sound <= 38)
    sound = 36 + P_Random() % 3;
  else if (sound >= 39 && sound <= 40)
    sound = 39 + (P_Random() & 1);
  if (sound) {
    // Without an origin the sound is not weakened by distance, so these monsters are heard across
    // the whole level.
    if (actor->type == MT_SPIDER || actor->type == MT_CYBORG || (actor->flags2 & MF2_BOSS))
      S_StartSound(nullptr, sound);
    else
      S_StartSound(actor, sound);
  }
  P_SetMobjState(actor, actor->info->seestate);
}

namespace {

// Decides by chance whether to shoot, less often with distance. The caller must have a present
// target. At 292 units an ordinary monster with no melee state has 292 - 192 = 100 and fires on
// rolls of 100 to 255; with a melee state it has 228, capped to 200, and fires on 56 rolls of 256.
bool checkMissileRange(MapObject* actor) {
  MapObject* const target = actor->target;
  if (!P_CheckSight(actor, target)) return false;
  // A monster that was just hurt strikes back at once, ahead of its reaction time and the distance
  // roll. The flag is used up by doing so.
  if (actor->flags & MF_JUSTHIT) {
    actor->flags &= ~MF_JUSTHIT;
    return true;
  }
  if (actor->reactiontime) return false;

  int64_t dist = static_cast<int64_t>(P_AproxDistance(actor->x - target->x, actor->y - target->y));
  dist -= actor->info->meleestate ? 64 * FRACUNIT : 192 * FRACUNIT;
  const int64_t full = dist;
  dist >>= 16;
  switch (actor->type) {
    // These types bend the rule: MT_VILE does not attack beyond 896 units of reduced distance,
    // MT_UNDEAD not below 196, and MT_UNDEAD, MT_SKULL, MT_SPIDER and MT_CYBORG count only half
    // the distance, so they fire more often from afar.
    case MT_VILE:
      if (dist > 14 * 64) return false;
      break;
    case MT_UNDEAD:
      if (dist < 196) return false;
      dist = full >> 17;
      break;
    case MT_SKULL:
    case MT_SPIDER:
    case MT_CYBORG:
      dist >>= 1;
      break;
    default:
      break;
  }
  if (dist > 200) dist = 200;
  // The lower cap gives MT_CYBORG at least 96 chances in 256 at any distance.
  if (actor->type == MT_CYBORG && dist > 160) dist = 160;
  return (P_Random() & 255) >= dist;
}

}  // namespace

// One step of a pursuit: timers, turning, then the first of several choices that applies, most of
// which end the call. Melee is tested before missiles, and walking comes only when neither attack
// starts.
void A_Chase(MapObject* actor) {
  if (actor->reactiontime) --actor->reactiontime;

  // While the threshold is nonzero the actor sticks to its target, as the search for another
  // player further down is skipped. A target that is gone or dead clears it.
  if (actor->threshold) {
    MapObject* const target = actor->target;
    if (classicMonsterLogic()) {
      if (present(target) && target->health > 0)
        --actor->threshold;
      else
        actor->threshold = 0;
    } else if (!present(target) || target->health <= 0 || (target->flags & MF_CORPSE)) {
      actor->threshold = 0;
    }
  }

  if (actor->movedir < 8) {
    // The facing is cut down to a multiple of 45 degrees and moved one step toward the walking
    // direction. Facing east and walking north, delta is -90 degrees, so the angle becomes 45 now
    // and 90 on the next call. The signed cast picks the shorter way round.
    actor->angle &= 7u << 29;
    const int32_t delta = static_cast<int32_t>(actor->angle - (static_cast<Angle>(actor->movedir) << 29));
    if (delta > 0)
      actor->angle -= ANG45;
    else if (delta < 0)
      actor->angle += ANG45;
  }

  // With nothing to shoot at, the actor looks all around and falls back to its spawn state if it
  // finds nobody. A new target is not chased until the next call.
  if (!present(actor->target) || !(actor->target->flags & MF_SHOOTABLE)) {
    if (!P_LookForPlayers(actor, 1)) P_SetMobjState(actor, actor->info->spawnstate);
    return;
  }

  // The call after a missile attack is spent on a new course instead of another attack, so shots
  // are broken up by movement. Fast monsters skip the course change.
  if (actor->flags & MF_JUSTATTACKED) {
    actor->flags &= ~MF_JUSTATTACKED;
    if (!fastMonsters()) P_NewChaseDir(actor);
    return;
  }

  if (actor->info->meleestate && P_CheckMeleeRange(actor)) {
    if (actor->info->attacksound) S_StartSound(actor, actor->info->attacksound);
    P_SetMobjState(actor, actor->info->meleestate);
    return;
  }

  // Normally a monster shoots only once its drawn walk has run out, that is at a movecount of 0.
  // Fast monsters may shoot at any step.
  if (actor->info->missilestate && (fastMonsters() || !actor->movecount) && checkMissileRange(actor)) {
    P_SetMobjState(actor, actor->info->missilestate);
    actor->flags |= MF_JUSTATTACKED;
    return;
  }

  if (multiplayer && !actor->threshold && !P_CheckSight(actor, actor->target)) {
    if (P_LookForPlayers(actor, 1)) return;
  }

  // A course is kept until its count runs out or the way is blocked. P_NewChaseDir takes a step
  // itself, so the actor moves at most once here.
  if (--actor->movecount < 0 || !P_Move(actor)) {
    // A line the actor used may have taken its target out of the world.
    if (present(actor->target)) P_NewChaseDir(actor);
  }

  if (actor->info->activesound && P_Random() < 3) S_StartSound(actor, actor->info->activesound);
}

// ---- Fast monsters ------------------------------------------------------------------

namespace {

constexpr int FASTFIRST = S_SARG_RUN1;
constexpr int FASTLAST = S_SARG_PAIN2;

struct FastMissile {
  int32_t type;
  Fixed normal;
  Fixed fast;
};
const FastMissile fastMissiles[] = {
    {MT_BRUISERSHOT, 15 * FRACUNIT, 20 * FRACUNIT},
    {MT_HEADSHOT, 10 * FRACUNIT, 20 * FRACUNIT},
    {MT_TROOPSHOT, 10 * FRACUNIT, 20 * FRACUNIT},
    {-1, 0, 0},
};

// Guards against a repeated switch-on, which would halve 8 tics to 4 and then to 2 and save the
// halved values as the originals.
bool framesHalved = false;
// The tics and speeds as they were when the switch went on, so turning it
// off gives back exactly what a patch had set.
int32_t savedTics[FASTLAST - FASTFIRST + 1];
// One slot for each row of fastMissiles before the -1 that ends it. A new row needs a larger
// array.
Fixed savedSpeeds[3];

}  // namespace

// Edits the shared state and object tables, so monsters already in the level change too. Missiles
// in flight keep the momentum they have. Values written to these entries while the switch is on
// are lost when it goes off.
void FastMonster_OnChange() {
  if (cv_fastmonsters.value) {
    if (!framesHalved) {
      for (int i = FASTFIRST; i <= FASTLAST; ++i) {
        savedTics[i - FASTFIRST] = states[i].tics;
        if (states[i].tics != -1) states[i].tics >>= 1;
      }
      for (int k = 0; fastMissiles[k].type != -1; ++k) {
        savedSpeeds[k] = mobjinfo[fastMissiles[k].type].speed;
        mobjinfo[fastMissiles[k].type].speed = fastMissiles[k].fast;
      }
      framesHalved = true;
    }
  } else if (framesHalved) {
    for (int i = FASTFIRST; i <= FASTLAST; ++i) states[i].tics = savedTics[i - FASTFIRST];
    for (int k = 0; fastMissiles[k].type != -1; ++k) mobjinfo[fastMissiles[k].type].speed = savedSpeeds[k];
    framesHalved = false;
  }
}

// ---- Hitscan and melee attacks ---------------------------------------------------

namespace {

void bullet(MapObject* actor, Angle base, Fixed slope) {
  // Sideways spread: a roll of 64 gives 2^26, or 5.625 degrees. The damage roll follows, giving 3
  // to 15 in steps of 3; swapping the two draws would change demo playback.
  const Angle angle = base + static_cast<Angle>(P_SignedRandom() * (1 << 20));
  const int32_t damage = ((P_Random() % 5) + 1) * 3;
  enemycalls.lineAttack(actor, angle, MISSILERANGE, slope, damage);
}

void refire(MapObject* actor, int chance) {
  A_FaceTarget(actor);
  // This share of rolls, out of 256, keeps firing without looking at the target. Otherwise the
  // attack breaks off for the chase when the target is gone, dead or out of sight.
  if (P_Random() < chance) return;
  MapObject* const t = actor->target;
  if (!present(t) || t->health <= 0 || (t->flags & MF_CORPSE) || !P_CheckSight(actor, t))
    P_SetMobjState(actor, actor->info->seestate);
}

// Melee damage when the target is in reach; true when it was dealt.
bool melee(MapObject* actor, int sound, int32_t damage_of_roll(int)) {
  // The damage comes in as a function of the roll so that a random number is drawn only when the
  // target is in reach. Callers use the false result to throw a missile instead.
  if (!P_CheckMeleeRange(actor)) return false;
  if (sound) S_StartSound(actor, sound);
  enemycalls.damageMobj(actor->target, actor, actor, damage_of_roll(P_Random()));
  return true;
}

}  // namespace

void A_PosAttack(MapObject* actor) {
  if (!present(actor->target)) return;
  PuffType = MT_PUFF;
  A_FaceTarget(actor);
  const Angle angle = actor->angle;
  const Fixed slope = enemycalls.aimLineAttack(actor, angle, MISSILERANGE);
  S_StartSound(actor, 1);
  bullet(actor, angle, slope);
}

void A_SPosAttack(MapObject* actor) {
  if (!present(actor->target)) return;
  PuffType = MT_PUFF;
  S_StartSound(actor, 2);
  A_FaceTarget(actor);
  const Angle angle = actor->angle;
  const Fixed slope = enemycalls.aimLineAttack(actor, angle, MISSILERANGE);
  // The three pellets share one aimed slope, but each draws its own spread and damage, so a full
  // hit does 9 to 45.
  for (int i = 0; i < 3; ++i) bullet(actor, angle, slope);
}

void A_CPosAttack(MapObject* actor) {
  if (!present(actor->target)) return;
  PuffType = MT_PUFF;
  S_StartSound(actor, 2);
  A_FaceTarget(actor);
  const Angle angle = actor->angle;
  const Fixed slope = enemycalls.aimLineAttack(actor, angle, MISSILERANGE);
  bullet(actor, angle, slope);
}

void A_CPosRefire(MapObject* actor) { refire(actor, 40); }
void A_SpidRefire(MapObject* actor) { refire(actor, 10); }

void A_BspiAttack(MapObject* actor) {
  if (!present(actor->target)) return;
  A_FaceTarget(actor);
  enemycalls.spawnMissile(actor, actor->target, MT_ARACHPLAZ);
}

void A_TroopAttack(MapObject* actor) {
  if (!present(actor->target)) return;
  A_FaceTarget(actor);
  // A claw does 3 to 24 in steps of 3 and replaces the missile whenever it lands.
  if (melee(actor, 55, [](int r) { return ((r % 8) + 1) * 3; })) return;
  enemycalls.spawnMissile(actor, actor->target, MT_TROOPSHOT);
}

void A_SargAttack(MapObject* actor) {
  if (!present(actor->target)) return;
  A_FaceTarget(actor);
  melee(actor, 0, [](int r) { return ((r % 10) + 1) * 4; });
}

void A_HeadAttack(MapObject* actor) {
  if (!present(actor->target)) return;
  A_FaceTarget(actor);
  // A bite does 10 to 60 in steps of 10; out of reach the missile is thrown.
  if (melee(actor, 0, [](int r) { return ((r % 6) + 1) * 10; })) return;
  enemycalls.spawnMissile(actor, actor->target, MT_HEADSHOT);
}

void A_CyberAttack(MapObject* actor) {
  if (!present(actor->target)) return;
  A_FaceTarget(actor);
  enemycalls.spawnMissile(actor, actor->target, MT_ROCKET);
}

void A_BruisAttack(MapObject* actor) {
  if (!present(actor->target)) return;
  if (melee(actor, 55, [](int r) { return ((r % 8) + 1) * 10; })) return;
  enemycalls.spawnMissile(actor, actor->target, MT_BRUISERSHOT);
}

void A_SkelMissile(MapObject* actor) {
  if (!present(actor->target)) return;
  A_FaceTarget(actor);
  // The actor is lifted for the spawn alone, so the missile starts 16 units higher. It must come
  // down again before the null check, or a failed spawn would leave it raised.
  actor->z += 16 * FRACUNIT;
  MapObject* const mo = enemycalls.spawnMissile(actor, actor->target, MT_TRACER);
  actor->z -= 16 * FRACUNIT;
  if (!mo) return;
  // Moves the missile one tic ahead along its path, then gives it the target to home in on through
  // tracer.
  relink(mo, mo->x + mo->momx, mo->y + mo->momy, mo->z);
  P_SetTarget(&mo->tracer, actor->target);
}

void A_Tracer(MapObject* actor) {
  // Smoke and steering happen only on tics divisible by four, which limits how sharply the missile
  // can turn.
  if (gametic & 3) return;

  PuffType = MT_PUFF;
  P_SpawnPuff(actor->x, actor->y, actor->z);
  MapObject* const th = P_SpawnMobj(actor->x - actor->momx, actor->y - actor->momy, actor->z, MT_SMOKE);
  th->momz = FRACUNIT;
  th->tics -= P_Random() & 3;
  // Zero or less is not a usable countdown, and -1 marks a state that never ends.
  if (th->tics < 1) th->tics = 1;

  MapObject* const dest = actor->tracer;
  if (!present(dest) || dest->health <= 0) return;

  const Angle exact = R_PointToAngle2(actor->x, actor->y, dest->x, dest->y);
  if (exact != actor->angle) {
    // An unsigned difference above half a circle means the target lies clockwise. Going from 90
    // toward 80 degrees, the turn lands on 73.125, past the target, so the second test sets
    // exactly 80.
    if (exact - actor->angle > 0x80000000u) {
      actor->angle -= TRACEANGLE;
      if (exact - actor->angle < 0x80000000u) actor->angle = exact;
    } else {
      actor->angle += TRACEANGLE;
      if (exact - actor->angle > 0x80000000u) actor->angle = exact;
    }
  }
  steerToAngle(actor);

  const Fixed speed = actor->info->speed ? actor->info->speed : 1;
  // Distance over speed, both Fixed, gives whole tics of flight, raised to at least 1 for the
  // division below.
  Fixed dist = P_AproxDistance(dest->x - actor->x, dest->y - actor->y) / speed;
  if (dist < 1) dist = 1;
  // The climb per tic needed to meet a point 40 units above the target's feet. momz only moves an
  // eighth of a unit toward it per correction, so the path bends gradually.
  const Fixed slope = static_cast<Fixed>((static_cast<int64_t>(dest->z) + 40 * FRACUNIT - actor->z) / dist);
  if (slope < actor->momz)
    actor->momz -= FRACUNIT / 8;
  else
    actor->momz += FRACUNIT / 8;
}

void A_SkelWhoosh(MapObject* actor) {
  if (!present(actor->target)) return;
  A_FaceTarget(actor);
  S_StartSound(actor, 56);
}

void A_SkelFist(MapObject* actor) {
  if (!present(actor->target)) return;
  A_FaceTarget(actor);
  melee(actor, 53, [](int r) { return ((r % 10) + 1) * 6; });
}

// ---- The archvile ----------------------------------------------------------------

namespace {

// The block iterator passes its callback nothing but the thing, so the search position and the
// body found travel through these variables.
MapObject* corpsehit = nullptr;
MapObject* vileobj = nullptr;
Fixed viletryx = 0;
Fixed viletryy = 0;

}  // namespace

// Returns true to go on searching and false to stop at a body that can be raised. Only a corpse at
// rest, with tics of -1, and with a raise state qualifies.
bool PIT_VileCheck(MapObject* thing) {
  if (!(thing->flags & MF_CORPSE)) return true;
  if (thing->tics != -1) return true;
  if (thing->info->raisestate == S_NULL) return true;

  // The row's radius is used because A_Fall may have shrunk the one in the body. Both axes are
  // tested separately, so the reach is a square.
  const int64_t maxdist = static_cast<int64_t>(thing->info->radius) + mobjinfo[MT_VILE].radius;
  if (std::llabs(static_cast<int64_t>(thing->x) - viletryx) > maxdist ||
      std::llabs(static_cast<int64_t>(thing->y) - viletryy) > maxdist)
    return true;

  // Set before the fit test, so it names a usable body only when the iterator was stopped by a
  // false result.
  corpsehit = thing;
  thing->momx = thing->momy = 0;
  // Fit-test the body as it will stand: its row's flags and radius, four
  // times its lying height, so it never rises inside another thing.
  const uint32_t flags = thing->flags;
  const Fixed radius = thing->radius;
  thing->flags = static_cast<uint32_t>(thing->info->flags);
  thing->radius = thing->info->radius;
  thing->height <<= 2;
  const bool fits = P_CheckPosition(thing, thing->x, thing->y);
  thing->height >>= 2;
  thing->radius = radius;
  thing->flags = flags;
  return !fits;
}

void A_VileChase(MapObject* actor) {
  if (actor->movedir != DI_NODIR && actor->movedir >= 0 && actor->movedir < 8) {
    // The search is centred on the spot the next step would reach, so bodies in the path are found
    // before they are walked over.
    viletryx = actor->x + actor->info->speed * xspeed[actor->movedir];
    viletryy = actor->y + actor->info->speed * yspeed[actor->movedir];

    // The range is widened because a thing is listed in the block of its centre, and one from a
    // neighbouring block may still be in reach.
    const int xl = (viletryx - bmaporgx - MAXRADIUS * 2) >> MAPBLOCKSHIFT;
    const int xh = (viletryx - bmaporgx + MAXRADIUS * 2) >> MAPBLOCKSHIFT;
    const int yl = (viletryy - bmaporgy - MAXRADIUS * 2) >> MAPBLOCKSHIFT;
    const int yh = (viletryy - bmaporgy + MAXRADIUS * 2) >> MAPBLOCKSHIFT;

    vileobj = actor;
    corpsehit = nullptr;
    for (int bx = xl; bx <= xh; ++bx) {
      for (int by = yl; by <= yh; ++by) {
        if (P_BlockThingsIterator(bx, by, PIT_VileCheck)) continue;
        // A body fits: raise it.
        MapObject* const corpse = corpsehit;
        MapObject* const keep = actor->target;
        actor->target = corpse;  // facing only; not kept past this call
        A_FaceTarget(actor);
        actor->target = keep;
        P_SetMobjState(actor, S_VILE_HEAL1);
        S_StartSound(corpse, 31);
        const MapObjectInfo* const info = corpse->info;
        P_SetMobjState(corpse, info->raisestate);
        // Newer demos take the full size from the row, since A_Fall also trims the radius and
        // quartering may drop low bits of the height. Older ones only multiply the height back.
        if (demoversion > 128) {
          corpse->height = info->height;
          corpse->radius = info->radius;
        } else {
          corpse->height <<= 2;
        }
        corpse->flags = static_cast<uint32_t>(info->flags);
        corpse->health = info->spawnhealth;
        // The raised monster forgets its old target and has to find one again.
        P_SetTarget(&corpse->target, nullptr);
        corpsehit = nullptr;
        vileobj = nullptr;
        return;
      }
    }
    vileobj = nullptr;
  }
  A_Chase(actor);
}

void A_VileStart(MapObject* actor) { S_StartSound(actor, 54); }

void A_StartFire(MapObject* actor) {
  S_StartSound(actor, 92);
  A_Fire(actor);
}

void A_FireCrackle(MapObject* actor) {
  S_StartSound(actor, 91);
  A_Fire(actor);
}

void A_Fire(MapObject* actor) {
  if (P_MobjRemoved(actor)) return;
  MapObject* const dest = actor->tracer;
  if (!present(dest) || !present(actor->target)) return;
  // The flame follows its victim, staying 24 units in front of its face, only while the caster can
  // see it. Out of sight it stays where it is.
  if (!P_CheckSight(actor->target, dest)) return;
  const Angle an = fineAngleOf(dest->angle);
  relink(actor, dest->x + FixedMul(24 * FRACUNIT, finecosine[an]), dest->y + FixedMul(24 * FRACUNIT, finesine[an]),
         dest->z);
}

void A_VileTarget(MapObject* actor) {
  if (!present(actor->target)) return;
  A_FaceTarget(actor);
  MapObject* const target = actor->target;
  MapObject* const fog = P_SpawnMobj(target->x, target->y, target->z, MT_FIRE);
  // The links matter to later steps: the caster finds the flame through tracer, and the flame
  // finds the caster through target and the victim through tracer.
  P_SetTarget(&actor->tracer, fog);
  P_SetTarget(&fog->target, actor);
  P_SetTarget(&fog->tracer, target);
  A_Fire(fog);
}

void A_VileAttack(MapObject* actor) {
  if (!present(actor->target)) return;
  A_FaceTarget(actor);
  MapObject* const target = actor->target;
  // Sight is tested again at the moment of the blast, so a victim that got behind cover in time
  // takes nothing.
  if (!P_CheckSight(actor, target)) return;
  S_StartSound(actor, 82);
  enemycalls.damageMobj(target, actor, actor, 20);
  // The upward throw is 1000 units divided by mass, 10 units per tic for a mass of 100. A mass of
  // zero is taken as 1 to avoid dividing by it.
  const int32_t mass = target->info->mass ? target->info->mass : 1;
  target->momz = 1000 * FRACUNIT / mass;

  MapObject* const fire = actor->tracer;
  if (!present(fire)) return;
  const Angle an = fineAngleOf(actor->angle);
  // The flame is put 24 units from the victim on the caster's side before it explodes, so the
  // blast is centred between the two. The damage is credited to the caster.
  relink(fire, target->x - FixedMul(24 * FRACUNIT, finecosine[an]), target->y - FixedMul(24 * FRACUNIT, finesine[an]),
         fire->z);
  enemycalls.radiusAttack(fire, actor, 70);
}

// ---- The mancubus --------------------------------------------------------------

void A_FatRaise(MapObject* actor) {
  A_FaceTarget(actor);
  S_StartSound(actor, 99);
}

void A_FatAttack1(MapObject* actor) {
  A_FaceTarget(actor);
  if (!present(actor->target)) return;
  // The second missile is turned 11.25 degrees from its own aim and the first is left as spawned.
  // A_FatAttack2 turns to the other side by twice as much, and A_FatAttack3 sends a pair 5.625
  // degrees either side of the aim.
  actor->angle += FATSPREAD;
  enemycalls.spawnMissile(actor, actor->target, MT_FATSHOT);
  if (MapObject* const mo = enemycalls.spawnMissile(actor, actor->target, MT_FATSHOT)) {
    mo->angle += FATSPREAD;
    steerToAngle(mo);
  }
}

void A_FatAttack2(MapObject* actor) {
  A_FaceTarget(actor);
  if (!present(actor->target)) return;
  actor->angle -= FATSPREAD;
  enemycalls.spawnMissile(actor, actor->target, MT_FATSHOT);
  if (MapObject* const mo = enemycalls.spawnMissile(actor, actor->target, MT_FATSHOT)) {
    mo->angle -= FATSPREAD * 2;
    steerToAngle(mo);
  }
}

void A_FatAttack3(MapObject* actor) {
  A_FaceTarget(actor);
  if (!present(actor->target)) return;
  if (MapObject* const mo = enemycalls.spawnMissile(actor, actor->target, MT_FATSHOT)) {
    mo->angle -= FATSPREAD / 2;
    steerToAngle(mo);
  }
  if (MapObject* const mo = enemycalls.spawnMissile(actor, actor->target, MT_FATSHOT)) {
    mo->angle += FATSPREAD / 2;
    steerToAngle(mo);
  }
}

// ---- Lost souls and the pain elemental ----------------------------------------

void A_SkullAttack(MapObject* actor) {
  MapObject* const dest = actor->target;
  if (!present(dest)) return;
  actor->flags |= MF_SKULLFLY;
  if (actor->info->attacksound) S_StartSound(actor, actor->info->attacksound);
  A_FaceTarget(actor);

  if (!predictingMonsters()) {
    const Angle an = fineAngleOf(actor->angle);
    actor->momx = FixedMul(SKULLSPEED, finecosine[an]);
    actor->momy = FixedMul(SKULLSPEED, finesine[an]);
    // Whole tics to the target: 400 units at 20 per tic gives 20. The climb is spread over them so
    // the charge meets the middle of the target's body, and the minimum of 1 keeps the division
    // valid.
    Fixed dist = P_AproxDistance(dest->x - actor->x, dest->y - actor->y) / SKULLSPEED;
    if (dist < 1) dist = 1;
    actor->momz = static_cast<Fixed>((static_cast<int64_t>(dest->z) + (dest->height >> 1) - actor->z) / dist);
    return;
  }

  // Aim where the target will be when the charge arrives, as far ahead as
  // the skull can still see it.
  const int32_t t = P_AproxDistance(dest->x - actor->x, dest->y - actor->y) / SKULLSPEED;
  // Where the target will be after n tics at its present momentum. Unsigned arithmetic lets far
  // predictions wrap instead of overflowing a signed value.
  const auto ahead = [&](int32_t n, Fixed& px, Fixed& py, Fixed& pz) {
    px = static_cast<Fixed>(static_cast<uint32_t>(dest->x) + static_cast<uint32_t>(n) * static_cast<uint32_t>(dest->momx));
    py = static_cast<Fixed>(static_cast<uint32_t>(dest->y) + static_cast<uint32_t>(n) * static_cast<uint32_t>(dest->momy));
    pz = static_cast<Fixed>(static_cast<uint32_t>(dest->z) + static_cast<uint32_t>(n) * static_cast<uint32_t>(dest->momz));
  };
  Fixed px, py, pz;
  ahead(t, px, py, pz);
  // The flight time is estimated a second time from the predicted spot, since a target moving away
  // takes longer to reach.
  int32_t n = P_AproxDistance(px - actor->x, py - actor->y) / SKULLSPEED;
  if (n < 1) n = 1;
  for (;;) {
    ahead(n, px, py, pz);
    if (P_CheckSight2(actor, dest, px, py, pz)) break;
    // Each hidden spot brings the prediction 4 tics nearer. From 10 it tries 10, 6 and 2, then
    // settles on 1 without a sight test, so the loop ends and n never drops below 1.
    if (n - 4 <= 1) {
      n = 1;
      ahead(n, px, py, pz);
      break;
    }
    n -= 4;
  }
  // Falling or jumping can carry the prediction through the floor or ceiling, so the height is
  // brought back inside the sector at that point.
  if (const Subsector* ss = R_PointInSubsector(px, py)) {
    const Sector* const sec = ss->sector;
    if (pz < sec->floorheight)
      pz = sec->floorheight;
    else if (pz > sec->ceilingheight)
      pz = sec->ceilingheight - dest->height;
  } else {
    pz = dest->z;
  }
  Angle angle = R_PointToAngle2(actor->x, actor->y, px, py);
  if (dest->flags & MF_SHADOW) angle += static_cast<Angle>(P_SignedRandom() * (1 << 20));
  actor->angle = angle;
  const Angle an = fineAngleOf(angle);
  actor->momx = FixedMul(SKULLSPEED, finecosine[an]);
  actor->momy = FixedMul(SKULLSPEED, finesine[an]);
  // Uses the same n as the prediction, so height and horizontal travel are aimed at the same
  // moment.
  actor->momz = static_cast<Fixed>((static_cast<int64_t>(pz) + (dest->height >> 1) - actor->z) / n);
}

void A_PainShootSkull(MapObject* actor, Angle angle) {
  const Angle an = fineAngleOf(angle);
  // Far enough out that the two bodies do not overlap even diagonally: radii of 31 and 16 give 4 +
  // 70.5 = 74.5 units, about 52.7 on each axis against a combined radius of 47.
  const Fixed prestep =
      4 * FRACUNIT + 3 * (static_cast<int64_t>(actor->info->radius) + mobjinfo[MT_SKULL].radius) / 2;
  const Fixed x = actor->x + FixedMul(prestep, finecosine[an]);
  const Fixed y = actor->y + FixedMul(prestep, finesine[an]);
  const Fixed z = actor->z + 8 * FRACUNIT;
  MapObject* const soul = P_SpawnMobj(x, y, z, MT_SKULL);
  // Moving the soul onto its own position is a fit test, as spawning did not check for room.
  if (!P_TryMove(soul, soul->x, soul->y, false)) {
    // Spawned into a wall or a thing: it dies at once.
    enemycalls.damageMobj(soul, actor, actor, 10000);
    return;
  }
  P_SetTarget(&soul->target, present(actor->target) ? actor->target : nullptr);
  A_SkullAttack(soul);
}

void A_PainAttack(MapObject* actor) {
  if (!present(actor->target)) return;
  A_FaceTarget(actor);
  A_PainShootSkull(actor, actor->angle);
}

void A_PainDie(MapObject* actor) {
  // Comes before the souls so that, with solid corpses off, the dying body no longer blocks them.
  // They leave to the left, the back and the right.
  A_Fall(actor);
  A_PainShootSkull(actor, actor->angle + ANG90);
  A_PainShootSkull(actor, actor->angle + ANG180);
  A_PainShootSkull(actor, actor->angle + ANG270);
}

// ---- Pain, death and sounds -------------------------------------------------------

void A_Scream(MapObject* actor) {
  int sound = actor->info->deathsound;
  if (sound >= 59 && sound <= 61)
    sound = 59 + P_Random() % 3;
  else if (sound >= 62 && sound <= 63)
    sound = 62 + (P_Random() & 1);
  if (!sound) return;
  if (actor->type == MT_SPIDER || actor->type == MT_CYBORG)
    S_StartSound(nullptr, sound);
  else
    S_StartSound(actor, sound);
}

void A_XScream(MapObject* actor) { S_StartSound(actor, 31); }

void A_Pain(MapObject* actor) {
  if (actor->info->painsound) S_StartSound(actor, actor->info->painsound);
}

void A_PlayerScream(MapObject* actor) {
  const int sound = gamemode == commercial && actor->health < -50 ? 58 : 57;
  S_StartSound(actor, sound);
}

void A_Fall(MapObject* actor) {
  if (!cv_solidcorpse.value) actor->flags &= ~MF_SOLID;
  // Newer demos leave a low body: a quarter of the height and fifteen sixteenths of the radius, so
  // 32 becomes 30. PIT_VileCheck multiplies the height by four and depends on this factor.
  if (demoversion > 130) {
    actor->height >>= 2;
    actor->radius -= actor->radius >> 4;
    actor->flags |= MF_CORPSE | MF_DROPOFF;
    actor->health = actor->info->spawnhealth / 2;
  }
}

void A_Explode(MapObject* actor) {
  // The damage is credited to the target field, which for a missile is its shooter. A shooter
  // already removed is passed as null.
  enemycalls.radiusAttack(actor, present(actor->target) ? actor->target : nullptr, 128);
  P_HitFloor(actor);
}

void A_MirkDie(MapObject* actor) {
  A_Fall(actor);
  A_BossDeath(actor);
}

void A_Hoof(MapObject* actor) {
  S_StartSound(actor, 84);
  A_Chase(actor);
}

void A_Metal(MapObject* actor) {
  S_StartSound(actor, 85);
  A_Chase(actor);
}

void A_BabyMetal(MapObject* actor) {
  S_StartSound(actor, 79);
  A_Chase(actor);
}

void A_OpenShotgun2(Player* player, WeaponSprite*) { S_StartSound(player->mo, 5); }
void A_LoadShotgun2(Player* player, WeaponSprite*) { S_StartSound(player->mo, 7); }
void A_CloseShotgun2(Player* player, WeaponSprite* psp) {
  S_StartSound(player->mo, 6);
  A_ReFire(player, psp);
}

// ---- Boss death ---------------------------------------------------------------------

namespace {

// The state a death sequence comes to rest in (tics -1), or -1 when the
// chain loops or leaves the table first.
int32_t finalStateOf(int32_t state) {
  // Static because it covers every state. Only the entries listed in marked are cleared
  // afterwards, so each call starts with a clean table at the cost of the chain's length.
  static bool seen[NUMSTATES];
  std::vector<int32_t> marked;
  int32_t result = -1;
  while (state >= 0 && state < NUMSTATES && !seen[state]) {
    if (states[state].tics == -1) {
      result = state;
      break;
    }
    seen[state] = true;
    marked.push_back(state);
    state = states[state].nextstate;
  }
  for (const int32_t s : marked) seen[s] = false;
  return result;
}

bool bossEligible(const MapObject* mo) {
  const int32_t type = mo->type;
  if (gamemode == commercial) return type == MT_FATSO || type == MT_BABY || type == MT_MIRK;
  // Outside commercial mode only map 8 counts, plus map 6 of episode 4. An episode above 4 accepts
  // any type on map 8.
  if (gamemap != 8 && !(gameepisode == 4 && gamemap == 6)) return false;
  switch (gameepisode) {
    case 1:
      return gamemap == 8 && type == MT_BRUISER;
    case 2:
      return gamemap == 8 && type == MT_CYBORG;
    case 3:
      return gamemap == 8 && type == MT_SPIDER;
    case 4:
      return (gamemap == 6 && type == MT_CYBORG) || (gamemap == 8 && type == MT_SPIDER);
    default:
      return gamemap == 8;
  }
}

// The line the boss-death movers are started with: it carries only the tag
// and outlives every mover that keeps a pointer to it.
Line bossLine;
Line* bossLineTagged(int16_t tag) {
  bossLine = Line{};
  bossLine.sidenum[0] = bossLine.sidenum[1] = -1;
  bossLine.firsttag = bossLine.nexttag = -1;
  bossLine.tag = tag;
  return &bossLine;
}

}  // namespace

// Triggers the level's special event when the last boss of a type has died. It needs an eligible
// type and map, a living player, and every other object of the type lying in its final death
// state.
void A_BossDeath(MapObject* mo) {
  if (!bossEligible(mo)) return;

  bool alive = false;
  for (int i = 0; i < MAXPLAYERS; ++i)
    if (playeringame[i] && players[i].health > 0) alive = true;
  if (!alive) return;

  const int32_t final = finalStateOf(mo->info->deathstate);
  for (Thinker* th = thinkercap.next; th != &thinkercap; th = th->next) {
    // The list mixes different kinds of thinkers, so the function is checked before the cast to
    // MapObject.
    if (th->function != mobjThinkFunction()) continue;
    const MapObject* const other = reinterpret_cast<MapObject*>(th);
    if (other == mo || other->type != mo->type) continue;
    // A boss still falling blocks the event, so it is left to the one that finishes later. Where
    // the death chain has no resting state, any other object of the type blocks it.
    if (final < 0 || other->state != &states[final]) return;
  }

  if (gamemode == commercial) {
    if (mo->type == MT_FATSO && gamemap == 7)
      enemycalls.doFloor(bossLineTagged(666), 1);
    else if (mo->type == MT_BABY && gamemap == 7)
      enemycalls.doFloor(bossLineTagged(667), 8);
    else if (mo->type == MT_MIRK)
      enemycalls.doDoor(bossLineTagged(666), 3, 2 * FRACUNIT);
    return;
  }
  if (gameepisode == 1) {
    enemycalls.doFloor(bossLineTagged(666), 1);
  } else if (gameepisode == 4 && gamemap == 6) {
    // Door kind 6 is blazeOpen, and 8 units per tic is four times VDOORSPEED. The MT_MIRK case
    // above uses kind 3, doorOpen, at the ordinary speed.
    enemycalls.doDoor(bossLineTagged(666), 6, 8 * FRACUNIT);
  } else if (gameepisode == 4 && gamemap == 8) {
    enemycalls.doFloor(bossLineTagged(666), 1);
  } else if (cv_allowexitlevel.value) {
    enemycalls.exitLevel();
  }
}

// ---- The boss brain ------------------------------------------------------------------

namespace {
bool brainEasy = false;

void brainExplosion(Fixed x, Fixed y) {
  // Heights run from 128 to 638 units. The upward speed drawn below is at most 255 * 512, just
  // under 2 units per tic.
  const Fixed z = (128 + P_Random() * 2) * FRACUNIT;
  MapObject* const th = P_SpawnMobj(x, y, z, MT_ROCKET);
  th->momz = P_Random() * 512;
  // False means the object is gone, so its tics must not be touched.
  if (!P_SetMobjState(th, S_BRAINEXPLODE1)) return;
  th->tics -= P_Random() & 7;
  if (th->tics < 1) th->tics = 1;
}
}  // namespace

void P_InitBrainTarget() {
  // Level set-up: the zone has already freed what the old slots held.
  for (MapObject*& slot : braintargets) slot = nullptr;
  numbraintargets = 0;
  braintargeton = 0;
  for (Thinker* th = thinkercap.next; th != &thinkercap; th = th->next) {
    if (th->function != mobjThinkFunction()) continue;
    MapObject* const mo = reinterpret_cast<MapObject*>(th);
    if (mo->type != MT_BOSSTARGET) continue;
    // Spots beyond the table's size are ignored. The spots must already be in the thinker list
    // when this runs.
    if (numbraintargets == MAXBRAINTARGETS) break;
    P_SetTarget(&braintargets[numbraintargets++], mo);
  }
}

void A_BrainAwake(MapObject*) { S_StartSound(nullptr, 96); }
void A_BrainPain(MapObject*) { S_StartSound(nullptr, 97); }

void A_BrainScream(MapObject* mo) {
  // Steps of 8 units from 196 left to 320 right give 65 explosions. The 64-bit counter keeps a
  // brain near the map's edge from wrapping the sum.
  for (int64_t x = static_cast<int64_t>(mo->x) - 196 * FRACUNIT; x < static_cast<int64_t>(mo->x) + 320 * FRACUNIT;
       x += 8 * FRACUNIT)
    brainExplosion(static_cast<Fixed>(x), mo->y - 320 * FRACUNIT);
  S_StartSound(nullptr, 98);
}

void A_BrainExplode(MapObject* mo) {
  const Fixed x = mo->x + P_SignedRandom() * 2048;
  brainExplosion(x, mo->y);
}

void A_BrainDie(MapObject*) {
  if (cv_allowexitlevel.value) enemycalls.exitLevel();
}

void A_BrainSpit(MapObject* mo) {
  // Flips on every call, so at skill 1 and below only every second call spits a cube.
  brainEasy = !brainEasy;
  if (gameskill <= 1 && !brainEasy) return;
  if (numbraintargets <= 0) return;

  MapObject* const targ = braintargets[braintargeton];
  // Moves on before the spot is checked, so a removed one costs a single turn instead of blocking
  // the rotation.
  braintargeton = (braintargeton + 1) % numbraintargets;
  if (!present(targ)) return;

  if (MapObject* const cube = enemycalls.spawnMissile(mo, targ, MT_SPAWNSHOT)) {
    // The cube's target is its destination, not its shooter, and A_SpawnFly relies on that.
    P_SetTarget(&cube->target, targ);
    // Tics of flight from the distance and the cube's speed, in steps of
    // its frame; at least one so the cube always arrives.
    const Fixed speed = cube->info->speed > 0 ? cube->info->speed : FRACUNIT;
    // At 1000 units and a speed of 10 the flight is 100 tics; with frames of 3 tics that is 33
    // calls of A_SpawnFly.
    const int32_t flight = P_AproxDistance(targ->x - mo->x, targ->y - mo->y) / speed;
    const int32_t frame = cube->state && cube->state->tics > 0 ? cube->state->tics : 1;
    cube->reactiontime = flight / frame;
    if (cube->reactiontime < 1) cube->reactiontime = 1;
  }
  S_StartSound(nullptr, 94);
}

void A_SpawnSound(MapObject* mo) {
  S_StartSound(mo, 95);
  A_SpawnFly(mo);
}

void A_SpawnFly(MapObject* mo) {
  // Counts calls, not tics, and until it runs out the cube just flies on.
  if (--mo->reactiontime > 0) return;

  MapObject* const targ = mo->target;
  if (!present(targ)) {
    // A cube made by anything but the brain has no spot to go to.
    P_RemoveMobj(mo);
    return;
  }
  MapObject* const fog = P_SpawnMobj(targ->x, targ->y, targ->z, MT_SPAWNFIRE);
  S_StartSound(fog, 35);

  // One roll picks the monster, and the limits must rise because each test relies on the ones
  // before it. MT_TROOP has 50 chances in 256, MT_VILE 2 and MT_BRUISER the last 10.
  const int r = P_Random();
  int32_t type;
  if (r < 50)
    type = MT_TROOP;
  else if (r < 90)
    type = MT_SERGEANT;
  else if (r < 120)
    type = MT_SHADOWS;
  else if (r < 130)
    type = MT_PAIN;
  else if (r < 160)
    type = MT_HEAD;
  else if (r < 162)
    type = MT_VILE;
  else if (r < 172)
    type = MT_UNDEAD;
  else if (r < 192)
    type = MT_BABY;
  else if (r < 222)
    type = MT_FATSO;
  else if (r < 246)
    type = MT_KNIGHT;
  else
    type = MT_BRUISER;

  MapObject* const newmobj = P_SpawnMobj(targ->x, targ->y, targ->z, type);
  bool alive = true;
  // Changing state can remove the newcomer, so both the result and the removal mark are checked
  // before it is used again.
  if (P_LookForPlayers(newmobj, 1)) alive = P_SetMobjState(newmobj, newmobj->info->seestate);
  // Teleporting the monster onto its own spot kills whatever is standing there, so the two do not
  // stay stuck together.
  if (alive && !P_MobjRemoved(newmobj)) P_TeleportMove(newmobj, newmobj->x, newmobj->y);
  P_RemoveMobj(mo);
}
