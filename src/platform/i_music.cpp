#include "platform/i_music.h"

// The platform's MIDI driver is not registered yet: music stays silent.
int I_MusicDriverInit() { return 1; }

// The music driver registry is not built yet: no driver plays.
int I_InitMusic() { return 0; }
void I_UpdateMusic() {}
