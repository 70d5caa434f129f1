/*
 * Runs players tic by tic: P_PlayerThink applies the tic command to the body, then handles sector
 * effects, weapon changes, use and power timers. P_MovePlayer works out `onground` before any
 * thrust, and the walking, jumping and view height code reads it afterwards. Several steps branch
 * on `demoversion`, so the same command can move a body differently under different rules. A dead
 * player takes the shorter path through P_DeathThink. While the chase camera is on, a living
 * player's tic steers the camera instead of computing the eye height.
 */
#include "play/p_user.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "front/hu_stuff.h"
#include "platform/i_system.h"
#include "play/info.h"
#include "front/m_menu.h"
#include "game/d_prof.h"
#include "play/p_map.h"
#include "play/p_mobj.h"
#include "play/p_movement.h"
#include "play/p_pspr.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "render/r_defs.h"
#include "render/r_main.h"
#include "render/r_point.h"
#include "core/s_sound.h"
#include "core/sounds.h"
#include "core/tables.h"

Camera camera;
bool onground = false;

// Bit w stands for weapon w: 0x81 holds weapons 0 and 7, 0x104 holds 2 and 8.
const uint32_t weapongroup[8] = {0x81, 0x2, 0x104, 0x8, 0x10, 0x20, 0x40, 0x80};

