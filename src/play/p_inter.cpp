// Pickups, damage, death and obituaries.
#include "play/p_inter.h"

#include <cstring>

#include <glib.h>

#include "core/console.h"
#include "core/m_random.h"
#include "core/s_sound.h"
#include "core/sounds.h"
#include "core/tables.h"
#include "front/st_stuff.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "platform/i_system.h"
#include "platform/i_video.h"
#include "play/dstrings.h"
#include "play/info.h"
#include "play/p_enemy.h"
#include "play/p_maputl.h"
#include "play/p_mobj.h"
#include "play/p_pspr.h"
#include "render/r_defs.h"
#include "render/r_main.h"
#include "render/r_point.h"

int32_t MAXHEALTH = 100;
int32_t mega_health = 200;
int32_t soul_health = 100;
int32_t maxsoul = 200;
int32_t green_armor_class = 1;
int32_t blue_armor_class = 2;
int32_t max_armor = 200;
// Units in one clip, by ammunition type. Other pickups are multiples of it: a box is five clips, a
// dropped clip half of one.
int32_t clipammo[4] = {10, 4, 20, 1};
// Ammunition that comes with a placed weapon, by weapon number. Deathmatch and dropped weapons use
// other amounts, see P_GiveWeapon.
int32_t GetWeaponAmmo[9] = {0, 20, 8, 20, 2, 40, 40, 0, 8};

ConsoleVariable cv_infiniteammo = {"infiniteammo", "0", CV_NETVAR, CV_YesNo};
ConsoleVariable cv_fragsweaponfalling = {"fragsweaponfalling", "0", CV_NETVAR, CV_YesNo};

namespace {

// P_GiveAmmo tests for this before the range check, so that it is refused without a console
// message.
constexpr int AM_NOAMMO = 5;
// Written to a victim's threshold when it picks a new target. While that is not zero, later
// attackers do not draw it away.
constexpr int BASETHRESHOLD = 100;

// The dropped-ammo value of the item being picked up, for P_GiveWeapon.
int32_t pickedDroppedAmmo = 0;
// The priority message each player has pending, if any.
const char* priorityMessage[MAXPLAYERS];

// Pointer arithmetic: the player must be an element of the players array, not a copy.
int slotOf(const Player* player) { return static_cast<int>(player - players); }

const WeaponInfo* weaponTable(const Player* player) { return player->weaponinfo ? player->weaponinfo : wpnlev1info; }

bool validAmmo(int32_t type) { return type >= 0 && type < NUMAMMO; }

// The weapon can fire with the ammunition the player holds.
bool canFire(const Player* player, int32_t weapon) {
  if (weapon < 0 || weapon >= NUMWEAPONS) return false;
  const WeaponInfo& wi = weaponTable(player)[weapon];
  // A weapon without a valid ammunition type can always fire.
  return !validAmmo(wi.ammo) || player->ammo[wi.ammo] >= wi.ammopershot;
}

// One of the displayed local players.
bool displayedLocally(const Player* player) {
  // Clamped to 0 to 3 extra screens, so at most four entries of displayplayer are read.
  const int screens = cv_splitscreen.value < 0 ? 0 : cv_splitscreen.value > 3 ? 3 : cv_splitscreen.value;
  for (int i = 0; i <= screens; ++i)
    if (player == &players[displayplayer[i]]) return true;
  return false;
}

// One of the local players.
bool localPlayer(const Player* player) {
  // Reads consoleplayer, not displayplayer: obituaries depend on who plays here, pickup sounds on
  // whose view is shown.
  const int screens = cv_splitscreen.value < 0 ? 0 : cv_splitscreen.value > 3 ? 3 : cv_splitscreen.value;
  for (int i = 0; i <= screens; ++i)
    if (player == &players[consoleplayer[i]]) return true;
  return false;
}

void pickupMessage(Player* player, int row, bool optional) {
  if (optional && cv_showmessages.value != 1) return;
  player->message = text[row];
}

int8_t priorityOf(const Player* player, int32_t weapon) {
  // An invalid weapon gets the lowest possible value, so it never beats a valid one.
  return weapon >= 0 && weapon < NUMWEAPONS ? player->weaponpriority[weapon] : INT8_MIN;
}

bool prefers(const Player* player, int32_t weapon) {
  // The comparison is strict: with equal priorities the current weapon stays up.
  return player->classicswitch || priorityOf(player, weapon) > priorityOf(player, player->readyweapon);
}

}  // namespace

// ---- Giving ------------------------------------------------------------------------

