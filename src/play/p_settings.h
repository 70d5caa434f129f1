// Play settings the renderer shows: how long blood stays on the floor and
// whether the frame table's translucency levels apply, both written into
// the frame table; and the smoke trail of rockets and charging skulls.
#pragma once

#include "core/command.h"

struct MapObject;

extern ConsoleVariable cv_bloodtime;
extern ConsoleVariable cv_translucency;

void BloodTime_OnChange();
void Translucency_OnChange();
// Clears the translucency bits of states first..last (only first when last
// is smaller), then stores `level` in them unless levels are being cleared.
void R_SetTrans(int first, int last, int level);
// Sets or clears the smoke-shade bit of the same range of states.
void R_SetSmokeShade(int first, int last, int on);
// Writes the translucency levels of the effect states.
void P_SetTranslucencies();
// A state action: a smoke puff behind the thing on every fourth game tic.
void A_SmokeTrailer(MapObject* thing);