namespace {

constexpr Fixed MAXBOB = 16 * FRACUNIT;
// Five degrees as a 32-bit angle: 2^32 * 5 / 360, rounded down.
constexpr Angle ANG5 = 0x38E38E3;
constexpr int WP_CHAINSAW = 7;
constexpr int WP_SUPERSHOTGUN = 8;

int slotOf(const Player* player) { return static_cast<int>(player - players); }

Fixed eyeHeight() { return cv_viewheight.value * FRACUNIT; }

int64_t absv(int64_t v) { return v < 0 ? -v : v; }

// The swim stroke sound, at most once a second.
void swimSound(Player* player) {
  // The sum is made in 64 bits so that adding 35 cannot overflow. The comparison is strict: after
  // a stroke at tic 100 the next can sound at tic 136.
  if (static_cast<Tic>(static_cast<int64_t>(player->swimsoundtic) + 35) < gametic) {
    S_StartSound(player->mo, sfx_floush);
    player->swimsoundtic = static_cast<int32_t>(gametic);
  }
}

// Splashing and wading in the liquid sectors.
void liquidSounds(Player* player) {
  MapObject* const mo = player->mo;
  const int32_t special = player->specialsector;
  if (demoversion <= 124 || (special != 887 && special != 888)) return;
  // Vertical movement counts only upward; sinking alone makes no sound.
  const bool moving = absv(mo->momx) > 2 * FRACUNIT || absv(mo->momy) > 2 * FRACUNIT || mo->momz > 2 * FRACUNIT;
  if (!moving || (gametic & 31) != 0) return;
  const Sector* const sec = mo->subsector->sector;
  // Height of the liquid surface. Special 887 lies a quarter unit above the floor; for 888 the tag
  // gives the height in units, negated, so tag 40 means -40.
  const int64_t w = special == 887 ? static_cast<int64_t>(sec->floorheight) + 0x4000 : -(int64_t{sec->tag} * FRACUNIT);
  if (!(mo->eflags & MFE_TOUCHWATER)) return;
  // A body off the floor, or in liquid at least a quarter of its height deep, gets the heavier
  // sound. With 887 the depth is a quarter unit, so a standing body taller than about one unit
  // splashes.
  if (mo->z > mo->floorz || w - sec->floorheight >= mo->height / 4)
    S_StartSound(mo, sfx_floush);
  else
    S_StartSound(mo, sfx_splash);
}

// The range check comes before the array read because changeWeapon passes slot numbers straight
// from the command.
bool owns(const Player* player, int weapon) {
  return weapon >= 0 && weapon < NUMWEAPONS && player->weaponowned[weapon];
}

// The first owned weapon of a slot group: the next one after the ready
// weapon when it is in the group, else the lowest numbered; -1 none.
int nextInGroup(const Player* player, uint32_t mask) {
  const int ready = player->readyweapon;
  if (ready >= 0 && ready < NUMWEAPONS && (mask & (1u << ready))) {
    // Starts one past the ready weapon and wraps, stopping before it comes round to it again. With
    // mask 0x104 weapon 2 leads to 8 and 8 back to 2; if the other one is not owned the result is
    // -1.
    for (int i = 1; i < NUMWEAPONS; ++i) {
      const int w = (ready + i) % NUMWEAPONS;
      if ((mask & (1u << w)) && owns(player, w)) return w;
    }
    return -1;
  }
  // Weapon 0 is left out here: mask 0x81 with weapon 3 ready can yield only 7.
  for (int w = 1; w < NUMWEAPONS; ++w)
    if ((mask & (1u << w)) && owns(player, w)) return w;
  return -1;
}

// Only records a wish in `pendingweapon`; `readyweapon` is not changed here. A weapon that is not
// owned or is already in hand leaves the wish as it was.
void changeWeapon(Player* player) {
  const uint16_t buttons = player->cmd.buttons;
  const int slot = (buttons & BT_WEAPONMASK) >> BT_WEAPONSHIFT;
  int newweapon = slot;
  if (demoversion >= 128) {
    // A slot request that finds no weapon falls back on the plain weapon number in the same
    // command.
    const uint32_t mask = weapongroup[(buttons & BT_SLOTMASK) >> BT_SLOTSHIFT];
    if ((buttons & BT_SLOTREQUEST) && mask) {
      const int found = nextInGroup(player, mask);
      if (found >= 0) newweapon = found;
    }
  } else if (slot == 0 && owns(player, WP_CHAINSAW) &&
             !(player->readyweapon == WP_CHAINSAW && player->powers[pw_strength])) {
    // Slot 0 prefers weapon 7. When that is already in hand and pw_strength runs, this branch is
    // skipped and the request goes to weapon 0.
    newweapon = WP_CHAINSAW;
  } else if (slot == 2 && gamemode == 2 && owns(player, WP_SUPERSHOTGUN) && player->readyweapon != WP_SUPERSHOTGUN) {
    // Repeated requests for slot 2 alternate: weapon 8 first, then, with 8 in hand, weapon 2.
    newweapon = WP_SUPERSHOTGUN;
  }
  // Slot numbers above the weapon table name nothing.
  if (owns(player, newweapon) && newweapon != player->readyweapon) player->pendingweapon = newweapon;
}

void countDownPowers(Player* player) {
  int32_t* const powers = player->powers;
  // Counts up, unlike the other powers: it holds the time since the pickup and does not run out
  // here.
  if (powers[pw_strength]) ++powers[pw_strength];
  if (powers[pw_invulnerability]) --powers[pw_invulnerability];
  // The shadow flag is dropped on the one tic in which the count reaches 0.
  if (powers[pw_invisibility] && !--powers[pw_invisibility]) player->mo->flags &= ~MF_SHADOW;
  if (powers[pw_infrared]) --powers[pw_infrared];
  if (powers[pw_ironfeet]) --powers[pw_ironfeet];
  if (player->damagecount) --player->damagecount;
  if (player->bonuscount) --player->bonuscount;
}

// A running power shows its colour map, blinking in its last tics.
int32_t powerColormap(const Player* player) {
  // Above 128 tics the map is steady. Below that, bit 3 switches it every eight tics: 127 to 120
  // show it, 119 to 112 do not, and the last seven tics are without it.
  auto shows = [](int32_t left) { return left > 4 * 32 || (left & 8); };
  // Invulnerability hides the infrared map even in the dark phases of its blinking.
  if (player->powers[pw_invulnerability]) return shows(player->powers[pw_invulnerability]) ? 32 : 0;
  if (player->powers[pw_infrared]) return shows(player->powers[pw_infrared]) ? 1 : 0;
  return 0;
}

// Walking, strafing and swimming of the current rules.
void moveCurrent(Player* player) {
  MapObject* const mo = player->mo;
  const TicCommand& cmd = player->cmd;
  // Puts the pitch in the upper half of a 32-bit angle, the scale the `finesine` lookups below and
  // in P_MoveChaseCamera expect.
  player->aiming = static_cast<int32_t>(cmd.aiming) * 65536;

  int32_t factor = player->morphtics ? 2500 : 2048;
  // Variable friction replaces the morph factor as well as the normal one.
  if (tarvsupport && variable_friction) factor = P_GetMoveFactor(mo);
  int64_t forward = int64_t{cmd.forwardmove} * factor;
  int64_t side = int64_t{cmd.sidemove} * factor;
  if (mo->eflags & MFE_UNDERWATER) {
    if (onground) {
      // Under water three quarters of the push remain on the bottom and half when afloat; in the
      // air it is an eighth. The reduced `forward` also feeds the vertical swim push below.
      forward = forward * 3 / 4;
      side = side * 3 / 4;
    } else {
      forward /= 2;
      side /= 2;
    }
    swimSound(player);
  } else if (!onground) {
    forward >>= 3;
    side >>= 3;
  }
  if (forward) P_Thrust(player, mo->angle, static_cast<Fixed>(forward));
  if (side) P_Thrust(player, mo->angle - ANG90, static_cast<Fixed>(side));
  if (!cmd.forwardmove && !cmd.sidemove) player->thrust >>= 1;

  // Cleared on each tic and set again only when swimming really pushes the body up or down.
  mo->eflags &= ~MFE_SWIMMING;
  if (mo->eflags & MFE_UNDERWATER) {
    // Looking up while moving forward swims up, and moving backward reverses it. The shift by 5
    // and the factor 50 make the vertical push at most about 50/32 of `forward`.
    const Fixed pitch = finesine[static_cast<Angle>(player->aiming) >> ANGLETOFINESHIFT] >> 5;
    const Fixed dz = FixedMul(static_cast<Fixed>(forward * 50), pitch);
    if (dz) {
      mo->eflags |= MFE_SWIMMING;
      mo->momz += dz;
    }
  }
}

// Walking of the oldest rules: no air control, climbing thrust.
void moveOld(Player* player) {
  MapObject* const mo = player->mo;
  const TicCommand& cmd = player->cmd;
  const bool climbing = player->cheats & CF_CLIMBING;
  if (cmd.forwardmove && (onground || climbing)) {
    // While climbing, the size and sign of `forwardmove` do not matter: a rising body gets a fixed
    // push, equal to a `forwardmove` of 5, and one that is not rising gets none.
    if (!climbing)
      P_Thrust(player, mo->angle, cmd.forwardmove * 2048);
    else if (mo->momz > 0)
      P_Thrust(player, mo->angle, 0x2800);
  }
  if (cmd.sidemove && onground) P_Thrust(player, mo->angle - ANG90, cmd.sidemove * 2048);
  // Keeps the low byte as a signed number, so 0xFF becomes -1. This is not the 32-bit angle scale
  // of moveCurrent.
  player->aiming = static_cast<int8_t>(cmd.aiming & 0xFF);
}

void jump(Player* player) {
  MapObject* const mo = player->mo;
  // Releasing the button arms the next jump; without this a held button would jump again on each
  // landing.
  if (!(player->cmd.buttons & BT_JUMP)) {
    player->jumpdown = 0;
    return;
  }
  if (mo->flags2 & MF2_FLY) {
    // P_MovePlayer turns this into upward speed later in the same tic, so jump must run before
    // that step.
    player->flyheight = 10;
  } else if (mo->eflags & MFE_UNDERWATER) {
    // Not guarded by `jumpdown`: holding the button keeps the body rising.
    mo->momz = 3 * FRACUNIT;
    swimSound(player);
  } else if (onground && !player->jumpdown) {
    mo->momz = 6 * FRACUNIT;
    // Flying players rise on every tic the button is held.
    if (!(player->cheats & CF_FLYAROUND)) {
      S_StartSound(mo, sfx_jump);
      player->jumpdown = 1;
    }
  }
}

// The camera object of this level, or null when there is none, it was
// removed, or the held pointer is left from an earlier level (whose memory
// may hold another thinker of this level by now).
MapObject* liveCamera() {
  if (!camera.mo) return nullptr;
  for (Thinker* t = thinkercap.next; t != &thinkercap; t = t->next) {
    // Compares addresses only. The camera's fields are not read until its record is found in the
    // ring, since the memory behind an old pointer may be freed.
    if (t != &camera.mo->thinker) continue;
    if (t->function != mobjThinkFunction()) return nullptr;
    return camera.mo->type == MT_CHASECAM ? camera.mo : nullptr;
  }
  return nullptr;
}

}  // namespace

