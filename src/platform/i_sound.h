// Sound effects of the back end. This platform plays none: every entry point
// accepts its call and reports that nothing is playing.
#pragma once

void I_StartupSound();
void I_ShutdownSound();
void I_UpdateSound();
void I_SubmitSound();
void I_UpdateSoundParams(int channel, int volume, int separation, int pitch);
void I_UpdateSoundCache();
void I_SetSfxVolume(int volume);
void I_StopSound(int channel);
void I_FreeSfx(void* sfx);
void I_CutOrigonator(void* origin);
void I_UpdateSound_sdl();
void I_SOUND_MakeDigital();
void I_SOUND_MakeAnalog();
void I_SOUND_DestroyDigital();
void I_SOUND_DestroyAnalog();
// The sample data of a sound, or NULL: there is none to load.
void* I_GetSfx(void* sfx);
int I_SoundIsPlaying(int channel);
// The channel the sound plays on, -1: no channel.
int I_StartSound(int id, int volume, int separation, int pitch, int priority);
int I_StartSoundEx(int id, int volume, int separation, int pitch, int priority, void* origin);