int P_GiveAmmo(Player* player, int32_t ammo, int32_t num) {
  if (ammo == AM_NOAMMO) return 0;
  if (!validAmmo(ammo)) {
    CONS_Printf("\2P_GiveAmmo: bad type %i", ammo);
    return 0;
  }
  // A full player takes nothing, and the 0 tells the caller to leave the item.
  if (player->ammo[ammo] >= player->maxammo[ammo]) return 0;
  // Doubling comes before the cap. A clip of 10 counts as 20, and a player with 195 of 200 still
  // ends at 200.
  if (gameskill == 0 || gameskill == 4) num <<= 1;
  const int32_t oldammo = player->ammo[ammo];
  const int64_t total = static_cast<int64_t>(oldammo) + num;
  player->ammo[ammo] = total > player->maxammo[ammo] ? player->maxammo[ammo] : static_cast<int32_t>(total);
  // Only going from none to some may change the weapon.
  if (oldammo) return 1;

  // The first ammunition of a kind may bring up a weapon that uses it.
  if (!player->classicswitch) {
    // With priorities in use, the weapon changes only if the one in hand cannot fire.
    if (!canFire(player, player->readyweapon)) VerifFavoritWeapon(player);
    return 1;
  }
  const int32_t ready = player->readyweapon;
  // Classic switching moves up only from weapon 0 or 1, so a player holding anything better is not
  // interrupted.
  switch (ammo) {
    case 0:
      if (ready == 0) player->pendingweapon = player->weaponowned[3] ? 3 : 1;
      break;
    case 1:
      if ((ready == 0 || ready == 1) && player->weaponowned[2]) player->pendingweapon = 2;
      break;
    case 2:
      if ((ready == 0 || ready == 1) && player->weaponowned[5]) player->pendingweapon = 5;
      break;
    case 3:
      if (ready == 0 && player->weaponowned[4]) player->pendingweapon = 4;
      break;
    default:
      break;
  }
  return 1;
}

// The result tells the caller whether to remove the item, not whether the player gained something:
// a weapon that stays in place returns 0 even when it was given.
int P_GiveWeapon(Player* player, int32_t weapon, int dropped) {
  if (weapon < 0 || weapon >= NUMWEAPONS) return 0;
  const int32_t ammotype = weaponTable(player)[weapon].ammo;

  if (multiplayer && !dropped && cv_deathmatch.value != 2) {
    // A placed weapon stays for the others.
    if (player->weaponowned[weapon]) return 0;
    // On a result of 0 the caller skips its own flash and sound, so both are done here.
    player->bonuscount += 6;
    player->weaponowned[weapon] = 1;
    if (validAmmo(ammotype))
      P_GiveAmmo(player, ammotype, cv_deathmatch.value ? 5 * clipammo[ammotype] : GetWeaponAmmo[weapon]);
    if (prefers(player, weapon)) player->pendingweapon = weapon;
    if (displayedLocally(player)) S_StartSound(nullptr, sfx_wpnup);
    return 0;
  }

  int gaveammo = 0;
  if (validAmmo(ammotype)) {
    int32_t count = GetWeaponAmmo[weapon];
    if (dropped) {
      count = pickedDroppedAmmo;
      // Zero means that no amount was recorded, and one clip is given. P_KillMobj records -1 for
      // an owner who had run dry, since 0 is already taken.
      if (count == 0) count = clipammo[ammotype];
      if (count < 0) count = 0;  // it carried none
    }
    gaveammo = P_GiveAmmo(player, ammotype, count);
  }
  // A weapon already owned is used up only if its ammunition was of use.
  if (player->weaponowned[weapon]) return gaveammo;
  player->weaponowned[weapon] = 1;
  if (prefers(player, weapon)) player->pendingweapon = weapon;
  return 1;
}

int P_GiveBody(Player* player, int32_t num) {
  // A morphed player is held to 30.
  const int32_t limit = player->morphtics ? 30 : MAXHEALTH;
  if (player->health >= limit) return 0;
  const int64_t health = static_cast<int64_t>(player->health) + num;
  player->health = health > limit ? limit : static_cast<int32_t>(health);
  // Health is kept in both the player and its map object. P_DamageMobj decides death by the
  // object's copy, so the two must move together.
  if (player->mo) player->mo->health = player->health;
  return 1;
}

int P_GiveArmor(Player* player, int32_t armortype) {
  // Class 1 is worth 100 points and class 2 is worth 200. Points are replaced, not added: 80
  // points become 200 with class 2, while 100 points refuse class 1.
  const int32_t hits = armortype * 100;
  if (player->armorpoints >= hits) return 0;
  player->armortype = static_cast<uint8_t>(armortype);
  player->armorpoints = hits;
  return 1;
}

