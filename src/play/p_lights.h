// Sector lighting effects: the flicker, flash, strobe, glow and fade
// thinkers and the line actions that set the light of tagged sectors.
// Owns the light thinker records (level thinkers).
#pragma once

#include <cstdint>

#include "play/p_mobj.h"

struct Line;
struct Sector;

struct FireFlicker {
  Thinker thinker;
  Sector* sector;
  int32_t count;
  int32_t maxlight;
  int32_t minlight;
};

struct LightFlash {
  Thinker thinker;
  Sector* sector;
  int32_t count;
  int32_t maxlight;
  int32_t minlight;
  int32_t maxtime;
  int32_t mintime;
};

struct Strobe {
  Thinker thinker;
  Sector* sector;
  int32_t count;
  int32_t minlight;
  int32_t maxlight;
  int32_t darktime;
  int32_t brighttime;
};

struct Glow {
  Thinker thinker;
  Sector* sector;
  int32_t minlight;
  int32_t maxlight;
  int32_t direction;  // -1 dimming, 1 brightening
};

struct LightFade {
  Thinker thinker;
  Sector* sector;
  int32_t destlevel;
  int32_t step;  // light units per tic
};

constexpr int32_t GLOWSPEED = 8;
constexpr int32_t STROBEBRIGHT = 5;
constexpr int32_t FASTDARK = 15;
constexpr int32_t SLOWDARK = 35;

void T_FireFlicker(FireFlicker* flick);
void T_LightFlash(LightFlash* flash);
void T_StrobeFlash(Strobe* strobe);
void T_Glow(Glow* glow);
void T_LightFade(LightFade* fade);

void P_SpawnFireFlicker(Sector* sector);
void P_SpawnLightFlash(Sector* sector);
void P_SpawnStrobeFlash(Sector* sector, int darktime, int inSync);
void P_SpawnGlowingLight(Sector* sector);
// Fades every sector with the tag to `level` by `step` a tic; returns -1.
int P_FadeLight(int tag, int level, int step);

int EV_StartLightStrobing(Line* line);
int EV_TurnTagLightsOff(Line* line);
int EV_LightTurnOn(Line* line, int bright);
