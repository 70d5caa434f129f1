/*
 * Moves a map object for one tic. P_XYMovement adds wind, clamps momentum, tries the step in
 * pieces through P_TryMove and then applies friction; P_ZMovement handles height, gravity and
 * contact with floor and ceiling. Both read the water bits in eflags that P_MobjCheckWater sets.
 * What blocked a step is judged from the globals blockingline, ceilingline and tmfloorz, which
 * have to be read before another move overwrites them. Either mover can explode or remove the
 * object, so callers must test P_MobjRemoved before using it further. The demoversion tests choose
 * between older and newer movement rules.
 */
#include "play/p_movement.h"

#include <cstdlib>

#include "game/d_player.h"
#include "game/d_vdf.h"
#include "play/info.h"
#include "play/p_map.h"
#include "play/p_maputl.h"
#include "play/p_mobj.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "render/r_defs.h"
#include "render/r_main.h"
#include "render/r_splats.h"
#include "core/s_sound.h"
#include "core/sounds.h"
#include "core/tables.h"

const Fixed windTab[3] = {0x2800, 0x5000, 0xC800};

namespace {

// Player cheat bits the movement reads beyond those named in d_player.h.
constexpr int32_t CHEAT_NOMOMENTUM = 0x4;
// 3D floors a thing can swim in.
constexpr int32_t FF_SWIMMABLE = 0x10;

// An MT_SPIRIT object may carry a player pointer too, but it gets no climbing, view changes or
// landing sounds.
bool isPlayerBody(const MapObject* mo) { return mo->player && mo->type != MT_SPIRIT; }

bool nearZero(Fixed v) { return v > -STOPSPEED && v < STOPSPEED; }

Sector* sectorOf(const MapObject* mo) { return mo->subsector->sector; }

// A missile that hits a wall under an open sky flies out of the map.
bool flewIntoSky(const MapObject* mo) {
  const Line* const line = ceilingline;
  if (!line || !line->backsector || !line->frontsector) return false;
  if (line->backsector->ceilingpic != skyflatnum || line->frontsector->ceilingpic != skyflatnum) return false;
  if (sectorOf(mo)->ceilingheight != mo->ceilingz) return false;
  // Without tarvsupport the height does not matter; with it the missile must also be above the
  // ceiling behind the line.
  return !tarvsupport || mo->z > line->backsector->ceilingheight;
}

// A scorch mark where the missile's line of motion meets the wall.
void scorchWall(const MapObject* mo, Line* line) {
  const DivLine wall{line->v1->x, line->v1->y, line->dx, line->dy};
  const DivLine motion{mo->x, mo->y, mo->momx, mo->momy};
  // The wall is the first argument, so the fraction is measured along the wall, which is where the
  // splat needs its position.
  const Fixed frac = P_InterceptVector(&wall, &motion);
  R_AddWallSplat(line, P_PointOnLineSide(mo->x, mo->y, line), "A_DMG3", mo->z, frac, 1);
}

// A missile blocked in the plane: gone into the sky or exploded.
void missileBlocked(MapObject* mo) {
  if (flewIntoSky(mo)) {
    P_RemoveMobj(mo);
    return;
  }
  // The scorch comes before the explosion because it needs the momentum, and exploding stops the
  // missile.
  if (blockingline && demoversion > 128) scorchWall(mo, blockingline);
  P_ExplodeMissile(mo);
}

Fixed clampMove(Fixed v) { return v > MAXMOVE ? MAXMOVE : v < -MAXMOVE ? -MAXMOVE : v; }

// Solid 3D floors of the object's sector bound it like P_CheckPosition does.
void clipToSolidFakeFloors(MapObject* mo) {
  for (const FakeFloor* ff = sectorOf(mo)->ffloors; ff; ff = ff->next) {
    if ((ff->flags & (FF_EXISTS | FF_SOLID)) != (FF_EXISTS | FF_SOLID)) continue;
    const Fixed top = *ff->topheight;
    const Fixed bottom = *ff->bottomheight;
    // The floor's middle decides the side. With bottom 48 and top 64 the middle is 56: an object
    // 56 high at z 0 has d1 56 and d2 0, so its ceiling becomes 48; at z 60 they are 4 and 60, so
    // its floor becomes 64. The 64-bit sums cannot overflow.
    const int64_t mid = bottom + (static_cast<int64_t>(top) - bottom) / 2;
    const int64_t d1 = std::llabs(mo->z - mid);
    const int64_t d2 = std::llabs(static_cast<int64_t>(mo->z) + mo->height - mid);
    if (top > mo->floorz && d1 < d2) mo->floorz = top;
    if (bottom < mo->ceilingz && d1 >= d2) mo->ceilingz = bottom;
  }
}

// Sets the two water bits; true when the object has just entered water.
bool setWaterBits(MapObject* mo, uint32_t before, bool touch, bool under) {
  // The old bits are wiped here, so the caller must pass in `before`, saved earlier, for entry to
  // be recognised.
  mo->eflags &= ~(MFE_TOUCHWATER | MFE_UNDERWATER);
  if (touch) mo->eflags |= MFE_TOUCHWATER;
  if (under) mo->eflags |= MFE_UNDERWATER;
  return !before && (touch || under) && mo->type != MT_BLOOD;
}

// The water surface of the object's sector by its height transfer or its
// water floor; false when the sector has neither.
bool sectorWaterHeight(const Sector* sec, Fixed* w) {
  if (sec->heightsec >= 0 && sec->heightsec < numsectors && sec->altheightsec == 1) {
    *w = sectors[sec->heightsec].floorheight;
    return true;
  }
  // The surface lies slightly above the floor, so an object resting on the floor still counts as
  // touching water.
  if (sec->floortype == FLOOR_WATER && sec->heightsec == -1) {
    *w = sec->floorheight + 0x4000;
    return true;
  }
  return false;
}

}  // namespace

