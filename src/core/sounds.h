// The sound-effect and music tables: fixed rows that patches may rename,
// and rows added while the program runs (skin sounds, extra music).
#pragma once

#include "core/vantor.h"

// Rows of S_sfx. Rows from sfx_freeslot0 on are filled at run time.
enum SfxNum : int32_t {
  sfx_none, sfx_pistol, sfx_shotgn, sfx_sgcock, sfx_dshtgn, sfx_dbopn, sfx_dbcls, sfx_dbload, sfx_plasma, sfx_bfg,  // 0
  sfx_sawup, sfx_sawidl, sfx_sawful, sfx_sawhit, sfx_rlaunc, sfx_rxplod, sfx_firsht, sfx_firxpl, sfx_pstart, sfx_pstop,  // 10
  sfx_doropn, sfx_dorcls, sfx_stnmov, sfx_swtchn, sfx_swtchx, sfx_plpain, sfx_dmpain, sfx_popain, sfx_vipain, sfx_mnpain,  // 20
  sfx_pepain, sfx_slop, sfx_itemup, sfx_wpnup, sfx_oof, sfx_telept, sfx_posit1, sfx_posit2, sfx_posit3, sfx_bgsit1,  // 30
  sfx_bgsit2, sfx_sgtsit, sfx_cacsit, sfx_brssit, sfx_cybsit, sfx_spisit, sfx_bspsit, sfx_kntsit, sfx_vilsit, sfx_mansit,  // 40
  sfx_pesit, sfx_sklatk, sfx_sgtatk, sfx_skepch, sfx_vilatk, sfx_claw, sfx_skeswg, sfx_pldeth, sfx_pdiehi, sfx_podth1,  // 50
  sfx_podth2, sfx_podth3, sfx_bgdth1, sfx_bgdth2, sfx_sgtdth, sfx_cacdth, sfx_skldth, sfx_brsdth, sfx_cybdth, sfx_spidth,  // 60
  sfx_bspdth, sfx_vildth, sfx_kntdth, sfx_pedth, sfx_skedth, sfx_posact, sfx_bgact, sfx_dmact, sfx_bspact, sfx_bspwlk,  // 70
  sfx_vilact, sfx_noway, sfx_barexp, sfx_punch, sfx_hoof, sfx_metal, sfx_chgun, sfx_tink, sfx_bdopn, sfx_bdcls,  // 80
  sfx_itmbk, sfx_flame, sfx_flamst, sfx_getpow, sfx_bospit, sfx_boscub, sfx_bossit, sfx_bospn, sfx_bosdth, sfx_manatk,  // 90
  sfx_mandth, sfx_sssit, sfx_ssdth, sfx_mirkpn, sfx_mirkdt, sfx_skeact, sfx_skesit, sfx_skeatk, sfx_radio, sfx_jump,  // 100
  sfx_ouch, sfx_gloop, sfx_splash, sfx_floush,  // 110
  sfx_freeslot0 = 114,
  NUMSFX = 434
};
constexpr int NUMFIXEDSFX = sfx_freeslot0;

// Rows of S_music. Rows from mus_firstfree to mus_lastfree are filled at run
// time; the last row stays empty.
enum MusicNum : int32_t {
  mus_None, mus_e1m1, mus_e1m2, mus_e1m3, mus_e1m4, mus_e1m5, mus_e1m6, mus_e1m7, mus_e1m8, mus_e1m9,  // 0
  mus_e2m1, mus_e2m2, mus_e2m3, mus_e2m4, mus_e2m5, mus_e2m6, mus_e2m7, mus_e2m8, mus_e2m9, mus_e3m1,  // 10
  mus_e3m2, mus_e3m3, mus_e3m4, mus_e3m5, mus_e3m6, mus_e3m7, mus_e3m8, mus_e3m9, mus_inter, mus_title,  // 20
  mus_ending, mus_finale, mus_titlea, mus_map01, mus_map02, mus_map03, mus_map04, mus_map05, mus_map06, mus_map07,  // 30
  mus_map08, mus_map09, mus_map10, mus_map11, mus_map12, mus_map13, mus_map14, mus_map15, mus_map16, mus_map17,  // 40
  mus_map18, mus_map19, mus_map20, mus_map21, mus_map22, mus_map23, mus_map24, mus_map25, mus_map26, mus_map27,  // 50
  mus_map28, mus_map29, mus_map30, mus_map31, mus_map32, mus_story, mus_title2, mus_inter2,  // 60
  mus_firstfree = 68,
  mus_lastfree = 130,
  NUMMUSIC = 132
};

// Stems of the fixed rows live in writable storage of this many bytes, so a
// patch may rename them in place (at most 6 characters).
constexpr int SFXNAMESIZE = 7;
constexpr int MUSICNAMESIZE = 7;

struct SfxInfo {
  char* name;  // sound stem; the lump is "DS" + stem; null or empty: free row
  int32_t exclusive;  // 1: only one instance at a time
  int32_t priority;
  SfxInfo* link;  // row whose sound is played instead, or null
  int32_t pitch;   // for a linked sound; -1 default
  int32_t volume;  // for a linked sound; -1 default
  void* data;      // cached sound data; never filled
  int32_t skinslot;  // slot in a skin's sound list (0-9), -1 none
  int32_t reserved1;
  int32_t reserved2;
};

struct MusicInfo {
  char* name;    // music stem; the lump is "D_" + stem; null: empty row
  int32_t lump;  // lump number of rows added at run time
  void* data;
  int32_t handle;  // not used
};

// Skin sound slots (SfxInfo::skinslot).
enum SkinSoundSlot : int32_t {
  SKSPLPAIN, SKSSLOP, SKSOOF, SKSPLDETH, SKSPDIEHI, SKSNOWAY, SKSPUNCH, SKSRADIO, SKSJUMP, SKSOUCH,
  NUMSKINSOUNDS
};

extern SfxInfo S_sfx[NUMSFX];
extern MusicInfo S_music[NUMMUSIC];

// Empties the names of the run-time rows.
void S_InitRuntimeSounds();
// Puts a sound in the first free run-time row and returns the row; 0 with a
// console message when every row is taken.
int S_AddSoundFx(const char* name, int exclusive);
// Frees a run-time row's name.
void S_RemoveSoundFx(int id);
// Puts a music in the first free run-time row and returns the row; 0 with a
// console message when every row is taken.
int S_AddMusic(const char* name);
// The row whose stem equals name (any case), added when there is none.
int S_FindMusic(const char* name);