int P_GivePower(Player* player, int32_t power) {
  switch (power) {
    case pw_invulnerability:
      player->powers[power] = 30 * TICRATE;
      return 1;
    case pw_strength:
      // The result is ignored on purpose of the return below: this power is taken even at full
      // health.
      P_GiveBody(player, 100);
      player->powers[power] = 1;
      return 1;
    case pw_invisibility:
      player->powers[power] = 60 * TICRATE;
      if (player->mo) player->mo->flags |= MF_SHADOW;
      return 1;
    case pw_ironfeet:
      player->powers[power] = 60 * TICRATE;
      return 1;
    case pw_infrared:
      // Refused while more than 128 tics are left; below that a new one restarts the full time.
      if (player->powers[power] > 128) return 0;
      player->powers[power] = 120 * TICRATE;
      return 1;
    case pw_allmap:
      // Held as a plain flag, so a second one is refused.
      if (player->powers[power]) return 0;
      player->powers[power] = 1;
      return 1;
    default:
      return 0;
  }
}

void P_SetMessage(Player* player, const char* message, int priority) {
  const int slot = slotOf(player);
  // A priority message is recognised by its pointer. Once anything else replaces player->message
  // the match fails and ordinary messages get through again.
  const bool pending = player->message && player->message == priorityMessage[slot];
  // A priority message ignores cv_showmessages and replaces whatever is there. Only the pointer is
  // stored, so the text must stay valid while it is shown.
  if (priority) {
    player->message = message;
    priorityMessage[slot] = message;
    return;
  }
  if (pending || !cv_showmessages.value) return;
  player->message = message;
  priorityMessage[slot] = nullptr;
}

int FindBestWeapon(Player* player) {
  int best = 0;
  // Starting at -1 excludes weapons of negative priority. Equal priorities go to the lower number,
  // and with nothing usable the result is weapon 0.
  int bestpriority = -1;
  for (int w = 0; w < NUMWEAPONS; ++w) {
    if (!player->weaponowned[w]) continue;
    if (w == 8 && gamemode != 2) continue;
    if (!canFire(player, w)) continue;
    if (player->weaponpriority[w] > bestpriority) {
      bestpriority = player->weaponpriority[w];
      best = w;
    }
  }
  return best;
}

void VerifFavoritWeapon(Player* player) {
  // A weapon change already under way is left alone.
  if (player->pendingweapon != WP_NOCHANGE) return;
  const int best = FindBestWeapon(player);
  if (best != player->readyweapon) player->pendingweapon = best;
}

// ---- Pickups -------------------------------------------------------------------------

