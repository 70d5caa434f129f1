// Menus: the menu and item records, the menu state, input, layout and the
// message box. Items are generic: their flags say how they are drawn, what a
// key does to them and how the console variable behind one is shown. The
// drawer is m_menudr, the concrete menus and their routines are m_menufn.
#pragma once

#include <cstdint>

#include "game/d_event.h"

struct ConsoleVariable;
struct MenuDef;

// Item flags: action kind (flags & 0x0E).
constexpr uint32_t IT_CALL = 0x00;         // Enter calls the routine with the item's index
constexpr uint32_t IT_ARROWS = 0x02;       // left/right call routine(0)/(1), Enter routine(1)
constexpr uint32_t IT_KEYHANDLER = 0x04;   // the routine gets every key
constexpr uint32_t IT_SUBMENU = 0x06;      // Enter opens the item's menu
constexpr uint32_t IT_CVAR = 0x08;         // the item's variable, changed by left, right and Enter
constexpr uint32_t IT_SPACE = 0x0A;        // skipped by the cursor
constexpr uint32_t IT_MSG = 0x0C;          // a message line (flags exactly 12)
constexpr uint32_t IT_TYPE = 0x0E;
// Display (flags & 0xF0).
constexpr uint32_t IT_NOTHING = 0x00;
constexpr uint32_t IT_PATCH = 0x10;
constexpr uint32_t IT_STRING = 0x20;
constexpr uint32_t IT_WHITESTRING = 0x30;
constexpr uint32_t IT_DYBIGSPACE = 0x40;
constexpr uint32_t IT_DYLITLSPACE = 0x50;
constexpr uint32_t IT_CONTROL = 0x60;
constexpr uint32_t IT_GRAYPATCH = 0x70;
constexpr uint32_t IT_BIGSLIDER = 0x80;
constexpr uint32_t IT_DISPLAY = 0xF0;
// Value display of variable items (flags & 0x700).
constexpr uint32_t IT_CV_NORMAL = 0x000;
constexpr uint32_t IT_CV_SLIDER = 0x100;
constexpr uint32_t IT_CV_STRING = 0x200;
constexpr uint32_t IT_CV_NOPRINT = 0x300;
constexpr uint32_t IT_CV_NOMOD = 0x400;
constexpr uint32_t IT_CVARTYPE = 0x700;
constexpr uint32_t IT_GRAYED = 0x80000;
constexpr uint32_t IT_CENTER = 0x100000;
constexpr uint32_t IT_LOCKED = 0x200000;

// Menu flags.
constexpr uint32_t MF_AUTOLAYOUT = 0x1;
constexpr uint32_t MF_NOCURSOR = 0x2;

using MenuRoutine = void (*)(int choice);

struct MenuItem {
  uint32_t flags;
  const char* patch;          // picture lump name, or NULL
  const char* const* text;    // text slot of a string-table row, or NULL
  MenuRoutine routine;        // kinds 0, 2 and 4 and message lines
  MenuDef* submenu;           // kind 6
  const char* variable;       // kind 8: the console variable's name
  uint8_t key;                // hot key, control number or message kind
};

struct MenuDef {
  uint32_t flags;
  const char* titlePatch;      // "*" stands for the logo "M_BRAK"
  const char* const* titleText;
  int16_t itemCount;
  MenuItem* items;
  MenuDef* previous;
  void (*drawer)();
  int16_t x, y, width, height;
  int16_t reserved;
  int16_t titleX, titleY;
  int16_t lastItem;
  bool (*quitCheck)();
  int16_t visibleRows;
  int16_t firstVisible;
};

extern int menuactive;
extern MenuDef* currentMenu;
extern int16_t itemOn;
extern int16_t skullAnimCounter;
extern int16_t whichSkull;
extern int quickSaveSlot;
extern const char* const skullName[2];
extern MenuDef MessageDef;

// The variable behind an item, or NULL (an unregistered name).
ConsoleVariable* M_ItemVariable(const MenuItem* item);

void M_Init();
// Lays one menu out as M_Init does.
void M_LayoutMenu(MenuDef* menu);
int M_Responder(InputEvent* event);
void M_Ticker();
void M_StartControlPanel();
// Closes the menus; with `ask`, the current menu's quit check may refuse.
// True when they closed.
bool M_ClearMenus(bool ask);
void M_SetupNextMenu(MenuDef* menu);
void M_ChangeCvar(int direction);
bool M_ChangeStringCvar(int key);
void M_ChangecontrolResponse(InputEvent* event);
void M_LockGameCVARS();
// Lets the game-rule variables be changed again.
void M_UnLockGameCVARS();
void M_ResetSound(int choice);
// Change action of "m_tarnelmouse".
void M_MouseModeChange();
void M_DumpMenuXML();

// Message boxes: kind 0 a notice, 1 a yes/no question, 2 key capture. The
// routine of a question gets the key; that of a capture the whole event.
using MessageRoutine = void (*)(int key);
using MessageEventRoutine = void (*)(InputEvent* event);
void M_StartMessage(const char* text, MessageRoutine routine, int kind);
void M_StartMessageEvent(const char* text, MessageEventRoutine routine);
void M_StopMessage(int choice);
int M_StringHeight(const char* text);

// Greys (1) or enables (0) the main menu's "End Game" item.
void M_SetEndGameGreyed(int greyed);

// Drawing (m_menudr).
void M_Drawer();
void M_DrawGenericMenu();
void M_DrawMenuTitle();
void M_DrawThermo(int x, int y, ConsoleVariable* cvar);
void M_DrawSlider(int x, int y, int percent, const uint8_t* translation);
void M_DrawControl();
void M_DrawMessageMenu();
void M_DrawTextBox(int x, int y, int width, int lines);
void M_DrawEmptyCell(MenuDef* menu, int item);
void M_DrawSelCell(MenuDef* menu, int item);
void M_CentreText(int y, const char* text);
const char* M_CreateID(const char*, const char*, const MenuDef* menu);