// The push is added to the present momentum and is not limited here; P_XYMovement clamps the sum
// later.
void P_ThrustMobj(MapObject* mo, Angle angle, Fixed move) {
  const unsigned fine = angle >> ANGLETOFINESHIFT;
  mo->momx += FixedMul(move, finecosine[fine]);
  mo->momy += FixedMul(move, finesine[fine]);
}

void P_XYMovement(MapObject* mo) {
  if (!mo->momx && !mo->momy) {
    if (mo->flags & MF_SKULLFLY) {
      // A charge that was stopped dead.
      mo->flags &= ~MF_SKULLFLY;
      mo->momx = mo->momy = mo->momz = 0;
      P_SetMobjState(mo, mo->info->spawnstate);
    }
    return;
  }

  const int special = sectorOf(mo)->special;
  // Specials 40 to 51 are four directions of three strengths each. Special 47 gives 7 / 3 = 2, so
  // ANG270, and 7 % 3 = 1, so 0x5000. Objects at rest have already returned above, so wind only
  // pushes what is moving.
  if ((mo->flags2 & MF2_WINDTHRUST) && special >= 40 && special <= 51) {
    static const Angle windAngle[4] = {0, ANG90, ANG270, ANG180};
    P_ThrustMobj(mo, windAngle[(special - 40) / 3], windTab[(special - 40) % 3]);
  }

  Player* const player = mo->player;
  const Fixed oldx = mo->x;
  const Fixed oldy = mo->y;
  // Clamping follows the wind so that its push is limited too.
  mo->momx = clampMove(mo->momx);
  mo->momy = clampMove(mo->momy);

  Fixed xmove = mo->momx;
  Fixed ymove = mo->momy;
  do {
    Fixed ptryx, ptryy;
    // Split on the size of the step whatever its direction, so fast things
    // moving west or south cannot pass through thin walls either.
    if (std::abs(xmove) > MAXMOVE / 2 || std::abs(ymove) > MAXMOVE / 2) {
      // A clamped momentum of 30 units is tried as 15 and then 15, since 15 is no longer over the
      // limit. The remainder is kept in xmove and ymove, so it is still tried after a blocked
      // first half has zeroed the momentum.
      ptryx = mo->x + xmove / 2;
      ptryy = mo->y + ymove / 2;
      xmove >>= 1;
      ymove >>= 1;
    } else {
      ptryx = mo->x + xmove;
      ptryy = mo->y + ymove;
      xmove = ymove = 0;
    }

    if (P_TryMove(mo, ptryx, ptryy, true)) {
      if (player) player->cheats &= ~CF_CLIMBING;
    } else {
      // The failed move left the height of the obstacle in tmfloorz; only a ledge too high to step
      // onto, met while rising, counts as climbing.
      if (isPlayerBody(mo) && static_cast<int64_t>(tmfloorz) - mo->z > MAXSTEPMOVE) {
        if (mo->momz > 0)
          player->cheats |= CF_CLIMBING;
        else
          player->cheats &= ~CF_CLIMBING;
      }
      // Sliding is tested first, so a missile with MF2_SLIDE slides along the wall and does not
      // explode.
      if (mo->flags2 & MF2_SLIDE)
        P_SlideMove(mo);
      else if (mo->flags & MF_MISSILE)
        missileBlocked(mo);
      else
        mo->momx = mo->momy = 0;
    }
    // Gone into the sky, or an explosion or a crossed line removed it:
    // moving it on would link it back into the world it has left.
    if (P_MobjRemoved(mo)) return;
  } while (xmove || ymove);

  if (isPlayerBody(mo)) {
    if (player->cheats & CHEAT_NOMOMENTUM) {
      mo->momx = mo->momy = 0;
      return;
    }
    // Flyers need friction before the airborne test below, which would otherwise let them glide on
    // without slowing.
    if ((player->cheats & CF_FLYAROUND) || (mo->flags2 & MF2_FLY)) {
      P_XYFriction(mo, oldx, oldy, true);
      return;
    }
  }
  // Missiles and charging objects keep their full speed.
  if (mo->flags & (MF_MISSILE | MF_SKULLFLY)) return;
  if (demoversion >= 128 && (mo->eflags & MFE_UNDERWATER)) {
    mo->momx = FixedMul(mo->momx, WATERFRICTION);
    mo->momy = FixedMul(mo->momy, WATERFRICTION);
    return;
  }
  if (mo->z > mo->floorz && !(mo->flags2 & (MF2_ONTHING | MF2_FLY))) return;  // no friction in the air

  if ((mo->flags & MF_CORPSE) && (mo->momx > FRACUNIT / 4 || mo->momx < -FRACUNIT / 4 || mo->momy > FRACUNIT / 4 ||
                                  mo->momy < -FRACUNIT / 4)) {
    // Corpses slide off ledges until they rest on their floor.
    const bool resting = demoversion > 131 ? mo->z == mo->floorz : mo->floorz == sectorOf(mo)->floorheight;
    if (!resting) return;
  }
  P_XYFriction(mo, oldx, oldy, demoversion <= 131);
}