void P_TouchSpecialThing(MapObject* special, MapObject* toucher) {
  // The item may lie its own height below the toucher's feet or the toucher's height above them:
  // with heights of 16 and 56, from -16 to 56. The difference is taken in 64 bits so that extreme
  // heights cannot wrap.
  const int64_t delta = static_cast<int64_t>(special->z) - toucher->z;
  if (delta > toucher->height || delta < -static_cast<int64_t>(special->height)) return;  // out of reach
  if (toucher->health <= 0 || (toucher->flags & MF_CORPSE)) return;
  Player* const player = toucher->player;
  if (!player) I_Error("P_TouchSpecialThing: without player\n");

  // P_GiveWeapon reads this variable, so it must be set on every touch; otherwise the amount of an
  // earlier item would be used.
  pickedDroppedAmmo = special->dropped_ammo;
  const bool dropped = (special->flags & MF_DROPPED) != 0;
  int sound = sfx_itemup;

  // A key: the bit, and a message only when it is new; in a multiplayer
  // game it stays for the others.
  auto key = [&](uint8_t bit, int row) {
    if (!(player->cards & bit)) {
      player->message = text[row];
      player->cards |= bit;
      player->bonuscount = 6;
    }
    return !multiplayer;
  };
  auto ammo = [&](int type, int32_t count, int row) {
    if (!P_GiveAmmo(player, type, count)) return false;
    pickupMessage(player, row, true);
    return true;
  };
  auto weapon = [&](int w, bool asdropped, int row) {
    if (!P_GiveWeapon(player, w, asdropped)) return false;
    player->message = text[row];
    sound = sfx_wpnup;
    return true;
  };
  auto power = [&](int p, int row) {
    if (!P_GivePower(player, p)) return false;
    player->message = text[row];
    sound = sfx_getpow;
    return true;
  };
  auto setHealth = [&](int64_t health, int64_t limit) {
    // Writes both copies of the health, as P_GiveBody does.
    player->health = static_cast<int32_t>(health > limit ? limit : health);
    toucher->health = player->health;
  };

  bool taken = true;
  // The sprite, not the object type, decides what an item gives.
  switch (special->sprite) {
    case SPR_ARM1:
    case SPR_ARM2: {
      const int32_t cls = special->sprite == SPR_ARM1 ? green_armor_class : blue_armor_class;
      taken = P_GiveArmor(player, cls) != 0;
      if (taken) player->message = text[special->sprite == SPR_ARM1 ? 27 : 28];
      break;
    }
    case SPR_BON1:
      // Bonuses may go past the normal maximum and are used up even at the limit.
      setHealth(static_cast<int64_t>(player->health) + 1, 2 * static_cast<int64_t>(MAXHEALTH));
      pickupMessage(player, 29, true);
      break;
    case SPR_BON2: {
      const int64_t points = static_cast<int64_t>(player->armorpoints) + 1;
      player->armorpoints = static_cast<int32_t>(points > max_armor ? max_armor : points);
      // P_DamageMobj ignores armour points while the type is 0, so the first bonus has to set one.
      if (!player->armortype) player->armortype = 1;
      pickupMessage(player, 30, true);
      break;
    }
    case SPR_BKEY: taken = key(it_bluecard, 35); break;
    case SPR_RKEY: taken = key(it_redcard, 37); break;
    case SPR_YKEY: taken = key(it_yellowcard, 36); break;
    case SPR_BSKU: taken = key(it_blueskull, 38); break;
    case SPR_RSKU: taken = key(it_redskull, 40); break;
    case SPR_YSKU: taken = key(it_yellowskull, 39); break;
    case SPR_STIM:
      taken = P_GiveBody(player, 10) != 0;
      if (taken) pickupMessage(player, 31, true);
      break;
    case SPR_MEDI: {
      // Read before healing, because the message depends on how low the health was.
      const int32_t before = player->health;
      taken = P_GiveBody(player, 25) != 0;
      if (taken) pickupMessage(player, before < 25 ? 32 : 33, true);
      break;
    }
    case SPR_SOUL:
      setHealth(static_cast<int64_t>(player->health) + soul_health, maxsoul);
      player->message = text[34];
      sound = sfx_getpow;
      break;
    case SPR_PINV: taken = power(pw_invulnerability, 41); break;
    case SPR_PSTR:
      taken = power(pw_strength, 42);
      if (taken && player->readyweapon != 0) player->pendingweapon = 0;
      break;
    case SPR_PINS: taken = power(pw_invisibility, 43); break;
    case SPR_MEGA:
      // Outside game mode 2 the item is left lying.
      if (gamemode != 2) {
        taken = false;
        break;
      }
      // Sets the health instead of adding to it, whatever it was before.
      setHealth(mega_health, mega_health);
      if (player->armorpoints < 200) {
        player->armortype = 2;
        player->armorpoints = 200;
      }
      player->message = text[47];
      sound = sfx_getpow;
      break;
    case SPR_SUIT: taken = power(pw_ironfeet, 44); break;
    case SPR_PMAP: taken = power(pw_allmap, 45); break;
    case SPR_PVIS: taken = power(pw_infrared, 46); break;
    // A dropped clip gives 5 instead of 10, before the skill doubling in P_GiveAmmo.
    case SPR_CLIP: taken = ammo(0, dropped ? clipammo[0] / 2 : clipammo[0], 48); break;
    case SPR_AMMO: taken = ammo(0, 5 * clipammo[0], 49); break;
    case SPR_ROCK: taken = ammo(3, clipammo[3], 50); break;
    case SPR_BROK: taken = ammo(3, 5 * clipammo[3], 51); break;
    case SPR_CELL: taken = ammo(2, clipammo[2], 52); break;
    case SPR_CELP: taken = ammo(2, 5 * clipammo[2], 53); break;
    case SPR_SHEL: taken = ammo(1, clipammo[1], 54); break;
    case SPR_SBOX: taken = ammo(1, 5 * clipammo[1], 55); break;
    case SPR_BPAK:
      if (!player->backpack) {
        // The flag keeps a second backpack from doubling the limits again. Doubling comes before
        // the ammunition below, so a full player has room for it.
        for (int i = 0; i < NUMAMMO; ++i) player->maxammo[i] *= 2;
        player->backpack = 1;
      }
      for (int i = 0; i < NUMAMMO; ++i) P_GiveAmmo(player, i, clipammo[i]);
      player->message = text[56];
      break;
    case SPR_BFUG: taken = weapon(6, dropped, 57); break;
    case SPR_MGUN: taken = weapon(3, dropped, 58); break;
    case SPR_CSAW: taken = weapon(7, false, 59); break;
    case SPR_LAUN: taken = weapon(4, dropped, 60); break;
    case SPR_PLAS: taken = weapon(5, dropped, 61); break;
    case SPR_SHOT: taken = weapon(2, dropped, 62); break;
    case SPR_SGN2: taken = weapon(8, dropped, 63); break;
    default:
      // Leaves before the removal below, so other objects survive being touched.
      return;  // not a pickup
  }
  if (!taken) return;

  // The flags are read before P_RemoveMobj gives up the object.
  if (special->flags & MF_COUNTITEM) ++player->itemcount;
  P_RemoveMobj(special);
  player->bonuscount += 6;
  if (displayedLocally(player)) S_StartSound(nullptr, sound);
}

