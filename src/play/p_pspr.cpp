// Weapons and the player's weapon sprites.
#include "play/p_pspr.h"

#include <algorithm>
#include <vector>

#include "core/console.h"
#include "core/m_random.h"
#include "core/s_sound.h"
#include "core/sounds.h"
#include "core/tables.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "play/info.h"
#include "play/p_enemy.h"
#include "play/p_inter.h"
#include "play/p_map.h"
#include "play/p_mobj.h"
#include "play/p_tick.h"
#include "render/r_point.h"

// Shared by the shots of one attack: P_BulletSlope must run before P_GunShot, which reads whatever
// slope was left here.
Fixed bulletslope = 0;

namespace {

constexpr Fixed LOWERSPEED = 6 * FRACUNIT;
constexpr Fixed RAISESPEED = 6 * FRACUNIT;
constexpr Fixed MELEERANGE = 64 * FRACUNIT;
constexpr Fixed MISSILERANGE = 2048 * FRACUNIT;
constexpr Fixed AIMRANGE = 1024 * FRACUNIT;
constexpr int WP_FIST = 0, WP_PISTOL = 1, WP_SHOTGUN = 2, WP_CHAINGUN = 3, WP_MISSILE = 4, WP_PLASMA = 5,
              WP_BFG = 6, WP_CHAINSAW = 7, WP_SUPERSHOTGUN = 8;

bool validWeapon(int32_t w) { return w >= 0 && w < NUMWEAPONS; }
// Ammunition types outside the four neither need nor use ammunition.
bool usesAmmo(int32_t type) { return type >= 0 && type < NUMAMMO; }

// Gives null for a weapon number outside the table, so callers test the row before using it. A
// player without a table of its own reads wpnlev1info.
const WeaponInfo* weaponRow(const Player* p, int32_t w) {
  if (!validWeapon(w)) return nullptr;
  return &(p->weaponinfo ? p->weaponinfo : wpnlev1info)[w];
}
const WeaponInfo* readyRow(const Player* p) { return weaponRow(p, p->readyweapon); }

bool hasAmmoFor(const Player* p, int32_t w) {
  const WeaponInfo* const wi = weaponRow(p, w);
  if (!wi) return false;
  return cv_infiniteammo.value || !usesAmmo(wi->ammo) || p->ammo[wi->ammo] >= wi->ammopershot;
}

void useAmmo(Player* p, int32_t amount) {
  if (cv_infiniteammo.value) return;
  const WeaponInfo* const wi = readyRow(p);
  if (!wi || !usesAmmo(wi->ammo)) return;
  // Stops at 0: taking 2 from a stock of 1 leaves 0, not -1.
  p->ammo[wi->ammo] = std::max(0, p->ammo[wi->ammo] - amount);
}

void flash(Player* p, int32_t offset = 0) {
  const WeaponInfo* const wi = readyRow(p);
  if (wi) P_SetPsprite(p, ps_flash, wi->flashstate + offset);
}

// The local screens of this player turn with its body.
void turnLocalView(const Player* p, Angle angle) {
  // The slot comes from the distance to the start of players, so p must point into that array and
  // not at a copy.
  const int slot = static_cast<int>(p - players);
  for (int i = 0; i < 4; ++i)
    if (consoleplayer[i] == slot) localangle[i] = angle;
}

// The difference of two draws makes small turns likelier than large ones. Each draw has its own
// statement because the order of calls within one expression is not fixed, and swapped draws would
// mirror the turn. Draws of 100 and 36 give 64 << 18, a 256th of a circle or about 1.4 degrees.
Angle spread(Angle angle) {
  const int r1 = P_Random();
  const int r2 = P_Random();
  return angle + static_cast<Angle>(r1 << 18) - static_cast<Angle>(r2 << 18);
}

}  // namespace

// ---- The weapon sprites' state machine ------------------------------------------

