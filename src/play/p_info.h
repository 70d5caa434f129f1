// Level information: the settings, script text and intermission text a map
// carries in its marker lump, read at every level set-up, and the level's
// display name.
#pragma once

#include <cstdint>

// Settings of the current level (reset at every set-up). Texts are never
// NULL: "" when not given.
extern char* info_levelname;
extern char* info_creator;      // "unknown" when not given
extern int32_t info_partime;    // seconds, -1 when not given
extern char* info_skyname;
extern char* info_interpic;
extern char* info_backdrop;     // NULL when not given
extern char* info_levelpic;
extern char* info_music;
extern char* info_nextlevel;
extern char* info_nextsecret;
extern char* info_weapons;
extern int32_t gravity;         // a percentage, 0x10000 when not given
extern char* info_intertext;    // NULL when the level has none
extern int32_t info_scripts;    // 1 when the level has a scripts section
extern char* levelname;         // the resolved display name

extern int32_t maxscriptsize;
extern int32_t readtype;

// Weapons a level starts players with (nothing reads them).
extern int32_t default_weaponowned[9];

struct LevelVar {
  int32_t type;  // 0 text, 1 integer, 2 console command, 3 end of table
  const char* name;
  void* variable;
};
extern LevelVar levelvars[];

void P_Info_AddCommands();
// Reads the level information of the map whose marker is `lump`.
void P_LoadLevelInfo(int lump);
// Every level setting to its default and the scripts dropped: at every level
// reset, and as soon as level memory is freed, so nothing points into it.
void P_ClearLevelInfo();
const char* P_LevelName();
const char* P_LevelNameByNum(int episode, int map);
void P_InitWeapons();
void P_LowerCase(char* text);
void P_StripSpaces(char* text);
void P_ParseInfoCmd(char* line);
void P_ParseLevelVar(char* line);
void P_ParseScriptLine(char* line);
void P_ParseInterText(char* line);