// ---- Damage ----------------------------------------------------------------------------

int P_DamageMobj(MapObject* target, MapObject* inflictor, MapObject* source, int32_t damage) {
  if (!target || !(target->flags & MF_SHOOTABLE) || target->health <= 0) return 0;
  // A hit stops a charging attacker before any push is added.
  if (target->flags & MF_SKULLFLY) target->momx = target->momy = target->momz = 0;

  Player* const player = target->player;
  // Halved before the thrust is worked out, so the push is weaker too.
  if (player && gameskill == 0) damage >>= 1;

  const bool chainsaw = source && source->player && source->player->readyweapon == 7;
  // The push comes before the checks for invulnerability and team mates, so those players are
  // still shoved by a hit that does not hurt them.
  if (inflictor && !(target->flags & MF_NOCLIP) && !(inflictor->flags2 & MF2_NODAMAGETHRUST) && !chainsaw) {
    Angle ang = R_PointToAngle2(inflictor->x, inflictor->y, target->x, target->y);
    // In 64 bits: a telefrag's 10000 points overflow 32; a mass of 0 is 1.
    const int32_t mass = target->info->mass > 0 ? target->info->mass : 1;
    // Damage 20 on a mass of 100 gives 163840, which is 2.5 units per tic in fixed point.
    int64_t thrust = static_cast<int64_t>(damage) * 819200 / mass;
    // A light killing blow from more than 64 units below has an even chance to throw the target
    // towards the inflictor, four times as hard. The random number is drawn only if the other
    // tests hold; reordering them would shift the sequence and break demos.
    if (damage < 40 && damage > target->health && static_cast<int64_t>(target->z) - inflictor->z > 64 * FRACUNIT &&
        (P_Random() & 1)) {
      ang += ANG180;
      thrust *= 4;
    }
    // Clamped before the cast, as the 64-bit value may not fit a Fixed.
    if (thrust > MAXINT) thrust = MAXINT;
    if (thrust < -MAXINT) thrust = -MAXINT;
    const Fixed push = static_cast<Fixed>(thrust);
    const Fixed pushx = FixedMul(push, finecosine[ang >> ANGLETOFINESHIFT]);
    const Fixed pushy = FixedMul(push, finesine[ang >> ANGLETOFINESHIFT]);
    target->momx += pushx;
    target->momy += pushy;

    if (cv_classicrocketblast.value) {
      // pushed along the floor only
    } else if (cv_allowrocketjump.value) {
      // The vertical push is half the sum of the two horizontal ones. It goes up unless the
      // inflictor is falling and at least as near the target's top as its feet.
      Fixed v = static_cast<Fixed>((std::llabs(pushx) + std::llabs(pushy)) / 2);
      const int64_t fromFeet = std::llabs(static_cast<int64_t>(inflictor->z) - target->z);
      const int64_t fromTop = std::llabs(static_cast<int64_t>(inflictor->z) - target->z - target->height);
      if (fromFeet >= fromTop && inflictor->momz < 0) v = -v;
      target->momz += v;
    } else if (source) {
      // Up or down along the line from the attacker's middle to the target.
      const MapObject* const from = source == target ? inflictor : source;
      // For self-inflicted damage the line starts at the inflictor, because source and target are
      // then the same point.
      const Fixed d = P_AproxDistance(target->x - from->x, target->y - from->y);
      const Fixed h = static_cast<Fixed>(static_cast<int64_t>(from->z) + (from->height >> 1));
      // Distance and height difference serve as x and y, which makes this the angle of elevation.
      const Angle e = R_PointToAngle2(0, 0, d, target->z - h);
      target->momz += FixedMul(push, finesine[e >> ANGLETOFINESHIFT]);
    }
  }

  int result = 1;
  bool friendly = false;
  if (player && !(target->flags & MF_CORPSE)) {
    // This sector type cannot kill: with 30 health, 50 points of damage become 29.
    if (target->subsector->sector->special == 11 && damage >= target->health) damage = target->health - 1;
    // Damage of 1000 or more, such as a telefrag, goes through both protections.
    if (damage < 1000 && ((player->cheats & CF_GODMODE) || player->powers[pw_invulnerability])) return 0;
    // Team mates do not hurt each other: not even their armour takes it.
    if (demoversion > 124 && damage <= 1000 && !cv_teamdamage.value && source && source->player &&
        source != target &&
        (cv_deathmatch.value == 0 || (cv_teamplay.value && ST_SameTeam(source->player, player)))) {
      // The attacker is recorded although no damage follows; the retaliation step at the end still
      // runs.
      P_SetTarget(&player->attacker, source);
      friendly = true;
      result = 0;
    } else {
      if (player->armortype) {
        // Armour type 1 takes a third, any other type half. 30 points against type 1 with 50
        // armour points cost 10 armour and 20 health; with only 4 points left they cost 4 and 26,
        // and the armour is gone.
        int32_t saved = player->armortype == 1 ? damage / 3 : damage / 2;
        if (saved >= player->armorpoints) {
          saved = player->armorpoints;
          player->armortype = 0;
        }
        player->armorpoints -= saved;
        damage -= saved;
      }
      player->health -= damage;
      // The player's copy stops at 0, while the object's health below may go negative; P_KillMobj
      // and the obituaries need that depth.
      if (player->health < 0) player->health = 0;
      const int64_t count = static_cast<int64_t>(player->damagecount) + damage;
      player->damagecount = static_cast<int32_t>(count > 100 ? 100 : count);
      if (player == &players[consoleplayer[0]]) I_Tactile(40, 10, 40 + 2 * (damage < 100 ? damage : 100));
      P_SetTarget(&player->attacker, source);
    }
  }

  if (!friendly) {
    // For a player, damage is already reduced by the armour here.
    target->health -= damage;
    if (target->health <= 0) {
      target->special1 = damage;
      if (inflictor && (inflictor->flags2 & MF2_FIREDAMAGE) && player && !player->morphtics)
        target->flags2 |= MF2_FIREDAMAGE;
      P_KillMobj(target, inflictor, source);
      // A killed target skips the pain state and the retaliation.
      return 1;
    }
    // painchance is out of 256, so 128 means every second hit on average. The random number comes
    // first in the test and is drawn for every survivor.
    if ((P_Random() & 255) < target->info->painchance && !(target->flags & (MF_SKULLFLY | MF_CORPSE))) {
      target->flags |= MF_JUSTHIT;
      if (!P_SetMobjState(target, target->info->painstate)) return 1;
    }
    target->reactiontime = 0;
  }

  // Retaliation: the victim turns on its attacker.
  if ((!target->threshold || target->type == MT_VILE) && source && source != target && source->type != MT_VILE &&
      !(source->flags2 & MF2_BOSS)) {
    // The threshold set below keeps the victim on this attacker, except for MT_VILE, which turns
    // every time.
    P_SetTarget(&target->target, source);
    target->threshold = BASETHRESHOLD;
    // A victim still in its spawn state is woken by the hit.
    if (target->state == &states[target->info->spawnstate] && target->info->seestate != S_NULL)
      P_SetMobjState(target, target->info->seestate);
  }
  return result;
}