void P_SetPsprite(Player* player, int position, int32_t stnum) {
  WeaponSprite* const psp = &player->psprites[position];
  // States entered without duration, to stop a chain that loops.
  std::vector<int32_t> chain;
  // Goes on through states of no duration until one lasts. An action may call P_SetPsprite itself,
  // as A_Raise does, so after it runs the sprite's own state counts, not st: a null one ends the
  // loop and its nextstate is the one followed.
  do {
    if (stnum == S_NULL) {
      psp->state = nullptr;
      return;
    }
    if (stnum < 0 || stnum >= NUMSTATES) {
      CONS_Printf("WARNING - P_SetPsprite: State %i exceeds %i. (%s:%i).\n", stnum, NUMSTATES, "src/p_pspr",
                  __LINE__);
      return;
    }
    // The sprite stays on the last state entered with a count of 0. P_MovePsprites takes that to
    // -1, which it then holds, so the frame stands still until another state is set.
    if (std::find(chain.begin(), chain.end(), stnum) != chain.end()) {
      CONS_Printf("Warning: State Cycle Detected\n");
      return;
    }
    chain.push_back(stnum);
    StateDef* const st = &states[stnum];
    psp->state = st;
    psp->tics = st->tics;
    // Only weapon actions run here; a patch that put an object action on a
    // weapon frame is passed over.
    if (st->action.acp2) {
      st->action.acp2(player, psp);
      if (!psp->state) return;
    }
    stnum = psp->state->nextstate;
  } while (!psp->tics);
}

void P_BringUpWeapon(Player* player) {
  if (player->pendingweapon == WP_NOCHANGE) player->pendingweapon = player->readyweapon;
  if (player->pendingweapon == WP_CHAINSAW) S_StartSound(player->mo, sfx_sawup);
  const WeaponInfo* const wi = weaponRow(player, player->pendingweapon);
  if (!wi) {
    CONS_Printf("WARNING - P_BringUpWeapon: %i (player->pendingweapon) >= %i (%s:%i).\n", player->pendingweapon,
                NUMWEAPONS, "src/p_pspr", __LINE__);
    return;
  }
  // Cleared before the state is set, since A_WeaponReady takes a pending weapon as an order to
  // lower this one again.
  player->pendingweapon = WP_NOCHANGE;
  player->psprites[ps_weapon].sy = WEAPONBOTTOM;
  P_SetPsprite(player, ps_weapon, wi->upstate);
}

int P_CheckAmmo(Player* player) {
  const WeaponInfo* const wi = readyRow(player);
  if (!wi || hasAmmoFor(player, player->readyweapon)) return 1;

  if (!player->classicswitch) {
    VerifFavoritWeapon(player);
  } else {
    // Tried from the top, the first weapon that is owned and has ammunition wins. The pistol is
    // not checked for ownership nor the chainsaw for ammunition, the missile and BFG come last,
    // and the fist is left when nothing fits.
    auto owns = [&](int w) { return player->weaponowned[w] && hasAmmoFor(player, w); };
    int next = WP_FIST;
    if (owns(WP_PLASMA))
      next = WP_PLASMA;
    else if (owns(WP_SUPERSHOTGUN) && gamemode == 2)
      next = WP_SUPERSHOTGUN;
    else if (owns(WP_CHAINGUN))
      next = WP_CHAINGUN;
    else if (owns(WP_SHOTGUN))
      next = WP_SHOTGUN;
    else if (hasAmmoFor(player, WP_PISTOL))
      next = WP_PISTOL;
    else if (player->weaponowned[WP_CHAINSAW])
      next = WP_CHAINSAW;
    else if (owns(WP_MISSILE))
      next = WP_MISSILE;
    else if (owns(WP_BFG))
      next = WP_BFG;
    player->pendingweapon = next;
  }
  // This only starts the lowering. On the classic path readyweapon keeps its old value until
  // A_Lower has the sprite down and takes over pendingweapon.
  P_SetPsprite(player, ps_weapon, wi->downstate);
  return 0;
}

