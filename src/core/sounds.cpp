// The sound-effect and music tables and their run-time rows.

#include "core/sounds.h"

#include <glib.h>

#include "core/console.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

namespace {

// Writable storage of the fixed stems, so a patch may rename them in place.
char sfxnamestorage[NUMFIXEDSFX][SFXNAMESIZE] = {
    "", "pistol", "shotgn", "sgcock", "dshtgn", "dbopn", "dbcls", "dbload", "plasma", "bfg",
    "sawup", "sawidl", "sawful", "sawhit", "rlaunc", "rxplod", "firsht", "firxpl", "pstart", "pstop",
    "doropn", "dorcls", "stnmov", "swtchn", "swtchx", "plpain", "dmpain", "popain", "vipain", "mnpain",
    "pepain", "slop", "itemup", "wpnup", "oof", "telept", "posit1", "posit2", "posit3", "bgsit1",
    "bgsit2", "sgtsit", "cacsit", "brssit", "cybsit", "spisit", "bspsit", "kntsit", "vilsit", "mansit",
    "pesit", "sklatk", "sgtatk", "skepch", "vilatk", "claw", "skeswg", "pldeth", "pdiehi", "podth1",
    "podth2", "podth3", "bgdth1", "bgdth2", "sgtdth", "cacdth", "skldth", "brsdth", "cybdth", "spidth",
    "bspdth", "vildth", "kntdth", "pedth", "skedth", "posact", "bgact", "dmact", "bspact", "bspwlk",
    "vilact", "noway", "barexp", "punch", "hoof", "metal", "chgun", "tink", "bdopn", "bdcls",
    "itmbk", "flame", "flamst", "getpow", "bospit", "boscub", "bossit", "bospn", "bosdth", "manatk",
    "mandth", "sssit", "ssdth", "mirkpn", "mirkdt", "skeact", "skesit", "skeatk", "radio", "jump",
    "ouch", "gloop", "splash", "floush",
};

// Index n holds the stem of music row n, so the order must match the mus_ numbers. S_Start also
// depends on it: it computes rows as (episode - 1) * 9 + map and mus_map01 - 1 + map, so "e1m1" to
// "e3m9" must fill rows 1 to 27 and the map stems must stay in sequence. Episode 3, map 1 gives 2
// * 9 + 1 = 19, which is "e3m1"; a stem inserted before it would shift every later song.
char musicnamestorage[mus_firstfree][MUSICNAMESIZE] = {
    "", "e1m1", "e1m2", "e1m3", "e1m4", "e1m5", "e1m6", "e1m7", "e1m8", "e1m9",
    "e2m1", "e2m2", "e2m3", "e2m4", "e2m5", "e2m6", "e2m7", "e2m8", "e2m9", "e3m1",
    "e3m2", "e3m3", "e3m4", "e3m5", "e3m6", "e3m7", "e3m8", "e3m9", "inter", "title",
    "ending", "finale", "titlea", "map01", "map02", "map03", "map04", "map05", "map06", "map07",
    "map08", "map09", "map10", "map11", "map12", "map13", "map14", "map15", "map16", "map17",
    "map18", "map19", "map20", "map21", "map22", "map23", "map24", "map25", "map26", "map27",
    "map28", "map29", "map30", "map31", "map32", "story", "title2", "inter2",
};

// A fixed row: no link, default pitch and volume.
constexpr SfxInfo FixedRow(int id, int exclusive, int priority, int skinslot = -1) {
  // The name points into sfxnamestorage, not to a zone block, so it must never reach Z_Free. The
  // functions below that free sound names therefore keep to rows from sfx_freeslot0 on. The last
  // two fields start at 0 here, while S_AddSoundFx starts them at -1.
  return SfxInfo{sfxnamestorage[id], exclusive, priority, nullptr, -1, -1, nullptr, skinslot, 0, 0};
}

}  // namespace

