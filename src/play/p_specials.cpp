#include "play/p_specials.h"

int32_t totalsecret = 0;

void P_SpawnSpecials() {}
void P_InitPicAnims() {}
void P_SetupLevelFlatAnims() {}

void P_UpdateSpecials() {}
int P_GetThingFloorType(MapObject*) { return 0; }
// Weak until line specials are built, so the play tests can stand in for
// them and record the calls.
__attribute__((weak)) void P_CrossSpecialLine(int, int, MapObject*) {}
__attribute__((weak)) void P_ShootSpecialLine(MapObject*, Line*) {}
void P_PlayerInSpecialSector(Player*) {}
int P_UseSpecialLine(MapObject*, Line*, int) { return 0; }
