#include "core/s_sound.h"

// The sound front end is not built yet: the game is silent.
void S_RegisterSoundStuff() {}
void S_Init() {}
void S_UpdateSounds() {}

void S_StartSound(void*, int) {}
void S_StopSound(void*) {}
void S_StopSounds() {}
void S_Start() {}
void S_PauseMusic() {}
void S_ChangeMusic(int, int) {}
void S_ResumeMusic() {}
void SetChannelsNum() {}
void Command_SoundReset_f() {}
