// Pickups and damage arrive with their own module; until then nothing is
// picked up and nothing is hurt.
#include "play/p_inter.h"

// Weak until then, so the play tests can stand in for them and record the
// calls.
__attribute__((weak)) int P_DamageMobj(MapObject*, MapObject*, MapObject*, int32_t) { return 0; }
__attribute__((weak)) void P_TouchSpecialThing(MapObject*, MapObject*) {}

#include "game/d_player.h"

void P_KillMobj(MapObject*, MapObject*, MapObject*) {}
int FindBestWeapon(Player* player) { return player ? player->readyweapon : 0; }
void P_CheckFragLimit(Player*) {}
