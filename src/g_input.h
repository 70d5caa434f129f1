// Controls, key numbers and key bindings.
#pragma once

#include <cstdio>

#include "d_event.h"

// Key numbers the game itself reacts to.
constexpr int KEY_SHIFT = 182;
constexpr int KEY_F12 = 216;
constexpr int KEY_PAUSE = 255;

// Names the generated key numbers; start-up.
void G_InitKeys();
// Records an event in the key and motion state read by the tic commands.
void G_MapEventsToControls(InputEvent* event);
// Loads the default bindings; called before the configuration file runs.
void G_Controldefault();
// Writes the binding lines of the configuration file.
void G_SaveKeySetting(FILE* file);
// A key number's name, and a name's key number (0 when unknown).
const char* G_KeynumToString(int key);
int G_KeyStringtoNum(const char* name);
