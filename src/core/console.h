// The engine's one output path for messages and its two consoles.
//
// CONS_Printf fans every message out to the standard output, the extended
// console (the band the user opens, types into and sees the newest lines of)
// and the classic console, which keeps a word-wrapped ring of lines, timed
// heads-up lines, the input history and the key bindings it runs as console
// lines while it is closed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/g_input.h"

// Formats a message (at most 511 characters) and sends it to the consoles.
void CONS_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Everything CONS_Printf prints also goes to this hook when one is set, so a
// test can capture the output.
using CONS_OutputHook = void (*)(const char* text);
void CONS_SetOutputHook(CONS_OutputHook hook);

// Prints the message and "Press ENTER to continue\n".
void CONS_Error(const char* message);

// ---- Classic console --------------------------------------------------------

constexpr int CON_BUFFERSIZE = 16384;
constexpr int CON_MAXHUDLINES = 5;
constexpr int CON_INPUTLINES = 32;
constexpr int CON_INPUTLENGTH = 256;

extern int con_started;  // CON_Init has run
extern int con_startup;  // the start-up screen is up; cleared by the main loop

// The ring: con_totallines lines of con_width characters, padded with
// spaces; a line that was never written starts with 0.
extern char con_buffer[CON_BUFFERSIZE];
extern int con_width;
extern int con_totallines;
extern int con_cx;  // column in the current line
extern int con_cy;  // lines written; the current line is con_cy modulo the total
extern int con_hudtime[CON_MAXHUDLINES];
extern int con_lineowner[CON_MAXHUDLINES];

extern int con_curlines;    // rows shown now
extern int con_destlines;   // rows wanted; 0 while closed
extern int con_scrollup;    // lines scrolled back
extern int consoletoggle;   // open or close at the next tic
extern int consoleready;    // at least 20 rows are wanted
extern int con_clipviewtop; // the panel covers the view down to this row; -1 when not
extern int con_tick;
extern int con_clearlines;
extern int con_hudupdate;
extern int con_recalc;      // a mode change: sizes are computed again before the next draw
extern int con_forcepic;
extern int con_keymap;      // 0 English, 1 French

extern char inputlines[CON_INPUTLINES][CON_INPUTLENGTH];
extern int inputline;  // line being edited
extern int inputhist;  // line shown by history browsing
extern int input_cx;   // cursor; 1 = just after the prompt

// Command text of every key number, or NULL.
extern char* bindtable[NUMKEYS];

// Text tints: copies of colour maps 1, 11, 9 and 2; NULL until built.
extern uint8_t* greenmap;
extern uint8_t* graymap;
extern uint8_t* whitemap;
extern uint8_t* orangemap;

void CON_Init();
int CON_Responder(InputEvent* event);
void CON_Ticker();
// Draws the console panel, or the heads-up lines in a level.
void CON_Drawer();
// Closes the panel at once.
void CON_ToggleOff();
// Removes the heads-up lines of the console.
void CON_ClearHUD();
// Appends text to the ring.
void CON_Print(const char* text);
// Ends the current line; a second player's line with `secondplayer`.
void CON_Linefeed(int secondplayer);
// Computes the ring's width again and wraps the old text to it.
void CON_RecalcSize();

// ---- Extended console -------------------------------------------------------

struct ExConsole;
struct ExComVar;
struct ExConsoleBuffer;
using ExComHandler = void (*)(ExConsole* console, ExComVar* entry, int argc, char** argv);
// Called with the finished line (a terminated copy, line feed included).
using ExLineCallback = void (*)(ExConsole* console, ExConsoleBuffer* buffer, const char* line);

// A ring of text lines.
struct ExConsoleBuffer {
  char* text;       // size + 1 bytes; a NUL follows the last byte written
  size_t size;
  size_t start;     // oldest byte
  size_t end;       // write index
  int32_t* lines;   // start index of each line, -1 = no line
  uint64_t* times;  // gametic at which each line was finished
  int maxlines;
  int firstline;
  int currentline;
  ExConsole* owner;
  ExLineCallback linecallback;
};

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

struct ExConsole {
  int id;
  ExConsoleBuffer* output;
  ExConsoleBuffer* commands;
  ExComVar* registry;  // newest first
  int attachcount;
};

constexpr int EXCON_BUFFERSIZE = 16384;
constexpr int EXCON_INPUTSIZE = 256;
constexpr int EXCON_MAXROWS = 25;

extern int l_ExConsoleOn;
extern int l_ExConsoleLines;
extern char l_ExInputBuffer[EXCON_INPUTSIZE];

void CONEx_Init();
ExConsole* CONEx_CreateConsole();
void CONEx_DestroyConsole(ExConsole* console);
// NULL when an allocation fails.
ExConsoleBuffer* CONEx_CreateBuffer(size_t size);
void CONEx_DestroyBuffer(ExConsoleBuffer* buffer);
// The root console, or NULL while it does not exist.
ExConsole* CONEx_GetRootConsole();
ExConsole* CONEx_GetActiveConsole();
// Enters a command in the console's registry; refused silently when either
// is missing, the name is empty or 32 characters or longer, the handler is
// missing or the name's hash is taken.
void CONEx_AddCommand(ExConsole* console, const ExCommandDef* definition);
void CONEx_AddVariable(ExConsole* console, const void* definition);
void CONEx_AttachConsole(ExConsole* console);
void CONEx_DetachConsole(ExConsole* console);
ExComVar* CONEx_FindComVar(ExConsole* console, const char* name);
ExComVar* CONEx_FindComVarHash(ExConsole* console, uint32_t hash);
uint32_t CONEx_HashString(const char* name);
void CONEx_BufferWrite(ExConsoleBuffer* buffer, const char* text);
// Runs a typed line; the command buffer's line callback.
void CONEx_CommandWriteLine(ExConsole* console, ExConsoleBuffer* buffer, const char* line);
// The text of line slot `index` (modulo the slot count), without its line
// feed, into out (a terminated copy); false for an empty slot.
bool CONEx_LineText(const ExConsoleBuffer* buffer, int index, char* out, size_t size);
int CONEx_Responder(InputEvent* event);
void CONEx_Ticker();
void CONEx_Drawer();
