// Level set-up: turns one map of the loaded archives into the level world
// (see r_defs.h for the records and their globals).
#pragma once

#include "render/r_defs.h"

// Lumps of a map after its marker, in their fixed order.
enum {
  ML_LABEL,     // the marker, holding the level information
  ML_THINGS,
  ML_LINEDEFS,
  ML_SIDEDEFS,
  ML_VERTEXES,
  ML_SEGS,
  ML_SSECTORS,
  ML_NODES,
  ML_SECTORS,
  ML_REJECT,
  ML_BLOCKMAP,
  ML_BEHAVIOR,  // present only in a map format that is refused
  NUMLEVELLUMPS
};
extern const char* const levellumps[NUMLEVELLUMPS];

// Most distinct flats a level may use, the sky included, plus one.
constexpr int MAXLEVELFLATS = 512;

// Lump number of the marker of the level set up last, and its name.
extern int lastloadedmaplumpnum;
extern char maplumpname[9];
// Zone copy of maplumpname, replaced at each set-up.
extern char* levelmapname;
// Non-zero: the level's graphics are loaded when it starts.
extern int32_t precache;

// Returns 1 when the level is ready, 0 when it was refused. A non-null
// wadname names a loaded (or loadable) archive whose first map is played
// instead of the episode/map pair. The skill argument is not read.
int P_SetupLevel(int episode, int map, int skill, const char* wadname);

// Re-applies an archive's sounds, sprites and textures and finds its first
// map. Loads the archive when it is not loaded yet. Returns 1, or 0 when the
// archive can be neither found nor loaded. firstmap, when not null, gets the
// first map's name (9 bytes, NUL-terminated; empty when there is none).
int P_AddWadFile(const char* name, char* firstmap);

// Length of a seg in Fixed units.
float P_SegLength(const Seg* seg);

// Zone copy (static tag) of a level flat's name, at most 8 characters.
char* P_FlatNameForNum(int index);
// Loads every level flat; returns the summed sizes in developer mode.
int P_PrecacheLevelFlats();
// Index of a flat in the table under construction, appending it when new.
int P_AddLevelFlat(const char* name, LevelFlat* table);
// The same against levelflats.
int P_FlatNumForName(const char* name);
// 1 when the lumps after `lump` are named as a map's lumps.
int P_CheckLevel(int lump);

// Groups the lines by sector, sets subsector sectors, sector boxes, sound
// origins and blockmap boxes.
void P_GroupLines();
// Picks the level's sky texture.
void P_SetupLevelSky();
// Name of the sky texture for the current level, episode and map.
const char* P_LevelSkyName();
