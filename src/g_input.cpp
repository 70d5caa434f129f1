#include "g_input.h"

void G_Controldefault() {}

void G_SaveKeySetting(FILE* /*file*/) {}

const char* G_KeynumToString(int /*key*/) { return ""; }

int G_KeyStringtoNum(const char* /*name*/) { return 0; }