// ---- Death -------------------------------------------------------------------------------

namespace {

// The item a dying player drops with fragsweaponfalling on, by weapon.
int32_t droppedWeaponType(int32_t weapon) {
  switch (weapon) {
    case 2: return MT_SHOTGUN;
    case 3: return MT_CHAINGUN;
    case 4: return MT_ROCKETLAUNCH;
    case 5: return MT_PLASMAGUN;
    case 6: return MT_BFG9000;
    case 8: return MT_SUPERSHOTGUN;
    // Weapons without an item of their own drop nothing.
    default: return -1;
  }
}

}  // namespace

void P_KillMobj(MapObject* target, MapObject* inflictor, MapObject* source) {
  // Read before the flags change, since MF_CORPSE may be set further down.
  const bool wasCorpse = (target->flags & MF_CORPSE) != 0;
  target->flags &= ~(MF_SKULLFLY | MF_FLOAT);
  // With cv_solidcorpse on, bodies stay shootable, which is how a corpse can come through here
  // again.
  if (!cv_solidcorpse.value) target->flags &= ~MF_SHOOTABLE;
  if (target->type != MT_SKULL) target->flags &= ~MF_NOGRAVITY;

  if (wasCorpse) {
    // A corpse shot again is crushed to gibs.
    P_SetMobjState(target, S_GIBS);
    target->flags &= ~MF_SOLID;
    target->height = 0;
    target->radius <<= 1;
    target->skin = nullptr;
    S_StartSound(target, sfx_slop);
    // Returning here keeps a second death from being scored, announced or rewarded with another
    // item.
    return;
  }

  // The barrel remembers who shot it, so that P_DeathMessages can name that player if the blast
  // kills someone.
  if (target->type == MT_BARREL && source && source->player) P_SetTarget(&target->target, source);

  // Up to version 130 the body becomes a corpse at once, with a quarter of its height: 56 becomes
  // 14. From 112 on the radius also loses a sixteenth, so 20 becomes 18.75.
  if (demoversion <= 130) {
    target->flags |= MF_CORPSE | MF_DROPOFF;
    target->height >>= 2;
    if (demoversion >= 112) target->radius -= target->radius >> 4;
  }

  // Only deaths with a local player as victim or killer are announced.
  if ((target->player && localPlayer(target->player)) || (source && source->player && localPlayer(source->player)))
    P_DeathMessages(target, inflictor, source);

  Player* const victim = target->player;
  if (source && source->player) {
    if (target->flags & MF_COUNTKILL) ++source->player->killcount;
    if (victim) {
      // Frags are counted per victim, so killing oneself lands in one's own slot.
      ++source->player->frags[slotOf(victim)];
      if (cv_fraglimit.value) P_CheckFragLimit(source->player);
    }
  } else {
    // In a single-player game, monsters killed by anything else still count for the player.
    if (!multiplayer && (target->flags & MF_COUNTKILL)) ++players[0].killcount;
    // A death without a source counts against the victim. One caused by a monster adds no frag.
    if (victim && !source) ++victim->frags[slotOf(victim)];
  }

  if (victim) {
    target->flags &= ~MF_SOLID;
    target->flags2 &= ~MF2_FLY;
    victim->playerstate = PST_DEAD;
    P_DropWeapon(victim);
    for (int i = 0; i < 4; ++i)
      if (consoleplayer[i] == slotOf(victim)) localaiming[i] = 0;
  }

  const MapObjectInfo* const info = target->info;
  // With a spawn health of 100, health below -50 selects the gibbing state, if the type has one.
  const bool gibbed = target->health < -(info->spawnhealth / 2) && info->xdeathstate;
  if (P_SetMobjState(target, gibbed ? info->xdeathstate : info->deathstate)) {
    // Shortening the first frame by 0 to 3 tics keeps bodies that fall together from moving in
    // step.
    target->tics -= P_Random() & 3;
    if (target->tics < 1) target->tics = 1;
  }

  int32_t item = -1;
  int32_t carried = 0;
  if (victim) {
    if (cv_fragsweaponfalling.value) {
      item = droppedWeaponType(victim->readyweapon);
      if (item >= 0) {
        const int32_t type = weaponTable(victim)[victim->readyweapon].ammo;
        // Three cases for P_GiveWeapon: a positive amount is what the victim held, -1 means none
        // left, and 0 that the weapon uses no ammunition.
        carried = !validAmmo(type) ? 0 : victim->ammo[type] ? victim->ammo[type] : -1;
      }
    }
  } else if (target->type == MT_POSSESSED || target->type == MT_ZEPHSS) {
    item = MT_CLIP;
  } else if (target->type == MT_SHOTGUY) {
    item = MT_SHOTGUN;
  } else if (target->type == MT_CHAINGUY) {
    item = MT_CHAINGUN;
  }
  if (item < 0) return;
  MapObject* const mo = P_SpawnMobj(target->x, target->y, demoversion >= 132 ? target->floorz : SPAWN_ONFLOOR, item);
  mo->flags |= MF_DROPPED;
  // With the setting off the amount stays 0, which P_GiveWeapon turns into one clip.
  mo->dropped_ammo = cv_fragsweaponfalling.value ? carried : 0;
}