// No ammunition is taken here: the attack action reached through atkstate does that when its frame
// comes up.
void P_FireWeapon(Player* player) {
  if (!P_CheckAmmo(player)) return;
  P_SetMobjState(player->mo, S_PLAY_ATK1);
  P_SetPsprite(player, ps_weapon, readyRow(player)->atkstate);
  P_NoiseAlert(player->mo, player->mo);
}

void P_DropWeapon(Player* player) {
  const WeaponInfo* const wi = readyRow(player);
  if (wi) P_SetPsprite(player, ps_weapon, wi->downstate);
}

void P_SetupPsprites(Player* player) {
  // Clears the flash as well, so a new body does not start with one left from the old.
  for (WeaponSprite& psp : player->psprites) psp.state = nullptr;
  player->pendingweapon = player->readyweapon;
  P_BringUpWeapon(player);
}

void P_MovePsprites(Player* player) {
  for (int i = 0; i < NUMPSPRITES; ++i) {
    WeaponSprite* const psp = &player->psprites[i];
    // A count of -1 holds a state for good. Otherwise the step that brings the count to 0 enters
    // the next state at once.
    if (psp->state && psp->tics != -1 && --psp->tics == 0) P_SetPsprite(player, i, psp->state->nextstate);
  }
  // Copied after both sprites have advanced, so the flash sits exactly on the weapon in the same
  // tic.
  player->psprites[ps_flash].sx = player->psprites[ps_weapon].sx;
  player->psprites[ps_flash].sy = player->psprites[ps_weapon].sy;
}

// ---- Raising, lowering and readying --------------------------------------------------

namespace {

void bob(const Player* player, WeaponSprite* psp) {
  const int angle = static_cast<int>((128 * leveltime) & FINEMASK);
  psp->sx = FRACUNIT + FixedMul(player->bob, finecosine[angle]);
  // The mask keeps the angle in the first half of the sine table, where values are not negative,
  // so the weapon dips below WEAPONTOP and does not rise over it. The sideways swing uses the full
  // circle, which makes two dips for each swing.
  psp->sy = WEAPONTOP + FixedMul(player->bob, finesine[angle & (FINEANGLES / 2 - 1)]);
}

}  // namespace

void A_WeaponReady(Player* player, WeaponSprite* psp) {
  MapObject* const mo = player->mo;
  if (mo->state == &states[S_PLAY_ATK1] || mo->state == &states[S_PLAY_ATK2]) P_SetMobjState(mo, S_PLAY);
  if (player->readyweapon == WP_CHAINSAW && psp->state == &states[S_SAW]) S_StartSound(mo, sfx_sawidl);

  const WeaponInfo* const wi = readyRow(player);
  // Tested before the trigger, so a requested switch or a death wins over an attack held down in
  // the same tic.
  if (player->pendingweapon != WP_NOCHANGE || !player->health) {
    if (wi) P_SetPsprite(player, ps_weapon, wi->downstate);
    return;
  }
  if (player->cmd.buttons & BT_ATTACK) {
    // The launchers wait for the button to come up again.
    if (!player->attackdown || (player->readyweapon != WP_MISSILE && player->readyweapon != WP_BFG)) {
      // Set for every weapon, not just the launchers: a player who switches to a launcher with the
      // button still held must let go before it fires.
      player->attackdown = 1;
      P_FireWeapon(player);
      return;
    }
  } else {
    player->attackdown = 0;
  }
  bob(player, psp);
}

void A_TicWeapon(Player* player, WeaponSprite* psp) {
  // Matches only while the state's count has not yet been run down, or when the state has no end,
  // so a ready frame part way through its count is left alone.
  if (psp->state && psp->state->action.acp2 == A_WeaponReady && psp->tics == psp->state->tics) bob(player, psp);
}

void A_ReFire(Player* player, WeaponSprite*) {
  // The launchers fire once per press, as their ready frames do.
  const bool oncePerPress = player->readyweapon == WP_MISSILE || player->readyweapon == WP_BFG;
  if ((player->cmd.buttons & BT_ATTACK) && player->pendingweapon == WP_NOCHANGE && player->health &&
      !oncePerPress) {
    // Counts the shots of one held burst. The pistol and chaingun fire straight only at 0, so the
    // first shot is accurate and the second, at 1, already spreads.
    ++player->refire;
    P_FireWeapon(player);
  } else {
    player->refire = 0;
    P_CheckAmmo(player);
  }
}

