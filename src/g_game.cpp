#include "g_game.h"

bool demorecording = false;

int G_CheckDemoStatus() { return 0; }
