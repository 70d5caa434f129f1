#include "p_info.h"

// Level information is not built yet.
void P_Info_AddCommands() {}
