// Heads-up display: messages and chat.
#pragma once

#include "game/d_event.h"

void HU_Init();
// Loads the heads-up font and crosshairs once the archives are loaded.
void HU_LoadWadData();
// Frees what HU_LoadWadData loaded.
void HU_UnloadWadData();
void HU_HackChatmacros();
int HU_Responder(InputEvent* event);
void HU_Drawer();
void HU_Erase();

// Removes the script tip (level set-up).
void HU_ClearTips();
// One team of the team frag table.
struct TeamFragRow {
  int count;  // the team's score
  int num;    // team number
  int color;  // skin colour of its first player
  const char* name;
};
// The first console player's view is the dead view.
extern int playerdeadview;
void HU_Ticker();
void HU_Start();
// Removes the pictures scripts put on the screen.
void HU_ClearQXPics();
// Handler of "chatmacro" and change action of "teamplay".
void Command_Chatmacro_f();
void TeamPlay_OnChange();
// Builds the team frag table; returns the number of teams.
int HU_CreateTeamFragTbl(TeamFragRow* rows, int* totals, int (*matrix)[32]);

// The chat line is open (the consoles and the menus leave keys to it).
extern int chat_on;
// Character to shifted character (128 entries) of the keyboard in use.
extern const char* shiftxform;
extern const char english_shiftxform[128];
// A key code to the character of a French keyboard; codes of 128 and above
// are not translated.
int ForeignTranslation(int code);
