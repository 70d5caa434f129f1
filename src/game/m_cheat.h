// Typed cheats and the cheat console commands of a single-player game:
// owns the scrambled key sequences, their typing positions and the rule
// numbers the cheats give.
#pragma once

#include <cstdint>

#include "game/d_event.h"

// Rule numbers of the cheats; patches may change them.
extern int32_t god_health;  // health of god mode and of "gimme health"
extern int32_t mxfa_armor, mxfa_armor_class;    // weapons-and-ammo cheat, "gimme armor"
extern int32_t mxkfa_armor, mxkfa_armor_class;  // the cheat that adds the keys

// Reserved bytes of a sequence: parameter slot, start of the parameters,
// end of the sequence. Every other byte is a key in scrambled form.
enum : uint8_t { CHEAT_SLOT = 0, CHEAT_PARAMS = 1, CHEAT_END = 0xff };

struct CheatSeq {
  uint8_t* sequence;
  uint8_t* position;  // next expected byte; NULL counts as the start
};

extern uint8_t cheat_xlate_table[256];
// The scrambled form of a byte: one fixed permutation of its bit positions.
constexpr uint8_t CHEAT_SCRAMBLE(uint8_t b) { return static_cast<uint8_t>((b << 3) | (b >> 5)); }

extern CheatSeq cheat_amap, cheat_god, cheat_ammonokey, cheat_ammo, cheat_mus, cheat_cd;
extern CheatSeq cheat_noclip, cheat_commercial_noclip, cheat_powerup[7];
extern CheatSeq cheat_choppers, cheat_mypos, cheat_fly_around, cheat_clev;

void cht_Init();
// 1 when `key` completes the sequence.
int cht_CheckCheat(CheatSeq* cheat, int key);
// Copies the typed parameter keys into buffer (terminated; 3 bytes for two
// slots) and empties the slots.
void cht_GetParam(CheatSeq* cheat, char* buffer);
// Watches key-down events in a level; always 0 (the event goes on).
int cht_Responder(InputEvent* event);
// Cheat console commands.
void Command_CheatNoClip_f();
void Command_CheatGod_f();
void Command_CheatGimme_f();
void Command_CheatSummon_f();
void Command_CheatSummonFriend_f();
