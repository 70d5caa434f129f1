/*
 * Plays one song at a time through the music registry, while the sound-effect calls do nothing.
 * S_Init has to find a driver first: while l_MusicOK is zero, no song is started, paused or
 * stopped. S_Start and S_ChangeMusic turn level and row numbers into a stem for S_ChangeMusicName,
 * which replaces the song held in l_CurrentSong.
 */
#include "core/s_sound.h"

#include <glib.h>

#include "core/m_argv.h"
#include "core/sounds.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "platform/i_music.h"
#include "platform/i_sound.h"

int32_t l_SoundOK = 0;
int32_t l_MusicOK = 0;
int32_t l_CurrentSong = 0;

void S_RegisterSoundStuff() {}

void S_Init(int, int) {
  if (!M_CheckParm("-nosfx")) I_StartupSound();
  if (!M_CheckParm("-nomusic")) l_MusicOK = I_InitMusic() ? 1 : 0;
}

void S_UpdateSounds() {}
void S_StartSound(void*, int) {}
void S_StartSoundAtVolume(void*, int, int) {}
void S_StartSoundName(void*, const char*) {}
void S_StopSound(void*) {}
void S_StopSounds() {}
int S_SoundPlaying(void*, int) { return 0; }
void S_SetSfxVolume(int) {}
void S_SetMusicVolume(int) {}
int S_AdjustSoundParamsEx(void*, void*, int*, int*, int*) { return -1; }

void S_StopMusic() {
  if (!l_MusicOK || !l_CurrentSong) return;
  I_StopSong(l_CurrentSong);
  I_UnRegisterSong(l_CurrentSong);
  l_CurrentSong = 0;
}

void S_ChangeMusicName(const char* stem, int looping) {
  if (!stem || !l_MusicOK) return;
  char name[11];
  g_snprintf(name, sizeof name, "D_%s", stem);
  for (char* c = name; *c; ++c) *c = g_ascii_toupper(*c);
  // The old song ends before the new one is registered, so a failed registration leaves
  // l_CurrentSong at 0 and no music playing. Naming the current song restarts it.
  S_StopMusic();
  const int song = I_RegisterSong(name);
  if (!song) return;
  l_CurrentSong = song;
  I_PlaySong(song, looping);
}

void S_ChangeMusic(int musicnum, int looping) {
  if (musicnum < 0 || musicnum >= NUMMUSIC || !l_MusicOK) return;
  S_ChangeMusicName(S_music[musicnum].name, looping);
}

void S_PauseMusic() {
  if (l_MusicOK && l_CurrentSong) I_PauseSong(l_CurrentSong);
}

void S_ResumeMusic() {
  if (l_MusicOK && l_CurrentSong) I_ResumeSong(l_CurrentSong);
}

void S_Start() {
  if (!l_MusicOK) return;
  if (gamemode == commercial) {
    S_ChangeMusic(mus_map01 - 1 + gamemap, 1);
  } else if (gameepisode >= 1 && gameepisode <= 3) {
    // Each episode has nine rows: episode 2, map 3 gives 1 * 9 + 3 = 12, the row of "e2m3".
    S_ChangeMusic((gameepisode - 1) * 9 + gamemap, 1);
  } else if (gameepisode == 4) {
    // The fourth episode reuses the other episodes' music, for maps 1 to 9.
    static const int c_Episode4[9] = {mus_e3m4, mus_e3m2, mus_e3m3, mus_e1m5, mus_e2m7,
                                      mus_e2m4, mus_e2m6, mus_e2m5, mus_e1m9};
    if (gamemap >= 1 && gamemap <= 9) S_ChangeMusic(c_Episode4[gamemap - 1], 1);
  }
}

void SetChannelsNum() {}
void Command_SoundReset_f() {}
