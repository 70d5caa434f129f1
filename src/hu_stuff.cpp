#include "hu_stuff.h"

// The heads-up display is not built yet: it shows nothing and uses nothing.
void HU_Init() {}
void HU_LoadWadData() {}
void HU_UnloadWadData() {}
void HU_HackChatmacros() {}
int HU_Responder(InputEvent*) { return 0; }
void HU_Drawer() {}
void HU_Erase() {}
void HU_ClearTips() {}
