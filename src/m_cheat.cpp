#include "m_cheat.h"

// Typed cheats are not built yet.
void cht_Init() {}
int cht_Responder(InputEvent*) { return 0; }
