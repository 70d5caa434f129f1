// Typed cheats.
#pragma once

#include "game/d_event.h"

void cht_Init();
int cht_Responder(InputEvent* event);
// Cheat console commands.
void Command_CheatNoClip_f();
void Command_CheatGod_f();
void Command_CheatGimme_f();
void Command_CheatSummon_f();
void Command_CheatSummonFriend_f();
