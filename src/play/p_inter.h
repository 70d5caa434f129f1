// Pickups, damage and death.
#pragma once

#include <cstdint>

struct MapObject;

// Damages target; inflictor is what hit, source whom to blame (both may be
// null). 1 when damage was applied, 0 when refused.
int P_DamageMobj(MapObject* target, MapObject* inflictor, MapObject* source, int32_t damage);
// The toucher picks up the special item.
void P_TouchSpecialThing(MapObject* special, MapObject* toucher);

struct Player;

// Kills `target`; `source` gets the credit.
void P_KillMobj(MapObject* target, MapObject* inflictor, MapObject* source);
// The owned weapon with ammunition that the player prefers.
int FindBestWeapon(Player* player);
// Ends the level when the player reached the frag limit.
void P_CheckFragLimit(Player* player);