// Rows from sfx_freeslot0 on start empty and are filled by S_AddSoundFx.
SfxInfo S_sfx[NUMSFX] = {
    {nullptr, 0, 0, nullptr, -1, -1, nullptr, -1, 0, 0},  // sfx_none: an empty row
    FixedRow(sfx_pistol, 0, 64),
    FixedRow(sfx_shotgn, 0, 64),
    FixedRow(sfx_sgcock, 0, 64),
    FixedRow(sfx_dshtgn, 0, 64),
    FixedRow(sfx_dbopn, 0, 64),
    FixedRow(sfx_dbcls, 0, 64),
    FixedRow(sfx_dbload, 0, 64),
    FixedRow(sfx_plasma, 0, 64),
    FixedRow(sfx_bfg, 0, 64),
    FixedRow(sfx_sawup, 0, 64),
    FixedRow(sfx_sawidl, 0, 118),
    FixedRow(sfx_sawful, 0, 64),
    FixedRow(sfx_sawhit, 0, 64),
    FixedRow(sfx_rlaunc, 0, 64),
    FixedRow(sfx_rxplod, 0, 70),
    FixedRow(sfx_firsht, 0, 70),
    FixedRow(sfx_firxpl, 0, 70),
    FixedRow(sfx_pstart, 0, 100),
    FixedRow(sfx_pstop, 0, 100),
    FixedRow(sfx_doropn, 0, 100),
    FixedRow(sfx_dorcls, 0, 100),
    FixedRow(sfx_stnmov, 0, 119),
    FixedRow(sfx_swtchn, 0, 78),
    FixedRow(sfx_swtchx, 0, 78),
    FixedRow(sfx_plpain, 0, 96, SKSPLPAIN),
    FixedRow(sfx_dmpain, 0, 96),
    FixedRow(sfx_popain, 0, 96),
    FixedRow(sfx_vipain, 0, 96),
    FixedRow(sfx_mnpain, 0, 96),
    FixedRow(sfx_pepain, 0, 96),
    FixedRow(sfx_slop, 0, 78, SKSSLOP),
    FixedRow(sfx_itemup, 1, 78),
    FixedRow(sfx_wpnup, 1, 78),
    FixedRow(sfx_oof, 0, 96, SKSOOF),
    FixedRow(sfx_telept, 0, 32),
    FixedRow(sfx_posit1, 1, 98),
    FixedRow(sfx_posit2, 1, 98),
    FixedRow(sfx_posit3, 1, 98),
    FixedRow(sfx_bgsit1, 1, 98),
    FixedRow(sfx_bgsit2, 1, 98),
    FixedRow(sfx_sgtsit, 1, 98),
    FixedRow(sfx_cacsit, 1, 98),
    FixedRow(sfx_brssit, 1, 94),
    FixedRow(sfx_cybsit, 1, 92),
    FixedRow(sfx_spisit, 1, 90),
    FixedRow(sfx_bspsit, 1, 90),
    FixedRow(sfx_kntsit, 1, 90),
    FixedRow(sfx_vilsit, 1, 90),
    FixedRow(sfx_mansit, 1, 90),
    FixedRow(sfx_pesit, 1, 90),
    FixedRow(sfx_sklatk, 0, 70),
    FixedRow(sfx_sgtatk, 0, 70),
    FixedRow(sfx_skepch, 0, 70),
    FixedRow(sfx_vilatk, 0, 70),
    FixedRow(sfx_claw, 0, 70),
    FixedRow(sfx_skeswg, 0, 70),
    FixedRow(sfx_pldeth, 0, 32, SKSPLDETH),
    FixedRow(sfx_pdiehi, 0, 32, SKSPDIEHI),
    FixedRow(sfx_podth1, 0, 70),
    FixedRow(sfx_podth2, 0, 70),
    FixedRow(sfx_podth3, 0, 70),
    FixedRow(sfx_bgdth1, 0, 70),
    FixedRow(sfx_bgdth2, 0, 70),
    FixedRow(sfx_sgtdth, 0, 70),
    FixedRow(sfx_cacdth, 0, 70),
    FixedRow(sfx_skldth, 0, 70),
    FixedRow(sfx_brsdth, 0, 32),
    FixedRow(sfx_cybdth, 0, 32),
    FixedRow(sfx_spidth, 0, 32),
    FixedRow(sfx_bspdth, 0, 32),
    FixedRow(sfx_vildth, 0, 32),
    FixedRow(sfx_kntdth, 0, 32),
    FixedRow(sfx_pedth, 0, 32),
    FixedRow(sfx_skedth, 0, 32),
    FixedRow(sfx_posact, 1, 120),
    FixedRow(sfx_bgact, 1, 120),
    FixedRow(sfx_dmact, 1, 120),
    FixedRow(sfx_bspact, 1, 100),
    FixedRow(sfx_bspwlk, 1, 100),
    FixedRow(sfx_vilact, 1, 100),
    FixedRow(sfx_noway, 0, 78, SKSNOWAY),
    FixedRow(sfx_barexp, 0, 60),
    FixedRow(sfx_punch, 0, 64, SKSPUNCH),
    FixedRow(sfx_hoof, 0, 70),
    FixedRow(sfx_metal, 0, 70),
    // The chaingun plays the pistol sound at a higher pitch.
    {sfxnamestorage[sfx_chgun], 0, 64, &S_sfx[sfx_pistol], 150, 0, nullptr, -1, 0, 0},
    FixedRow(sfx_tink, 0, 60),
    FixedRow(sfx_bdopn, 0, 100),
    FixedRow(sfx_bdcls, 0, 100),
    FixedRow(sfx_itmbk, 0, 100),
    FixedRow(sfx_flame, 0, 32),
    FixedRow(sfx_flamst, 0, 32),
    FixedRow(sfx_getpow, 0, 60),
    FixedRow(sfx_bospit, 0, 70),
    FixedRow(sfx_boscub, 0, 70),
    FixedRow(sfx_bossit, 0, 70),
    FixedRow(sfx_bospn, 0, 70),
    FixedRow(sfx_bosdth, 0, 70),
    FixedRow(sfx_manatk, 0, 70),
    FixedRow(sfx_mandth, 0, 70),
    FixedRow(sfx_sssit, 0, 70),
    FixedRow(sfx_ssdth, 0, 70),
    FixedRow(sfx_mirkpn, 0, 70),
    FixedRow(sfx_mirkdt, 0, 70),
    FixedRow(sfx_skeact, 0, 70),
    FixedRow(sfx_skesit, 0, 70),
    FixedRow(sfx_skeatk, 0, 70),
    FixedRow(sfx_radio, 0, 60, SKSRADIO),
    FixedRow(sfx_jump, 0, 60, SKSJUMP),
    FixedRow(sfx_ouch, 0, 64, SKSOUCH),
    FixedRow(sfx_gloop, 0, 60),
    FixedRow(sfx_splash, 0, 64),
    FixedRow(sfx_floush, 0, 64),
};