void A_CheckReload(Player* player, WeaponSprite*) { P_CheckAmmo(player); }

void A_Lower(Player* player, WeaponSprite* psp) {
  if (player->morphtics) {
    psp->sy = WEAPONBOTTOM;
  } else {
    // From WEAPONTOP the way down is 96 units, so at 6 a call the sixteenth call reaches
    // WEAPONBOTTOM and goes on to the switch below. A_Raise takes the same number of calls back
    // up.
    psp->sy += LOWERSPEED;
    if (psp->sy < WEAPONBOTTOM) return;
  }
  // A dead player keeps the sprite, parked at the bottom. One without health who is not yet in
  // PST_DEAD has it switched off instead.
  if (player->playerstate == PST_DEAD) {
    psp->sy = WEAPONBOTTOM;
    return;
  }
  if (!player->health) {
    P_SetPsprite(player, ps_weapon, S_NULL);
    return;
  }
  // Nothing (or nothing valid) pending: the weapon in hand comes up again.
  if (validWeapon(player->pendingweapon))
    player->readyweapon = player->pendingweapon;
  else
    player->pendingweapon = WP_NOCHANGE;
  P_BringUpWeapon(player);
}

void A_Raise(Player* player, WeaponSprite* psp) {
  psp->sy -= RAISESPEED;
  if (psp->sy > WEAPONTOP) return;
  psp->sy = WEAPONTOP;
  const WeaponInfo* const wi = readyRow(player);
  if (wi) P_SetPsprite(player, ps_weapon, wi->readystate);
}

void A_GunFlash(Player* player, WeaponSprite*) {
  P_SetMobjState(player->mo, S_PLAY_ATK2);
  flash(player);
}

void A_Light0(Player* player, WeaponSprite*) { player->extralight = 0; }
void A_Light1(Player* player, WeaponSprite*) { player->extralight = 1; }
void A_Light2(Player* player, WeaponSprite*) { player->extralight = 2; }
void A_BFGsound(Player* player, WeaponSprite*) { S_StartSound(player->mo, sfx_bfg); }

// ---- Attacks ---------------------------------------------------------------------------

void P_BulletSlope(MapObject* mo) {
  Player* const player = mo->player;
  const bool autoaim =
      (player && player->autoaim && (cv_allowautoaim.value || demoversion <= 111)) || cv_forceautoaim.value;
  if (autoaim) {
    Angle an = mo->angle;
    bulletslope = P_AimLineAttack(mo, an, AIMRANGE);
    // P_AimLineAttack reports its find through linetarget. The second try turns 1 << 26, a 64th of
    // a circle or 5.6 degrees, to one side, and the third turns twice that back, to land as far on
    // the other side.
    if (!linetarget) {
      an += 1u << 26;
      bulletslope = P_AimLineAttack(mo, an, AIMRANGE);
      if (!linetarget) {
        an -= 2u << 26;
        bulletslope = P_AimLineAttack(mo, an, AIMRANGE);
      }
    }
    if (linetarget) return;
  }
  // Reached without auto-aim or when the three tries found nothing, so the slope they left is
  // replaced by the player's own aim. A shooter that is no player fires level.
  if (!player)
    bulletslope = 0;
  else if (demoversion >= 128)
    bulletslope = finesine[(static_cast<Angle>(player->aiming) >> ANGLETOFINESHIFT) & FINEMASK];
  else
    bulletslope = static_cast<Fixed>((static_cast<uint32_t>(player->aiming) << 16) / 160);
}