// ---- Obituaries ---------------------------------------------------------------------------

namespace {

// Fills a patched message row: its first "%s" takes a, the second b; every
// other character, a stray "%" included, is kept as it is.
void formatObituary(char* out, size_t size, const char* format, const char* a, const char* b) {
  size_t n = 0;
  int used = 0;
  const char* args[2] = {a, b};
  // One byte is kept for the terminator, so long names cut the line short instead of overrunning
  // it. A null row gives an empty text.
  for (const char* p = format ? format : ""; *p && n + 1 < size; ++p) {
    // With no second argument, a second "%s" stays in the text as it is.
    if (p[0] == '%' && p[1] == 's' && used < 2 && args[used]) {
      for (const char* s = args[used]; *s && n + 1 < size; ++s) out[n++] = *s;
      ++used;
      ++p;
      continue;
    }
    out[n++] = *p;
  }
  out[n] = '\0';
}

int monsterObituary(int32_t type) {
  switch (type) {
    case 1: return 462;
    case 2: return 463;
    case 3: return 464;
    case 8: return 465;
    case 10: return 466;
    case 11: return 467;
    case 12: return 468;
    case 13: return 469;
    case 14: return 470;
    case 15: return 471;
    case 5: return 472;
    case 17: return 473;
    case 18: return 474;
    case 19: return 475;
    case 20: return 476;
    case 21: return 477;
    case 22: return 478;
    case 23: return 479;
    default: return 480;
  }
}

// The row for a kill by a rocket: a gibbing one has its own.
int rocketObituary(const MapObject* victim) {
  const MapObjectInfo* const info = victim->info;
  // With a spawn health of 100, a health of -120 gives row 450 and -80 gives 449.
  return victim->health < -info->spawnhealth && info->xdeathstate ? 450 : 449;
}

int weaponObituary(const MapObject* victim, int32_t weapon) {
  switch (weapon) {
    case 0: return 445;
    case 1: return 446;
    case 2: return 447;
    case 3: return 448;
    case 4: return rocketObituary(victim);
    case 5: return 451;
    case 6: return 452;
    case 7: return 453;
    case 8: return 454;
    default: return 455;
  }
}

}  // namespace