void P_Thrust(Player* player, Angle angle, Fixed move) {
  MapObject* const mo = player->mo;
  Fixed push = move;
  // Slime sectors slow walkers down.
  if (mo->floorz >= mo->z && mo->subsector->sector->special == 15) push >>= 2;
  const unsigned fine = angle >> ANGLETOFINESHIFT;
  mo->momx += FixedMul(push, finecosine[fine]);
  mo->momy += FixedMul(push, finesine[fine]);
  // Adds the full `move`, not the push reduced by slime.
  player->thrust += move;
}

void P_MovePlayer(Player* player) {
  MapObject* const mo = player->mo;
  const TicCommand& cmd = player->cmd;
  // The cast to unsigned keeps just the 16 turn bits: 0x4000 becomes 0x40000000, a quarter circle.
  const Angle turn = static_cast<Angle>(static_cast<uint16_t>(cmd.angleturn)) << 16;
  // Newer rules send the absolute view angle, older ones the change since the last tic, which
  // wraps round the full circle.
  if (demoversion > 124)
    mo->angle = turn;
  else
    mo->angle += turn;

  // Must come before the movement calls, which read it. Flying counts as standing, so a flyer gets
  // full thrust.
  onground = mo->z <= mo->floorz || (player->cheats & CF_FLYAROUND) || (mo->flags2 & (MF2_ONTHING | MF2_FLY));

  if (demoversion >= 128)
    moveCurrent(player);
  else
    moveOld(player);

  jump(player);

  // Starts the run only from the standing state, so other animations are not cut short.
  if ((cmd.forwardmove || cmd.sidemove) && mo->state == &states[S_PLAY]) P_SetMobjState(mo, S_PLAY_RUN1);

  if (mo->flags2 & MF2_FLY) {
    // Replaces the vertical speed outright. After the button is let go the climb fades by halves:
    // 5, 2, 1, then 0 units per tic.
    mo->momz = player->flyheight * FRACUNIT;
    if (player->flyheight) player->flyheight /= 2;
  }
}

