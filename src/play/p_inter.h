// Pickups, damage, death and obituaries: what touching an item gives, how
// damage pushes, is absorbed by armour and kills, what a death leaves and
// which obituary the console shows; the frag limit. Owns the rule values.
#pragma once

#include <cstdint>

#include "core/command.h"

struct MapObject;
struct Player;

// Rule values; patches overwrite several of them.
extern int32_t MAXHEALTH;          // normal health limit; bonuses go to twice it
extern int32_t mega_health;        // health the megasphere sets
extern int32_t soul_health;        // health the soulsphere adds
extern int32_t maxsoul;            // soulsphere limit
extern int32_t green_armor_class;  // armour points are class x 100
extern int32_t blue_armor_class;
extern int32_t max_armor;          // armour bonus limit
extern int32_t clipammo[4];        // ammunition in one small pickup, by type
extern int32_t GetWeaponAmmo[9];   // ammunition given with a placed weapon

// Weapons never use up ammunition; dropping weapons at a player's death.
extern ConsoleVariable cv_infiniteammo;
extern ConsoleVariable cv_fragsweaponfalling;

// The toucher picks up the special item.
void P_TouchSpecialThing(MapObject* special, MapObject* toucher);
// 0 for no ammunition (type 5), a bad type or a full supply; else 1.
int P_GiveAmmo(Player* player, int32_t ammo, int32_t count);
// 1 when the weapon or its ammunition was taken.
int P_GiveWeapon(Player* player, int32_t weapon, int dropped);
// 1 when the power was given.
int P_GivePower(Player* player, int32_t power);
// Health up to the normal limit (30 while morphed); 0 when at the limit.
int P_GiveBody(Player* player, int32_t amount);
// Armour of a class; 0 when the player has at least that much.
int P_GiveArmor(Player* player, int32_t armortype);
// Stores a message for the heads-up display; a priority message stays
// until it is shown.
void P_SetMessage(Player* player, const char* message, int priority);

// The owned weapon with ammunition that the player prefers (0 the fist).
int FindBestWeapon(Player* player);
// Makes the best weapon pending when nothing is pending and it is not the
// one in hand.
void VerifFavoritWeapon(Player* player);

// Damages target; inflictor is what hit, source whom to blame (both may be
// null). 1 when damage was applied, 0 when refused.
int P_DamageMobj(MapObject* target, MapObject* inflictor, MapObject* source, int32_t damage);
// Kills target; source gets the credit.
void P_KillMobj(MapObject* target, MapObject* inflictor, MapObject* source);
// Prints the obituary of a player's death.
void P_DeathMessages(MapObject* victim, MapObject* inflictor, MapObject* source);
// Ends the level when the player (or his team) reached the frag limit.
void P_CheckFragLimit(Player* player);