// Rows 1-67 are the fixed stems; rows mus_firstfree to mus_lastfree are
// filled by S_AddMusic; the last row stays empty.
MusicInfo S_music[NUMMUSIC] = {
    {nullptr, 0, nullptr, 0},  // mus_None: an empty row
    {musicnamestorage[mus_e1m1], 0, nullptr, 0},
    {musicnamestorage[mus_e1m2], 0, nullptr, 0},
    {musicnamestorage[mus_e1m3], 0, nullptr, 0},
    {musicnamestorage[mus_e1m4], 0, nullptr, 0},
    {musicnamestorage[mus_e1m5], 0, nullptr, 0},
    {musicnamestorage[mus_e1m6], 0, nullptr, 0},
    {musicnamestorage[mus_e1m7], 0, nullptr, 0},
    {musicnamestorage[mus_e1m8], 0, nullptr, 0},
    {musicnamestorage[mus_e1m9], 0, nullptr, 0},
    {musicnamestorage[mus_e2m1], 0, nullptr, 0},
    {musicnamestorage[mus_e2m2], 0, nullptr, 0},
    {musicnamestorage[mus_e2m3], 0, nullptr, 0},
    {musicnamestorage[mus_e2m4], 0, nullptr, 0},
    {musicnamestorage[mus_e2m5], 0, nullptr, 0},
    {musicnamestorage[mus_e2m6], 0, nullptr, 0},
    {musicnamestorage[mus_e2m7], 0, nullptr, 0},
    {musicnamestorage[mus_e2m8], 0, nullptr, 0},
    {musicnamestorage[mus_e2m9], 0, nullptr, 0},
    {musicnamestorage[mus_e3m1], 0, nullptr, 0},
    {musicnamestorage[mus_e3m2], 0, nullptr, 0},
    {musicnamestorage[mus_e3m3], 0, nullptr, 0},
    {musicnamestorage[mus_e3m4], 0, nullptr, 0},
    {musicnamestorage[mus_e3m5], 0, nullptr, 0},
    {musicnamestorage[mus_e3m6], 0, nullptr, 0},
    {musicnamestorage[mus_e3m7], 0, nullptr, 0},
    {musicnamestorage[mus_e3m8], 0, nullptr, 0},
    {musicnamestorage[mus_e3m9], 0, nullptr, 0},
    {musicnamestorage[mus_inter], 0, nullptr, 0},
    {musicnamestorage[mus_title], 0, nullptr, 0},
    {musicnamestorage[mus_ending], 0, nullptr, 0},
    {musicnamestorage[mus_finale], 0, nullptr, 0},
    {musicnamestorage[mus_titlea], 0, nullptr, 0},
    {musicnamestorage[mus_map01], 0, nullptr, 0},
    {musicnamestorage[mus_map02], 0, nullptr, 0},
    {musicnamestorage[mus_map03], 0, nullptr, 0},
    {musicnamestorage[mus_map04], 0, nullptr, 0},
    {musicnamestorage[mus_map05], 0, nullptr, 0},
    {musicnamestorage[mus_map06], 0, nullptr, 0},
    {musicnamestorage[mus_map07], 0, nullptr, 0},
    {musicnamestorage[mus_map08], 0, nullptr, 0},
    {musicnamestorage[mus_map09], 0, nullptr, 0},
    {musicnamestorage[mus_map10], 0, nullptr, 0},
    {musicnamestorage[mus_map11], 0, nullptr, 0},
    {musicnamestorage[mus_map12], 0, nullptr, 0},
    {musicnamestorage[mus_map13], 0, nullptr, 0},
    {musicnamestorage[mus_map14], 0, nullptr, 0},
    {musicnamestorage[mus_map15], 0, nullptr, 0},
    {musicnamestorage[mus_map16], 0, nullptr, 0},
    {musicnamestorage[mus_map17], 0, nullptr, 0},
    {musicnamestorage[mus_map18], 0, nullptr, 0},
    {musicnamestorage[mus_map19], 0, nullptr, 0},
    {musicnamestorage[mus_map20], 0, nullptr, 0},
    {musicnamestorage[mus_map21], 0, nullptr, 0},
    {musicnamestorage[mus_map22], 0, nullptr, 0},
    {musicnamestorage[mus_map23], 0, nullptr, 0},
    {musicnamestorage[mus_map24], 0, nullptr, 0},
    {musicnamestorage[mus_map25], 0, nullptr, 0},
    {musicnamestorage[mus_map26], 0, nullptr, 0},
    {musicnamestorage[mus_map27], 0, nullptr, 0},
    {musicnamestorage[mus_map28], 0, nullptr, 0},
    {musicnamestorage[mus_map29], 0, nullptr, 0},
    {musicnamestorage[mus_map30], 0, nullptr, 0},
    {musicnamestorage[mus_map31], 0, nullptr, 0},
    {musicnamestorage[mus_map32], 0, nullptr, 0},
    {musicnamestorage[mus_story], 0, nullptr, 0},
    {musicnamestorage[mus_title2], 0, nullptr, 0},
    {musicnamestorage[mus_inter2], 0, nullptr, 0},
};