void P_DeathMessages(MapObject* victim, MapObject* inflictor, MapObject* source) {
  if (!victim || !victim->player) return;
  char line[512];
  const char* const name = player_names[slotOf(victim->player)];

  if (!source) {
    // Without a source the sector the player stood in explains the death; 459 covers everything
    // else.
    int row = 459;
    switch (victim->player->specialsector) {
      case 5: row = 456; break;
      case 7: row = 457; break;
      case 4:
      case 16: row = 458; break;
      default: break;
    }
    formatObituary(line, sizeof line, text[row], name, nullptr);
    // Printed through "%s", because a player name may itself contain a percent sign.
    CONS_Printf("%s", line);
    return;
  }

  if (!source->player) {
    if (source->type == MT_BARREL) {
      // The player who set the barrel off, as stored by P_KillMobj.
      const MapObject* const by = source->target;
      if (by && by->player)
        formatObituary(line, sizeof line, text[460], name, player_names[slotOf(by->player)]);
      else
        formatObituary(line, sizeof line, text[461], name, nullptr);
    } else {
      formatObituary(line, sizeof line, text[monsterObituary(source->type)], name, nullptr);
    }
    CONS_Printf("%s", line);
    return;
  }

  int row;
  // Tested first, so that one's own rocket counts as suicide and not as a rocket kill.
  if (source->player == victim->player) {
    row = 443;
  } else if (victim->health < -9000) {
    // Only damage on the scale of a telefrag gets this low: 100 health less 10000 leaves -9900.
    row = 444;
  } else if (!inflictor) {
    // Without an inflictor the weapon in hand is the only clue.
    row = weaponObituary(victim, source->player->readyweapon);
  } else if (inflictor->type == MT_PLASMA) {
    // A known projectile decides the row by itself, since the shooter may have changed weapons
    // while it was in flight.
    row = 451;
  } else if (inflictor->type == MT_ROCKET) {
    row = rocketObituary(victim);
  } else if (inflictor->type == MT_BFG || inflictor->type == MT_EXTRABFG) {
    row = 452;
  } else {
    row = weaponObituary(victim, source->player->readyweapon);
  }
  formatObituary(line, sizeof line, text[row], name, player_names[slotOf(source->player)]);
  CONS_Printf("%s", line);
  if (cv_splitscreen.value) CONS_Printf("\4%s", line);
}

// P_KillMobj calls this after adding the frag, so the kill that reaches the limit ends the level
// at once.
void P_CheckFragLimit(Player* player) {
  // A limit of zero or less means no limit.
  if (!player || cv_fraglimit.value <= 0) return;
  if (cv_teamplay.value) {
    // In team play the frags of all players on the same team are added up, in 64 bits, and
    // compared with the limit.
    int64_t sum = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
      if (ST_SameTeam(player, &players[i])) sum += ST_PlayerFrags(i);
    if (sum >= cv_fraglimit.value) G_ExitLevel();
  } else if (ST_PlayerFrags(slotOf(player)) >= cv_fraglimit.value) {
    G_ExitLevel();
  }
}