void P_XYFriction(MapObject* mo, Fixed oldx, Fixed oldy, bool oldfriction) {
  Player* const player = mo->player;
  // A player who is still pressing a movement key is not stopped, or a slow start could never
  // build up speed.
  if (nearZero(mo->momx) && nearZero(mo->momy) &&
      (!player || (player->cmd.forwardmove == 0 && player->cmd.sidemove == 0))) {
    if (isPlayerBody(mo) && mo->state) {
      const auto row = mo->state - states;
      // Only the running frames are swapped for the standing state; other states, such as attacks,
      // play on.
      if (row >= S_PLAY_RUN1 && row <= S_PLAY_RUN4) P_SetMobjState(mo, S_PLAY);
    }
    mo->momx = mo->momy = 0;
    return;
  }
  if (oldfriction) {
    mo->momx = FixedMul(mo->momx, FRICTION);
    mo->momy = FixedMul(mo->momy, FRICTION);
    return;
  }
  // Pushing against a wall on ice gives no extra grip or slide.
  const Fixed friction = mo->x == oldx && mo->y == oldy ? FRICTION : mo->friction;
  mo->momx = FixedMul(mo->momx, friction);
  mo->momy = FixedMul(mo->momy, friction);
  // The object's own friction lasts for one use, so a special floor must set it again each tic.
  mo->friction = FRICTION;
}