namespace {

// A sound row counts as free in two states: with no name, as at start-up or after removal, and
// with an empty name, which S_AddSoundFx itself stores when given NULL. In the second state the
// row still owns a zone block, so whoever reuses the row has to free that block first.
bool IsFree(const char* name) {
  return name == nullptr || name[0] == '\0';
}

}  // namespace

// Returns the added sound rows to the free state. The fixed rows are left out because their names
// are static storage, and the music table is not touched. A name in this range must be null or a
// live zone block; rows that were never filled are null from static initialization and are
// skipped.
void S_InitRuntimeSounds() {
  for (int i = sfx_freeslot0; i < NUMSFX; ++i) {
    if (S_sfx[i].name) Z_Free(S_sfx[i].name);
    // Clearing the pointer keeps a second call from freeing the same block twice. The other fields
    // keep their old values until S_AddSoundFx overwrites the whole row.
    S_sfx[i].name = nullptr;
  }
}

// Takes the lowest free row and returns its number as the sound id, or 0, the empty sfx_none row,
// when none is left. Names are not compared, so adding the same name twice uses two rows.
int S_AddSoundFx(const char* name, int exclusive) {
  for (int i = sfx_freeslot0; i < NUMSFX; ++i) {
    if (!IsFree(S_sfx[i].name)) continue;
    SfxInfo& row = S_sfx[i];
    if (row.name) Z_Free(row.name);
    char* stem = static_cast<char*>(Z_Malloc(SFXNAMESIZE, PU_STATIC, nullptr));
    // Copies at most SFXNAMESIZE - 1 characters and ends them with a NUL; a longer name is cut
    // without notice.
    g_strlcpy(stem, name ? name : "", SFXNAMESIZE);
    // Every field is set, so nothing of an earlier sound in this row survives. The priority is 60,
    // and the null link with the two -1 values after it means default pitch and volume, as in
    // FixedRow.
    row = SfxInfo{stem, exclusive, 60, nullptr, -1, -1, nullptr, -1, -1, -1};
    return i;
  }
  CONS_Printf("\2No more free sound slots\n");
  return 0;
}

