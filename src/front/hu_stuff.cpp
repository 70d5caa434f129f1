#include "front/hu_stuff.h"

// The heads-up display is not built yet: it shows nothing and uses nothing.
void HU_Init() {}
void HU_LoadWadData() {}
void HU_UnloadWadData() {}
void HU_HackChatmacros() {}
int HU_Responder(InputEvent*) { return 0; }
void HU_Drawer() {}
void HU_Erase() {}
void HU_ClearTips() {}
int playerdeadview = 0;
void HU_Ticker() {}
void HU_Start() {}
void HU_ClearQXPics() {}
void Command_Chatmacro_f() {}
void TeamPlay_OnChange() {}
int HU_CreateTeamFragTbl(TeamFragRow*, int*, int (*)[32]) { return 0; }
