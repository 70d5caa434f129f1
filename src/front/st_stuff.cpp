#include "front/st_stuff.h"

// The status bar is not built yet.
int st_recalc = 0;
int st_overlay = 0;
uint8_t* scr_borderpatch = nullptr;
int statusbarplayer = 0;

void ST_TransSTChange() {}
void ST_Init() {}
void ST_AddCommands() {}
int ST_Responder(InputEvent*) { return 0; }
void ST_Drawer(int) {}
void ST_Invalidate() {}
void ST_changeDemoView() {}
void ST_Ticker() {}
void ST_Start() {}
