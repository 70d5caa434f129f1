#include "i_music.h"

// The platform's MIDI driver is not registered yet: music stays silent.
int I_MusicDriverInit() { return 1; }
