#include "g_input.h"

// Key names and bindings are not built yet.
void G_InitKeys() {}
void G_MapEventsToControls(InputEvent* /*event*/) {}

void G_Controldefault() {}

void G_SaveKeySetting(FILE* /*file*/) {}

const char* G_KeynumToString(int /*key*/) { return ""; }

int G_KeyStringtoNum(const char* /*name*/) { return 0; }
