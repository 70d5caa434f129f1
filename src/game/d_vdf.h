// Demo recording and the engine compatibility version.
#pragma once

#include <cstdint>

extern int32_t demoplayback;
extern int32_t singledemo;  // quit after the demo
extern int32_t nodrawers;   // a timed demo draws nothing

void G_RecordDemo(const char* name);
void G_BeginRecording();
void G_DeferedPlayDemo(const char* name);
void G_TimeDemo(const char* name);
// Sets the engine behaviour to `version`; 1 when it did.
int G_Downgrade(int version);

// The engine compatibility version (200 while the engine runs) and the
// switches that belong to it.
extern uint8_t demoversion;
extern int32_t tarvsupport;
extern int32_t variable_friction;
// Demo twins of the monster rules, read while a demo plays back.
struct ConsoleVariable;
extern ConsoleVariable cv_dc_classicmeleerange;
extern ConsoleVariable cv_dc_classicmonsterlogic;
extern ConsoleVariable cv_dc_predictingmonsters;
// Stops a demo being played back.
void G_StopDemo();
