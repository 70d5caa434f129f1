// Weapons and the player's weapon sprites: raising, lowering and readying
// weapons, the ammunition checks with the automatic switch, and every
// weapon attack. Owns the weapon sprites' state machine and bulletslope.
#pragma once

#include "core/vantor.h"

struct MapObject;
struct Player;
struct WeaponSprite;

// Screen heights of the weapon sprite: raised and lowered.
constexpr Fixed WEAPONTOP = 32 * FRACUNIT;
constexpr Fixed WEAPONBOTTOM = 128 * FRACUNIT;

// The slope of the last P_BulletSlope.
extern Fixed bulletslope;

void A_Light0(Player* player, WeaponSprite* psp);
void A_Light1(Player* player, WeaponSprite* psp);
void A_Light2(Player* player, WeaponSprite* psp);
void A_WeaponReady(Player* player, WeaponSprite* psp);
void A_TicWeapon(Player* player, WeaponSprite* psp);
void A_Lower(Player* player, WeaponSprite* psp);
void A_Raise(Player* player, WeaponSprite* psp);
void A_ReFire(Player* player, WeaponSprite* psp);
void A_CheckReload(Player* player, WeaponSprite* psp);
void A_GunFlash(Player* player, WeaponSprite* psp);
void A_Punch(Player* player, WeaponSprite* psp);
void A_Saw(Player* player, WeaponSprite* psp);
void A_FirePistol(Player* player, WeaponSprite* psp);
void A_FireShotgun(Player* player, WeaponSprite* psp);
void A_FireShotgun2(Player* player, WeaponSprite* psp);
void A_FireCGun(Player* player, WeaponSprite* psp);
void A_FireMissile(Player* player, WeaponSprite* psp);
void A_FirePlasma(Player* player, WeaponSprite* psp);
void A_BFGsound(Player* player, WeaponSprite* psp);
void A_FireBFG(Player* player, WeaponSprite* psp);

// Runs on the spray weapon's ball (a map object) when it explodes.
void A_BFGSpray(MapObject* mo);

// Puts weapon sprite `position` (0 weapon, 1 flash) into a state and runs
// its actions; state 0 switches the sprite off.
void P_SetPsprite(Player* player, int position, int32_t state);
// Starts raising the pending weapon (none pending: the ready one).
void P_BringUpWeapon(Player* player);
// 1 when the ready weapon can fire; else starts the switch and returns 0.
int P_CheckAmmo(Player* player);
// Fires the ready weapon when it has ammunition.
void P_FireWeapon(Player* player);
// Lowers the weapon of a dying player.
void P_DropWeapon(Player* player);
// Puts the ready weapon's sprite up on a new body.
void P_SetupPsprites(Player* player);
// Advances the weapon sprites by one tic.
void P_MovePsprites(Player* player);
// The slope of a hitscan shot of mo, auto-aimed when the settings allow,
// into bulletslope.
void P_BulletSlope(MapObject* mo);
// One bullet along bulletslope; inaccurate ones spread sideways.
void P_GunShot(MapObject* mo, bool accurate);
