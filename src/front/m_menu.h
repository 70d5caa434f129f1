// Menus: open state, responder, ticker and drawer.
#pragma once

#include "game/d_event.h"

extern int menuactive;

void M_Init();
int M_Responder(InputEvent* event);
void M_Ticker();
void M_Drawer();
void M_StartControlPanel();
void M_DumpMenuXML();
// Lets the game-rule variables be changed again.
void M_UnLockGameCVARS();
// Change action of "m_tarnelmouse".
void M_MouseModeChange();
// Greys (1) or enables (0) the main menu's "End Game" item.
void M_SetEndGameGreyed(int greyed);
extern int m_endgamegreyed;
