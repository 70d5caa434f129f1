#include "front/hu_stuff.h"

// The heads-up display is not built yet: it shows nothing and uses nothing.
void HU_Init() {}
void HU_LoadWadData() {}
void HU_UnloadWadData() {}
void HU_HackChatmacros() {}
int HU_Responder(InputEvent*) { return 0; }
void HU_Drawer() {}
void HU_Erase() {}
void HU_ClearTips() {}
int playerdeadview = 0;
void HU_Ticker() {}
void HU_Start() {}
void HU_ClearQXPics() {}
void Command_Chatmacro_f() {}
void TeamPlay_OnChange() {}
int HU_CreateTeamFragTbl(TeamFragRow*, int*, int (*)[32]) { return 0; }

int chat_on = 0;

// A US keyboard: digits and punctuation to their shifted signs, letters to
// capitals; backslash, caret and grave accent as on the game's own table.
const char english_shiftxform[128] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
    16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,
    ' ', '!', '"', '#', '$', '%', '&', '"', '(', ')', '*', '+', '<', '_', '>', '?',
    ')', '!', '@', '#', '$', '%', '^', '&', '*', '(', ':', ':', '<', '+', '>', '?',
    '@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '!', ']', '"', '_',
    '\'', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '{', '|', '}', '~', 127,
};
const char* shiftxform = english_shiftxform;

// Placeholder until the French table is built: every code is its own.
int ForeignTranslation(int code) { return code; }