void P_ZMovement(MapObject* mo) {
  const Fixed z0 = mo->z;
  // This comes first because the contact tests below rely on the narrowed floorz and ceilingz.
  clipToSolidFakeFloors(mo);

  Player* const player = isPlayerBody(mo) ? mo->player : nullptr;
  if (player && mo->floorz > z0) {
    // Stepped up: lower the eye and let it rise back smoothly.
    player->viewheight -= mo->floorz - z0;
    // An eye at 41 units that steps up 16 drops to 25 and then rises by (41 - 25) / 8 = 2 units a
    // tic at first.
    player->deltaviewheight = (cv_viewheight.value * FRACUNIT - player->viewheight) >> 3;
  } else if (player && (mo->flags2 & MF2_ONTHING)) {
    player->viewheight = mo->height + player->bob;
  }

  // Momentum is applied before gravity changes it, so this tic's pull first moves the object in
  // the next one.
  mo->z += mo->momz;

  if ((mo->flags & MF_FLOAT) && mo->target && !(mo->flags & (MF_SKULLFLY | MF_INFLOAT))) {
    // Float toward the target's height.
    const int64_t dist = P_AproxDistance(mo->x - mo->target->x, mo->y - mo->target->y);
    const int64_t delta = static_cast<int64_t>(mo->target->z) + (mo->height >> 1) - mo->z;
    // Height is adjusted only when the target is steep enough: 100 units up and 200 away passes,
    // since 200 < 300, but 400 away does not.
    if (delta < 0 && dist < -(delta * 3))
      mo->z -= FLOATSPEED;
    else if (delta > 0 && dist < delta * 3)
      mo->z += FLOATSPEED;
  }

  if (player && (mo->flags2 & MF2_FLY) && mo->z > mo->floorz && (leveltime & 2))
    mo->z += finesine[((leveltime * 409) >> 2) & FINEMASK];

  const Fixed gravity = cv_gravity.value;
  if (mo->z <= mo->floorz) {
    if (mo->flags & MF_MISSILE) {
      mo->z = mo->floorz;
      if (mo->flags2 & MF2_FLOORBOUNCE) {
        P_FloorBounceMissile(mo);
        return;
      }
      if (!(mo->flags & MF_NOCLIP)) {
        P_ExplodeMissile(mo);
        return;
      }
    }
    if (static_cast<int64_t>(mo->z) - mo->momz > mo->floorz) P_HitFloor(mo);
    mo->z = mo->floorz;
    if (mo->momz < 0) P_HitFloor(mo);
    // The flip precedes the landing test, so a charging object bounces up without losing its
    // vertical speed.
    if (mo->flags & MF_SKULLFLY) mo->momz = -mo->momz;
    if (mo->momz < 0) {
      if (player && mo->momz < -8 * FRACUNIT && !(mo->flags2 & MF2_FLY)) {
        // A hard landing squats the view.
        player->deltaviewheight = mo->momz >> 3;
        S_StartSound(mo, sfx_oof);
      }
      mo->momz = 0;
    }
    if (mo->info->crashstate && (mo->flags & MF_CORPSE)) {
      P_SetMobjState(mo, mo->info->crashstate);
      // Without the corpse flag the crash state is not entered again on the next tic.
      mo->flags &= ~MF_CORPSE;
      return;
    }
  } else if (mo->flags2 & MF2_LOWGRAVITY) {
    // The first tic from rest pulls twice as hard. This branch precedes the MF_NOGRAVITY test, so
    // low gravity wins when both flags are set.
    if (mo->momz == 0)
      mo->momz = -2 * (gravity >> 3);
    else
      mo->momz -= gravity >> 3;
  } else if (!(mo->flags & MF_NOGRAVITY)) {
    mo->eflags &= ~MFE_JUSTHITFLOOR;
    Fixed pull;
    if (mo->eflags & MFE_UNDERWATER)
      pull = (mo->eflags & MFE_SWIMMING) ? 0 : -(gravity >> 2);
    else
      pull = mo->momz == 0 ? -2 * gravity : -gravity;
    mo->momz += pull;
  }

  if (static_cast<int64_t>(mo->z) + mo->height > mo->ceilingz) {
    mo->z = mo->ceilingz - mo->height;
    if (player && demoversion >= 112 && !(player->cheats & CF_FLYAROUND) && !(mo->flags2 & MF2_FLY) &&
        mo->momz > 8 * FRACUNIT)
      S_StartSound(mo, sfx_ouch);
    if (mo->momz > 0) mo->momz = 0;
    if (mo->flags & MF_SKULLFLY) mo->momz = -mo->momz;
    if ((mo->flags & MF_MISSILE) && !(mo->flags & MF_NOCLIP)) {
      const Sector* const sec = sectorOf(mo);
      // The ceilingz comparison makes sure the missile met the real sky and not the underside of a
      // 3D floor.
      if (demoversion > 128 && sec->ceilingpic == skyflatnum && mo->ceilingz == sec->ceilingheight)
        P_RemoveMobj(mo);
      else
        P_ExplodeMissile(mo);
      return;
    }
  }

  if (demoversion >= 128 && (mo->eflags & (MFE_TOUCHWATER | MFE_UNDERWATER)) &&
      !(mo->flags & (MF_MISSILE | MF_SKULLFLY)))
    mo->momz = FixedMul(mo->momz, WATERFRICTION);
}

