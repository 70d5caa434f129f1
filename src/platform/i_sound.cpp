/*
 * Satisfies the sound interface with empty bodies: queries answer null or 0, and both start calls
 * return -1, so a caller never gets a channel number it would later have to stop.
 */
#include "platform/i_sound.h"

void I_StartupSound() {}
void I_ShutdownSound() {}
void I_UpdateSound() {}
void I_SubmitSound() {}
void I_UpdateSoundParams(int, int, int, int) {}
void I_UpdateSoundCache() {}
void I_SetSfxVolume(int) {}
void I_StopSound(int) {}
void I_FreeSfx(void*) {}
void I_CutOrigonator(void*) {}
void I_UpdateSound_sdl() {}
void I_SOUND_MakeDigital() {}
void I_SOUND_MakeAnalog() {}
void I_SOUND_DestroyDigital() {}
void I_SOUND_DestroyAnalog() {}
void* I_GetSfx(void*) { return nullptr; }
int I_SoundIsPlaying(int) { return 0; }
int I_StartSound(int, int, int, int, int) { return -1; }
int I_StartSoundEx(int, int, int, int, int, void*) { return -1; }