void P_GunShot(MapObject* mo, bool accurate) {
  // Gives 5, 10 or 15. The damage is drawn before the spread, and that order must stay, because
  // P_Random is one shared sequence and demos replay it.
  const int32_t damage = 5 * (P_Random() % 3 + 1);
  Angle angle = mo->angle;
  if (!accurate) angle = spread(angle);
  P_LineAttack(mo, angle, MISSILERANGE, bulletslope, damage);
}

void A_Punch(Player* player, WeaponSprite*) {
  MapObject* const mo = player->mo;
  int32_t damage = (P_Random() % 10 + 1) << 1;
  // The base is an even number from 2 to 20, so with strength a punch does 20 to 200.
  if (player->powers[pw_strength]) damage *= 10;
  const Angle angle = spread(mo->angle);
  PuffType = MT_PUFF;
  const Fixed slope = P_AimLineAttack(mo, angle, MELEERANGE);
  // Kept in a local because linetarget is global and the attack may set off other code that aims.
  MapObject* const target = linetarget;
  P_LineAttack(mo, angle, MELEERANGE, slope, damage);
  if (!target) return;
  S_StartSound(mo, sfx_punch);
  mo->angle = R_PointToAngle2(mo->x, mo->y, target->x, target->y);
  turnLocalView(player, mo->angle);
}

void A_Saw(Player* player, WeaponSprite*) {
  MapObject* const mo = player->mo;
  const int32_t damage = 2 * (P_Random() % 10 + 1);
  const Angle angle = spread(mo->angle);
  PuffType = MT_PUFF;
  // A hair beyond the fist's reach, so the saw makes the normal puff.
  const Fixed slope = P_AimLineAttack(mo, angle, MELEERANGE + 1);
  MapObject* const target = linetarget;
  P_LineAttack(mo, angle, MELEERANGE + 1, slope, damage);
  if (!target) {
    S_StartSound(mo, sfx_sawful);
    return;
  }
  S_StartSound(mo, sfx_sawhit);
  // Pulled toward what it cuts, at most a little per tic.
  const Angle toward = R_PointToAngle2(mo->x, mo->y, target->x, target->y);
  // The difference wraps as an unsigned angle, so a value above ANG180 means a clockwise turn to
  // the target. STEP is 4.5 degrees and HOLD about 4.3. A target 30 degrees off makes the body
  // snap to 4.3 degrees short of it; one 2 degrees off makes it swing 4.5 and pass it by 2.5,
  // which gives the shaking view.
  const Angle d = toward - mo->angle;
  constexpr Angle STEP = ANG90 / 20;
  constexpr Angle HOLD = ANG90 / 21;
  if (d > ANG180) {
    if (static_cast<int32_t>(d) < -static_cast<int32_t>(STEP))
      mo->angle = toward + HOLD;
    else
      mo->angle -= STEP;
  } else {
    if (d > STEP)
      mo->angle = toward - HOLD;
    else
      mo->angle += STEP;
  }
  turnLocalView(player, mo->angle);
  mo->flags |= MF_JUSTATTACKED;
}

void A_FirePistol(Player* player, WeaponSprite*) {
  MapObject* const mo = player->mo;
  S_StartSound(mo, sfx_pistol);
  PuffType = MT_PUFF;
  P_SetMobjState(mo, S_PLAY_ATK2);
  useAmmo(player, 1);
  flash(player);
  P_BulletSlope(mo);
  P_GunShot(mo, player->refire == 0);
}

void A_FireShotgun(Player* player, WeaponSprite*) {
  MapObject* const mo = player->mo;
  S_StartSound(mo, sfx_shotgn);
  PuffType = MT_PUFF;
  P_SetMobjState(mo, S_PLAY_ATK2);
  useAmmo(player, 1);
  flash(player);
  P_BulletSlope(mo);
  // The seven pellets share the one slope found above and differ only sideways and in damage.
  for (int i = 0; i < 7; ++i) P_GunShot(mo, false);
}

