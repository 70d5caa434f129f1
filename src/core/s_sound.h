// Sound and music front end.
#pragma once

void S_RegisterSoundStuff();
void S_Init();
void S_UpdateSounds();

// Sound effects of an origin (a map object or any record with its head).
void S_StartSound(void* origin, int sfx_id);
void S_StopSound(void* origin);
// Stops every sound (level set-up).
void S_StopSounds();
// Starts the music of the level just loaded.
void S_Start();
void S_PauseMusic();
// Plays row `musicnum` of the music table; rows outside it are ignored.
void S_ChangeMusic(int musicnum, int looping);
void S_ResumeMusic();
// Change action of "snd_channels" and handler of "snd_reset": nothing.
void SetChannelsNum();
void Command_SoundReset_f();
