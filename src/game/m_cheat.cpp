#include "game/m_cheat.h"

int32_t god_health = 100;
int32_t mxfa_armor = 200;
int32_t mxfa_armor_class = 2;
int32_t mxkfa_armor = 200;
int32_t mxkfa_armor_class = 2;

// Typed cheats are not built yet.
void cht_Init() {}
int cht_Responder(InputEvent*) { return 0; }
void Command_CheatNoClip_f() {}
void Command_CheatGod_f() {}
void Command_CheatGimme_f() {}
void Command_CheatSummon_f() {}
void Command_CheatSummonFriend_f() {}