void A_FireShotgun2(Player* player, WeaponSprite*) {
  MapObject* const mo = player->mo;
  S_StartSound(mo, sfx_dshtgn);
  PuffType = MT_PUFF;
  P_SetMobjState(mo, S_PLAY_ATK2);
  useAmmo(player, 2);
  flash(player);
  P_BulletSlope(mo);
  for (int i = 0; i < 20; ++i) {
    // The three draws stand in separate statements to fix their order: slope, damage, angle. An s2
    // of 128 turns the pellet 128 << 19, about 5.6 degrees, and an s1 of 128 adds 4096, a
    // sixteenth of FRACUNIT, to the slope.
    const int s1 = P_SignedRandom();
    const int r = P_Random();
    const int s2 = P_SignedRandom();
    const int32_t damage = 5 * (r % 3 + 1);
    P_LineAttack(mo, mo->angle + static_cast<Angle>(s2 << 19), MISSILERANGE, bulletslope + (s1 << 5), damage);
  }
}

void A_FireCGun(Player* player, WeaponSprite* psp) {
  MapObject* const mo = player->mo;
  S_StartSound(mo, sfx_pistol);
  const WeaponInfo* const wi = readyRow(player);
  if (!wi) return;
  // P_CheckAmmo ran when the burst began, but the frame before this one may have used the last
  // bullet. This frame then makes its sound without a shot.
  if (!cv_infiniteammo.value && usesAmmo(wi->ammo) && !player->ammo[wi->ammo]) return;
  PuffType = MT_PUFF;
  P_SetMobjState(mo, S_PLAY_ATK2);
  useAmmo(player, 1);
  // The two firing frames light the two flash frames.
  flash(player, static_cast<int32_t>(psp->state - &states[S_CHAIN1]));
  P_BulletSlope(mo);
  P_GunShot(mo, player->refire == 0);
}

void A_FireMissile(Player* player, WeaponSprite*) {
  const WeaponInfo* const wi = readyRow(player);
  if (wi) useAmmo(player, wi->ammopershot);
  P_SPMAngle(player->mo, MT_ROCKET, player->mo->angle);
}

void A_FirePlasma(Player* player, WeaponSprite*) {
  const WeaponInfo* const wi = readyRow(player);
  if (wi) useAmmo(player, wi->ammopershot);
  // Picks one of two neighbouring flash frames at random.
  flash(player, P_Random() & 1);
  P_SPMAngle(player->mo, MT_PLASMA, player->mo->angle);
}

void A_FireBFG(Player* player, WeaponSprite*) {
  const WeaponInfo* const wi = readyRow(player);
  if (wi) useAmmo(player, wi->ammopershot);
  P_SPMAngle(player->mo, MT_BFG, player->mo->angle);
}

void A_BFGSpray(MapObject* mo) {
  // A ball nobody fired (a script spawned it) sprays nothing.
  MapObject* const source = mo->target;
  if (!source || P_MobjRemoved(source)) return;
  for (int i = 0; i < 40; ++i) {
    // Forty rays cover 90 degrees in steps of 2.25: ray 0 lies 45 degrees to one side of the
    // ball's heading, ray 20 on it and ray 39 at 42.75 on the other side. They start from the
    // shooter, wherever it stands now, not from the ball.
    const Angle an = mo->angle - ANG90 / 2 + ANG90 / 40 * static_cast<Angle>(i);
    P_AimLineAttack(source, an, AIMRANGE);
    MapObject* const hit = linetarget;
    if (!hit) continue;
    MapObject* const spray = P_SpawnMobj(hit->x, hit->y, hit->z + (hit->height >> 2), MT_EXTRABFG);
    P_SetTarget(&spray->target, source);
    int32_t damage = 0;
    // Fifteen draws of 1 to 8 give 15 to 120 for this ray. An object wide enough or close enough
    // to meet several rays takes each of them.
    for (int j = 0; j < 15; ++j) damage += (P_Random() & 7) + 1;
    // Pushed away from the one who fired, not from the flash at its feet.
    P_DamageMobj(hit, source, source, damage);
    // The damage may have set off something that removed the shooter, and the remaining rays would
    // start from it.
    if (P_MobjRemoved(source)) return;
  }
}
