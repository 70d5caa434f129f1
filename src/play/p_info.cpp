#include "play/p_info.h"

// Level information is not built yet.
void P_Info_AddCommands() {}

static char emptyname[1] = "";
char* info_skyname = emptyname;

void P_LoadLevelInfo(int) {}
