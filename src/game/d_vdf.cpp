#include "game/d_vdf.h"

#include "core/command.h"

// Demos are not built yet: nothing is ever recorded or played.
int32_t demoplayback = 0;
int32_t singledemo = 0;
int32_t nodrawers = 0;

void G_RecordDemo(const char*) {}
void G_BeginRecording() {}
void G_DeferedPlayDemo(const char*) {}
void G_TimeDemo(const char*) {}
int G_Downgrade(int) { return 1; }

uint8_t demoversion = 200;
int32_t tarvsupport = 1;
int32_t variable_friction = 1;
void G_StopDemo() {}

ConsoleVariable cv_dc_classicmeleerange = {"dc_classicmeleerange", "0", CV_HIDDEN, CV_YesNo};
ConsoleVariable cv_dc_classicmonsterlogic = {"dc_classicmonsterlogic", "0", CV_HIDDEN, CV_YesNo};
ConsoleVariable cv_dc_predictingmonsters = {"dc_predictingmonsters", "0", CV_HIDDEN, CV_OnOff};
