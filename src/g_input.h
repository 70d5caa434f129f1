// Controls, key numbers and key bindings.
#pragma once

#include <cstdio>

// Loads the default bindings; called before the configuration file runs.
void G_Controldefault();
// Writes the binding lines of the configuration file.
void G_SaveKeySetting(FILE* file);
// A key number's name, and a name's key number (0 when unknown).
const char* G_KeynumToString(int key);
int G_KeyStringtoNum(const char* name);
