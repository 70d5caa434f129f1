#include "p_spec.h"

int32_t totalsecret = 0;

void P_SpawnSpecials() {}
void P_InitPicAnims() {}
void P_SetupLevelFlatAnims() {}
