#include "game/p_demcmp.h"

// The compatibility settings are not built yet.
void DC_RegisterDemoCompVars() {}
void DC_SetMenuGameOptions(int) {}
