// Heads-up display: messages and chat.
#pragma once

#include "d_event.h"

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