void P_CalcHeight(Player* player) {
  MapObject* const mo = player->mo;
  // In 64 bits: a body blown away by a huge blow moves faster than a square
  // in 32 bits holds, and the bob must still end at its limit.
  const int64_t speed = ((int64_t{mo->momx} * mo->momx) >> FRACBITS) + ((int64_t{mo->momy} * mo->momy) >> FRACBITS);
  // A quarter of the squared speed, capped: 4 units per tic give a bob of 4, and 8 units reach the
  // limit of 16.
  player->bob = static_cast<Fixed>(std::min<int64_t>(speed >> 2, MAXBOB));

  // One swing of the bob takes about twenty tics.
  const Fixed sine = finesine[(FINEANGLES / 20 * leveltime) & FINEMASK];
  Fixed offset;
  if ((mo->flags2 & MF2_FLY) && !onground) {
    player->bob = FRACUNIT / 2;
    offset = FixedMul(FRACUNIT / 4, sine);
  } else {
    offset = FixedMul(player->bob / 2, sine);
  }

  if (player->playerstate == PST_DEAD) {
    player->viewz = mo->z + player->viewheight;
  } else {
    // The eye eases toward its height over the body, bobbing as it walks.
    player->targetviewz = mo->z + eyeHeight();
    // Half the gap to the target is closed per tic. With no bob, an eye at 31 and a target of 41
    // give 36, then 38.5. The bob shifts only the starting point of this step.
    const int64_t cur = static_cast<int64_t>(player->viewz) + offset;
    const int64_t half = absv(player->targetviewz - cur) / 2;
    if (player->targetviewz > cur)
      player->viewz += static_cast<Fixed>(half);
    else if (player->targetviewz < cur)
      player->viewz -= static_cast<Fixed>(half);

    // Keeps the eye between half and five quarters of the body's height: 28 to 70 units above the
    // feet for a height of 56.
    const Fixed low = mo->z + mo->height - (mo->height >> 1);
    const Fixed high = mo->z + mo->height + (mo->height >> 2);
    if (player->viewz < low) player->viewz = low;
    if (player->viewz > high) player->viewz = high;
  }

  // The floor limit is applied last, so it wins where the gap is under 8 units.
  if (player->viewz > mo->ceilingz - 4 * FRACUNIT) player->viewz = mo->ceilingz - 4 * FRACUNIT;
  if (player->viewz < mo->floorz + 4 * FRACUNIT) player->viewz = mo->floorz + 4 * FRACUNIT;
}

