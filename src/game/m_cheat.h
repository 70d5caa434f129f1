// Typed cheats.
#pragma once

#include <cstdint>

#include "game/d_event.h"

// Rule numbers of the cheats; patches may change them.
extern int32_t god_health;  // health of god mode and of "gimme health"
extern int32_t mxfa_armor, mxfa_armor_class;    // weapons-and-ammo cheat, "gimme armor"
extern int32_t mxkfa_armor, mxkfa_armor_class;  // the cheat that adds the keys

void cht_Init();
int cht_Responder(InputEvent* event);
// Cheat console commands.
void Command_CheatNoClip_f();
void Command_CheatGod_f();
void Command_CheatGimme_f();
void Command_CheatSummon_f();
void Command_CheatSummonFriend_f();
