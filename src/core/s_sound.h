// Sound and music front end: sound effects are accepted everywhere and make
// no sound; music rows and stems become songs of the music registry, and the
// front end keeps the one current song.
#pragma once

#include <cstdint>

extern int32_t l_SoundOK;  // a sound-effect device started (never, here)
extern int32_t l_MusicOK;  // the music layer has a driver
extern int32_t l_CurrentSong;  // the registered song of the current music, 0 none

void S_RegisterSoundStuff();
// Starts the music layer unless "-nomusic" is given; the volumes are not
// used.
void S_Init(int sfxvolume = 0, int musicvolume = 0);
void S_UpdateSounds();

// Sound effects of an origin (a map object or any record with its head).
void S_StartSound(void* origin, int sfx_id);
void S_StartSoundAtVolume(void* origin, int sfx_id, int volume);
void S_StartSoundName(void* origin, const char* name);
void S_StopSound(void* origin);
// Stops every sound (level set-up).
void S_StopSounds();
int S_SoundPlaying(void* origin, int sfx_id);
void S_SetSfxVolume(int volume);
void S_SetMusicVolume(int volume);
int S_AdjustSoundParamsEx(void* listener, void* source, int* volume, int* separation, int* pitch);

// Starts the music of the level just loaded.
void S_Start();
void S_PauseMusic();
void S_ResumeMusic();
// Plays row `musicnum` of the music table; rows outside it are ignored.
void S_ChangeMusic(int musicnum, int looping);
// Plays the lump "D_" + stem, stopping the current music first.
void S_ChangeMusicName(const char* stem, int looping);
void S_StopMusic();
// Change action of "snd_channels" and handler of "snd_reset": nothing.
void SetChannelsNum();
void Command_SoundReset_f();
