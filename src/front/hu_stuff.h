// Heads-up display: the chat line and chat macros, the deathmatch rankings,
// the crosshair, the split-screen dividers, script tips and script pictures
// drawn over the views of a level. Owns the heads-up font, the crosshair
// pictures and the keyboard tables shared with the consoles.
#pragma once

#include <cstdint>

#include "core/command.h"
#include "game/d_event.h"

struct Patch;

constexpr int HU_FONTSTART = 33;
constexpr int HU_FONTSIZE = 63;  // characters 33 to 95
extern Patch* hu_font[HU_FONTSIZE];
extern Patch* crosshair[4];  // 1 to 3

// Keyboard tables: a key code to the character of a French keyboard, and
// the shifted form of each character.
extern const char* const frenchKeyMap;
extern const char english_shiftxform[128];
extern const char* const french_shiftxform;
// The shift table in use (the consoles switch it with the keyboard layout).
extern const char* shiftxform;
// A key code through the French table (codes of 128 and above unchanged).
int ForeignTranslation(int code);

// Chat.
constexpr int HU_MAXMSGLEN = 79;
extern int chat_on;
extern char w_chat[HU_MAXMSGLEN + 1];
extern ConsoleVariable* chat_macros[10];
extern int hu_showscores;
extern int headsupactive;
// The first console player's view is the dead view.
extern int playerdeadview;

void HU_Init();
// Loads the heads-up font and crosshairs once the archives are loaded.
void HU_LoadWadData();
// Frees what HU_LoadWadData loaded and the script pictures.
void HU_UnloadWadData();
void HU_HackChatmacros();
int HU_Responder(InputEvent* event);
void HU_Ticker();
void HU_Drawer();
void HU_Erase();
void HU_Start();
void HU_Stop();
void HU_queueChatChar(int c);
int HU_dequeueChatChar();

// One row of a ranking table: a player or a team.
struct TeamFragRow {
  int count;  // the score
  int num;    // player or team number
  int color;  // skin colour
  const char* name;
};
using RankingEntry = TeamFragRow;
// Teams a table can hold: one per skin colour or per skin.
constexpr int HU_MAXTEAMS = 32;
// Builds the team frag table; returns the number of teams. `totals` and
// `matrix` (either may be NULL) are indexed by team.
int HU_CreateTeamFragTbl(TeamFragRow* rows, int* totals, int (*matrix)[32]);
void HU_drawDeathmatchRankings();
void HU_drawCrosshair();

// Handler of "chatmacro" and change action of "teamplay".
void Command_Chatmacro_f();
void TeamPlay_OnChange();

// ---- Script tips and pictures ------------------------------------------------

constexpr int HU_MAXTIPLINES = 20;
extern char* tiplines[HU_MAXTIPLINES];
extern int32_t numtiplines;
extern int32_t tiptime;

// A picture a level script put on the screen.
struct ScriptPicture {
  int32_t lump;  // -1 marks a free slot
  int32_t x, y;  // top-left corner in 320x200 units
  int32_t shown;
};
extern ScriptPicture* piclist;
extern int32_t maxpicsize;

void HU_SetTip(const char* text, int tics);
// Removes the script tip (level set-up).
void HU_ClearTips();
void HU_InitQXPics();
int HU_GetQXPic(int lump, int x, int y);
int HU_DeleteQXPic(int handle);
int HU_ModifyQXPic(int handle, int lump, int x, int y);
int HU_QXDisplay(int handle, int shown);
void HU_DrawQXPics();
// Removes the pictures scripts put on the screen.
void HU_ClearQXPics();
