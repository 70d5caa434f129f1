/*
 * Holds the secret total, zero at first; the functions change nothing, and P_GetThingFloorType
 * answers 0 for any object.
 */
#include "p_spec.h"

int32_t totalsecret = 0;

void P_SpawnSpecials() {}
void P_InitPicAnims() {}
void P_SetupLevelFlatAnims() {}

void P_UpdateSpecials() {}
int P_GetThingFloorType(MapObject*) { return 0; }
void P_CrossSpecialLine(int, int, MapObject*) {}
void P_ShootSpecialLine(MapObject*, Line*) {}