void P_DeathThink(Player* player) {
  MapObject* const mo = player->mo;
  P_MovePsprites(player);

  // Sinks one unit per tic, so from 41 units the eye needs 35 tics to reach 6.
  if (player->viewheight > 6 * FRACUNIT) player->viewheight -= FRACUNIT;
  if (player->viewheight < 6 * FRACUNIT) player->viewheight = 6 * FRACUNIT;
  player->deltaviewheight = 0;
  // Worked out again here because P_MovePlayer does not run for the dead.
  onground = mo->z <= mo->floorz;
  P_CalcHeight(player);

  MapObject* const attacker = player->attacker;
  if (attacker && attacker != mo && !P_MobjRemoved(attacker)) {
    const Angle angle = R_PointToAngle2(mo->x, mo->y, attacker->x, attacker->y);
    const Angle delta = angle - mo->angle;
    // Unsigned angles wrap, so a small turn the other way shows up as a delta near the full
    // circle. Within five degrees the view snaps to the killer, and only then does the damage tint
    // fade.
    if (delta < ANG5 || delta > static_cast<Angle>(-ANG5)) {
      mo->angle = angle;
      if (player->damagecount) --player->damagecount;
    } else if (delta < ANG180) {
      mo->angle += ANG5;
    } else {
      mo->angle -= ANG5;
    }
    // Half the height difference in units, whatever the distance: a killer 64 units higher gives a
    // pitch of 32.
    int32_t pitch = static_cast<int32_t>((static_cast<int64_t>(attacker->z) - mo->z) >> 17);
    G_ClipAimingPitch(&pitch);
    player->aiming = static_cast<int16_t>(pitch);
  } else if (player->damagecount) {
    --player->damagecount;
  }

  if (player->cmd.buttons & BT_USE) {
    player->playerstate = PST_REBORN;
    mo->special2 = 666;
  }
}

void P_PlayerThink(Player* player) {
  const int slot = slotOf(player);
  MapObject* const mo = player->mo;
  if (!mo) I_Error("p_playerthink : players[%d].mo == NULL", slot);

  if (!player->profile && !demoplayback && !menuactive) {
    for (int screen = 0; screen <= cv_splitscreen.value && screen < 4; ++screen) {
      const int local = consoleplayer[screen];
      if (local == slot && playeringame[local]) M_ProfilePrompt(slot);
    }
  }

  if (player->cheats & CF_NOCLIP)
    mo->flags |= MF_NOCLIP;
  else
    mo->flags &= ~MF_NOCLIP;
  // Overrides the command before P_MovePlayer reads it, and for one tic only, as the flag is
  // cleared at once.
  if (mo->flags & MF_JUSTATTACKED) {
    // The chainsaw's lunge.
    player->cmd.forwardmove = 100;
    player->cmd.sidemove = 0;
    mo->flags &= ~MF_JUSTATTACKED;
  }

  // P_DeathThink sets this state when use is pressed; the player must have left it before the next
  // think, or the game stops here.
  if (player->playerstate == PST_REBORN) I_Error("player %d is in PST_REBORN\n", slot);

  // Returns early, so a dead player's powers do not run down and weapon changes are ignored.
  if (player->playerstate == PST_DEAD) {
    if (slot == displayplayer[0] || slot == displayplayer[1]) playerdeadview = 1;
    P_DeathThink(player);
    if (camera.chase) P_MoveChaseCamera(&players[displayplayer[0]]);
    return;
  }

  if (slot == displayplayer[0]) playerdeadview = 0;
  P_MobjCheckWater(mo);

  if (mo->reactiontime)
    --mo->reactiontime;  // frozen after a teleport
  else
    P_MovePlayer(player);

  if (camera.chase) {
    // With several local screens only the first display player steers the single camera.
    if (slot == displayplayer[0]) P_MoveChaseCamera(player);
  } else {
    P_CalcHeight(player);
  }

  P_PlayerInSpecialSector(player);
  liquidSounds(player);

  if (player->cmd.buttons & BT_CHANGE) changeWeapon(player);

  if (player->cmd.buttons & BT_USE) {
    // One press uses lines once; the button must be released before it works again.
    if (!player->usedown) {
      P_UseLines(player);
      player->usedown = 1;
    }
  } else {
    player->usedown = 0;
  }

  if (player->morphtics && player->morphcounter) player->morphcounter -= 3;

  P_MovePsprites(player);
  countDownPowers(player);
  // Follows the countdown, so a power that has just run out loses its colour map in the same tic.
  player->fixedcolormap = powerColormap(player);
}

