// Demo recording (the information header of a demo file), timed demos and
// the engine compatibility version with the table rows and switches that
// belong to each version.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/vantor.h"

extern int32_t demoplayback;
extern int32_t singledemo;  // quit after the demo
extern int32_t nodrawers;   // a timed demo draws nothing
extern int32_t timingdemo;  // a timed demo is running
extern Tic demostarttime;   // I_GetTime when timing began
extern FILE* DemoFile;      // the demo file being recorded, or none
extern uint8_t* demobuffer; // a loaded demo (never: there is no playback)

// The project's web address, written into demo and saved-game headers.
constexpr char VANTOR_WEBADDRESS[] = "vantor.invalid";

// Prepares the demo file of `name` and starts recording.
void G_RecordDemo(const char* name);
// Writes the demo file's header (the main loop, once).
void G_BeginRecording();
// Queues "playdemo" with the name.
void G_DeferedPlayDemo(const char* name);
// The "playdemo" command: nothing is played.
void G_DoPlayDemo();
// Starts timing: one tic per pass, frames counted from now.
void G_TimeDemo(const char* name);
// Sets the engine behaviour to `version`; 1 when it did, 0 below 109.
int G_Downgrade(int version);
// Stops a demo being played back or timed.
void G_StopDemo();
// Demo tic commands are not written.
void G_WriteDemoTiccmd();

// The demo file: the first free name of "name.vdf", "name-000.vdf" ...;
// PrepareRecording opens it, StartRecording writes the header (1: no file
// open, 0 written), EndRecording closes it (1: none was open, 0 closed).
void VDF_DEMO_PrepareRecording(const char* name);
int VDF_DEMO_StartRecording();
int VDF_DEMO_EndRecording();

// The engine compatibility version (200 while the engine runs) and the
// switches that belong to it.
extern uint8_t demoversion;
extern int32_t tarvsupport;
extern int32_t variable_friction;
