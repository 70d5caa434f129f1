// Table-driven pseudo-random numbers in two independent streams: the play
// stream, which demos and saved games reproduce, and the presentation stream
// for menus, wipes, the status bar and the intermission.
#pragma once

#include "core/vantor.h"

extern const Byte rndtable[256];
extern Byte prndindex;  // position of the play stream
extern Byte rndindex;   // position of the presentation stream

// Next value of the play stream, 0..255.
int P_Random();
// Next play value minus the one after it, -255..255.
int P_SignedRandom();
// Next value of the presentation stream, 0..255.
int M_Random();
// Both streams back to the start of the table.
void M_ClearRandom();

Byte P_GetRandIndex();
void P_SetRandIndex(Byte index);
