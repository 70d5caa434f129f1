// Game flow: demos.
#pragma once

// A demo file is being recorded.
extern bool demorecording;

// Ends the demo being played or recorded. 1 when the demo state ended.
int G_CheckDemoStatus();

// ---- Game state, local views and pitch (placeholders) ---------------------

#include "d_player.h"
#include "vantor.h"

enum GameState : int32_t { GS_NULL = 0, GS_LEVEL = 1, GS_INTERMISSION = 2, GS_FINALE = 3, GS_DEMOSCREEN = 4 };
extern int32_t gamestate;
extern int32_t multiplayer;
// View angle and pitch of each local screen.
extern Angle localangle[4];
extern int32_t localaiming[4];
// Limits the pitch to -0x16E00000..0x16E00000 in place; returns its upper
// 16 bits.
int16_t G_ClipAimingPitch(int32_t* aiming);
