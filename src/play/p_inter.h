// Pickups, damage and death.
#pragma once

#include <cstdint>

struct MapObject;

// Rule numbers of pickups; patches may change them.
extern int32_t MAXHEALTH;          // normal health limit; bonuses reach twice this
extern int32_t mega_health;        // health set by the megasphere
extern int32_t soul_health;        // health added by the soulsphere
extern int32_t maxsoul;            // soulsphere health limit
extern int32_t green_armor_class;  // armour points are class x 100
extern int32_t blue_armor_class;
extern int32_t max_armor;          // armour bonus limit
extern int32_t clipammo[4];        // ammunition of one small pickup, by type
extern int32_t GetWeaponAmmo[9];   // ammunition given with a placed weapon

// Damages target; inflictor is what hit, source whom to blame (both may be
// null). 1 when damage was applied, 0 when refused.
int P_DamageMobj(MapObject* target, MapObject* inflictor, MapObject* source, int32_t damage);
// The toucher picks up the special item.
void P_TouchSpecialThing(MapObject* special, MapObject* toucher);

struct Player;

// Gives power `power` (0-5) to the player; 0 when refused.
int P_GivePower(Player* player, int power);
// Kills `target`; `source` gets the credit.
void P_KillMobj(MapObject* target, MapObject* inflictor, MapObject* source);
// The owned weapon with ammunition that the player prefers.
int FindBestWeapon(Player* player);
// Ends the level when the player reached the frag limit.
void P_CheckFragLimit(Player* player);
