#include "game/m_cheat.h"

// Typed cheats are not built yet.
void cht_Init() {}
int cht_Responder(InputEvent*) { return 0; }
void Command_CheatNoClip_f() {}
void Command_CheatGod_f() {}
void Command_CheatGimme_f() {}
void Command_CheatSummon_f() {}
void Command_CheatSummonFriend_f() {}