void P_MobjCheckWater(MapObject* mo) {
  if (demoversion < 128 || mo->type == MT_SPLASH || mo->type == MT_SPIRIT) return;
  const Sector* const sec = sectorOf(mo);
  const uint32_t before = mo->eflags & (MFE_TOUCHWATER | MFE_UNDERWATER);

  Fixed w;
  if (sectorWaterHeight(sec, &w)) {
    // With the surface at 30, an object 56 high at z 0 is both touching and under, as its middle
    // is at 28. With the surface at 60 it is under but no longer touching.
    const bool touch = mo->z <= w && w < static_cast<int64_t>(mo->z) + mo->height;
    const bool under = w >= static_cast<int64_t>(mo->z) + mo->height / 2;
    // setWaterBits must stay the left operand: the bits have to be updated in every version, even
    // where no splash follows.
    if (setWaterBits(mo, before, touch, under) && demoversion <= 131) P_SpawnSplash(mo, w);
    return;
  }

  mo->eflags &= ~(MFE_TOUCHWATER | MFE_UNDERWATER);
  // The type's height is used, so a changed mo->height does not alter the contact with 3D water.
  const int64_t typeheight = mo->info->height;
  for (const FakeFloor* ff = sec->ffloors; ff; ff = ff->next) {
    if (!(ff->flags & FF_SWIMMABLE) || (ff->flags & FF_SOLID)) continue;
    const Fixed top = *ff->topheight;
    const Fixed bottom = *ff->bottomheight;
    if (top <= mo->z || bottom > mo->z + typeheight / 2) continue;
    const bool touch = top < mo->z + typeheight;
    const bool under = top > mo->z + typeheight / 2;
    if (setWaterBits(mo, before, touch, under)) P_SpawnSplash(mo, top);
  }
}

int32_t P_HitFloor(MapObject* mo) {
  // The first test leaves out objects standing on a 3D floor or a neighbouring ledge above the
  // water.
  if (mo->floorz == sectorOf(mo)->floorheight && P_GetThingFloorType(mo) == FLOOR_WATER)
    P_SpawnSplash(mo, mo->floorz);
  return 0;
}

void P_FloorBounceMissile(MapObject* mo) {
  // The speed is kept in full, and it already points upward when the death state's action runs.
  mo->momz = -mo->momz;
  P_SetMobjState(mo, mo->info->deathstate);
}
