#include "front/m_menu.h"

// The menu system is not built yet: it stays closed and uses nothing.
int menuactive = 0;

void M_Init() {}
int M_Responder(InputEvent*) { return 0; }
void M_Ticker() {}
void M_Drawer() {}
void M_StartControlPanel() {}
void M_DumpMenuXML() {}
void M_UnLockGameCVARS() {}
void M_MouseModeChange() {}

int m_endgamegreyed = 1;
void M_SetEndGameGreyed(int greyed) { m_endgamegreyed = greyed; }