void P_ResetCamera(Player* player) {
  camera.chase = 1;
  MapObject* const mo = player->mo;
  if (!mo) return;
  const Fixed z = mo->z + eyeHeight();
  // Drops a stale pointer first, so an old camera is reused only if it is still alive in this
  // level.
  camera.mo = liveCamera();
  if (camera.mo) {
    // Placed without relinking: the camera is in no sector or block list.
    camera.mo->x = mo->x;
    camera.mo->y = mo->y;
    camera.mo->z = z;
  } else {
    camera.mo = P_SpawnMobj(mo->x, mo->y, z, MT_CHASECAM);
  }
  camera.aiming = 0;
  camera.mo->angle = mo->angle;
}

void P_MoveChaseCamera(Player* player) {
  // A removed camera is freed soon: replace it before steering it.
  if (!camera.mo || P_MobjRemoved(camera.mo)) P_ResetCamera(player);
  MapObject* const mo = player->mo;
  MapObject* const cam = camera.mo;
  if (!mo || !cam) return;

  const unsigned fine = mo->angle >> ANGLETOFINESHIFT;
  const Fixed dist = cv_cam_dist.value;
  // The wanted place lies `cv_cam_dist` behind the player, opposite to the view direction.
  const Fixed x = mo->x - FixedMul(finecosine[fine], dist);
  const Fixed y = mo->y - FixedMul(finesine[fine], dist);

  // Keep the camera under the ceilings between it and the player.
  Fixed z = mo->z + eyeHeight() + cv_cam_height.value;
  // The sum is made in 64 bits because two far map coordinates can overflow 32.
  const Fixed midx = static_cast<Fixed>((static_cast<int64_t>(mo->x) + cam->x) / 2);
  const Fixed midy = static_cast<Fixed>((static_cast<int64_t>(mo->y) + cam->y) / 2);
  Subsector* mid = R_IsPointInSubsector(midx, midy);
  if (!mid) mid = mo->subsector;
  for (const Sector* sec : {mid->sector, cam->subsector->sector}) {
    // The second sector is tested against the height already lowered by the first. With a ceiling
    // at 128 and a camera 16 high, any height above 112 drops to 101.
    if (sec->ceilingheight - cam->height < z) z = sec->ceilingheight - cam->height - 11 * FRACUNIT;
  }

  // The camera faces a point 64 units in front of the player, not the player himself.
  const Fixed lookx = mo->x + FixedMul(finecosine[fine], 64 * FRACUNIT);
  const Fixed looky = mo->y + FixedMul(finesine[fine], 64 * FRACUNIT);
  cam->angle = R_PointToAngle2(cam->x, cam->y, lookx, looky);

  const Fixed speed = cv_cam_speed.value;
  // Speed is a share of the remaining distance: a `cv_cam_speed` of FRACUNIT / 4 asks for a
  // quarter of it per tic, so the camera slows as it closes in.
  cam->momx = FixedMul(x - cam->x, speed);
  cam->momy = FixedMul(y - cam->y, speed);
  cam->momz = FixedMul(z - cam->z, speed);

  // Tilt toward the point the player looks at.
  const double dx = static_cast<double>(lookx) - cam->x;
  const double dy = static_cast<double>(looky) - cam->y;
  // Capped so that the cast to Fixed below stays in range.
  const double d = std::min(std::sqrt(dx * dx + dy * dy), static_cast<double>(MAXINT));
  const Fixed lookz = mo->z + (mo->height >> 1) + 64 * finesine[static_cast<Angle>(player->aiming) >> ANGLETOFINESHIFT];
  // The pitch is an angle in the vertical plane, with the ground distance as x and the height as
  // y.
  int32_t pitch = static_cast<int32_t>(R_PointToAngle2(0, cam->z, static_cast<Fixed>(d), lookz));
  G_ClipAimingPitch(&pitch);
  // Read as signed, so a downward pitch is a small negative number and not almost a full circle.
  // Each tic then closes an eighth of the gap.
  const int64_t aiming = static_cast<int32_t>(camera.aiming);
  camera.aiming = static_cast<Angle>(aiming - ((aiming - pitch) >> 3));
}

int32_t PTR_FindCameraPoint() { return 0; }