// Frees an added row for reuse; fixed rows, numbers outside the table and rows already removed are
// ignored. An id kept after removal can come to mean another sound: once row sfx_freeslot0 is
// removed, the next S_AddSoundFx hands out that same number, because it searches from the bottom.
void S_RemoveSoundFx(int id) {
  if (id < sfx_freeslot0 || id >= NUMSFX || S_sfx[id].name == nullptr) return;
  Z_Free(S_sfx[id].name);
  S_sfx[id].name = nullptr;
}

// Fills the lowest unused music row and returns its number; 0, the mus_None row, stands for both a
// null name and a full table. It does not look for an existing row of that name, so S_FindMusic is
// the call that avoids duplicates.
int S_AddMusic(const char* name) {
  if (name == nullptr) return 0;
  for (int i = mus_firstfree; i <= mus_lastfree; ++i) {
    // Only a null pointer marks a music row as free, unlike sound rows, where IsFree also accepts
    // an empty name.
    if (S_music[i].name) continue;
    char lumpname[9];
    // A lump name has at most eight characters: "d_" and six of the name, with the NUL in the
    // ninth byte. A name such as "ambient" is looked up as "d_ambien".
    g_snprintf(lumpname, sizeof lumpname, "d_%.6s", name);
    // The lookup comes first: it is fatal when the lump is missing, and
    // then no half-filled row is left behind.
    const int lump = W_GetNumForName(lumpname);
    S_music[i].name = Z_StrDup(name, PU_STATIC, nullptr);
    S_music[i].lump = lump;
    S_music[i].data = nullptr;
    return i;
  }
  CONS_Printf("All music slots are full!\n");
  return 0;
}

// Resolves a stem to a row number and adds a row when the name is new, so repeated calls with one
// name give the same row. The comparison ignores ASCII case and takes the whole name: "E1M1" finds
// row 1, but "d_e1m1" matches no fixed stem and goes on to S_AddMusic, which looks up "d_d_e1m1".
// Through that step a new name is fatal when its lump does not exist.
int S_FindMusic(const char* name) {
  if (name == nullptr) return 0;
  // The search starts past the empty mus_None row and covers added rows too. Unused rows among
  // them have a null name, which must be tested before the comparison.
  for (int i = 1; i < NUMMUSIC; ++i) {
    if (S_music[i].name && g_ascii_strcasecmp(S_music[i].name, name) == 0) return i;
  }
  return S_AddMusic(name);
}
