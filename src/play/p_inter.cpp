// Pickups and damage arrive with their own module; until then nothing is
// picked up and nothing is hurt.
#include "play/p_inter.h"

int32_t MAXHEALTH = 100;
int32_t mega_health = 200;
int32_t soul_health = 100;
int32_t maxsoul = 200;
int32_t green_armor_class = 1;
int32_t blue_armor_class = 2;
int32_t max_armor = 200;
int32_t clipammo[4] = {10, 4, 20, 1};
int32_t GetWeaponAmmo[9] = {0, 20, 8, 20, 2, 40, 40, 0, 8};

// Weak until then, so the play tests can stand in for them and record the
// calls.
__attribute__((weak)) int P_DamageMobj(MapObject*, MapObject*, MapObject*, int32_t) { return 0; }
__attribute__((weak)) void P_TouchSpecialThing(MapObject*, MapObject*) {}

#include "game/d_player.h"

int P_GivePower(Player*, int) { return 0; }
void P_KillMobj(MapObject*, MapObject*, MapObject*) {}
int FindBestWeapon(Player* player) { return player ? player->readyweapon : 0; }
void P_CheckFragLimit(Player*) {}
