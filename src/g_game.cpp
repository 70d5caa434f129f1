#include "g_game.h"

bool demorecording = false;

int G_CheckDemoStatus() { return 0; }

int32_t gamestate = GS_NULL;
int32_t multiplayer = 0;
Angle localangle[4];
int32_t localaiming[4];

int16_t G_ClipAimingPitch(int32_t* aiming) {
  constexpr int32_t limit = 0x16E00000;
  if (*aiming > limit) *aiming = limit;
  if (*aiming < -limit) *aiming = -limit;
  return static_cast<int16_t>(*aiming >> 16);
}

// The player slots.
Player players[MAXPLAYERS];
int32_t playeringame[MAXPLAYERS];
int consoleplayer[4];
int displayplayer[4];
