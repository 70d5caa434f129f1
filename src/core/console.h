// The engine's one output path for messages.
#pragma once

#include <cstdint>

// Formats a message (at most 511 characters) and sends it to the consoles.
void CONS_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Everything CONS_Printf prints also goes to this hook when one is set, so a
// test can capture the output.
using CONS_OutputHook = void (*)(const char* text);
void CONS_SetOutputHook(CONS_OutputHook hook);

// ---- Classic console (not built yet) --------------------------------------

// Rows of the console panel wanted; 0 while it is closed.
extern int con_destlines;
// Text tints: copies of colour maps 1, 11, 9 and 2; NULL until built.
extern uint8_t* greenmap;
extern uint8_t* graymap;
extern uint8_t* whitemap;
extern uint8_t* orangemap;
// Set by a mode change: the panel is resized on its next use.
extern int con_recalc;

// ---- Extended console (not built yet) -------------------------------------

struct ExConsole;
struct ExComVar;
using ExComHandler = void (*)(ExConsole* console, ExComVar* entry, int argc, char** argv);

// A command of the extended console's registry.
struct ExComVar {
  int kind;  // 0 = runnable command
  ExComVar* prev;
  ExComVar* next;
  char name[32];
  uint32_t hash;
  ExComHandler handler;
  void* data;  // for bridged commands, the classic handler
};

// The registration record handed to CONEx_AddCommand.
struct ExCommandDef {
  char name[32];
  ExComHandler handler;
  void* data;
};

// The root console, or NULL while it does not exist.
ExConsole* CONEx_GetRootConsole();
// Enters a command in the console's registry; refused silently when either
// is missing.
void CONEx_AddCommand(ExConsole* console, const ExCommandDef* definition);

// The console covers the view down to this row; -1 while it is closed.
extern int con_clipviewtop;

// ---- Start-up, input and frame entry points of both consoles (not built yet)

struct InputEvent;

// Start-up mode of the consoles; cleared when the main loop begins.
extern int con_startup;

void CON_Init();
int CON_Responder(InputEvent* event);
void CON_Ticker();
int CONEx_Responder(InputEvent* event);
void CONEx_Ticker();
void CONEx_Drawer();

// Draws the console panel, or the heads-up lines in a level.
void CON_Drawer();
// Removes the heads-up lines of the console.
void CON_ClearHUD();
