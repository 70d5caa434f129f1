// Pickups and damage arrive with their own module; until then nothing is
// picked up and nothing is hurt.
#include "p_inter.h"

int P_DamageMobj(MapObject*, MapObject*, MapObject*, int32_t) { return 0; }
void P_TouchSpecialThing(MapObject*, MapObject*) {}

#include "d_player.h"

void P_KillMobj(MapObject*, MapObject*, MapObject*) {}
int FindBestWeapon(Player* player) { return player ? player->readyweapon : 0; }
void P_CheckFragLimit(Player*) {}
