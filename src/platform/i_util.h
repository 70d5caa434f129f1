// The platform-independent half of the system interface: the input event
// queue of the back end, the video mode list and the software screens, the
// tic clock, exit functions, the end-text screens and a few small services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "game/d_main.h"
#include "core/vantor.h"

// ---- Input --------------------------------------------------------------

// One slot of the platform input queue (16 bytes).
struct InputEventEx {
  uint32_t kind;       // IEK_KEYBOARD is the only kind produced
  uint32_t down;       // 1 pressed, 0 released
  uint32_t repeat;     // non-zero: the key was already held (auto-repeat)
  uint8_t key;         // platform key number (IK_ values below)
  uint8_t spare;
  uint16_t character;  // the typed character, 0 if none
};
static_assert(sizeof(InputEventEx) == 16);

constexpr uint32_t IEK_KEYBOARD = 1;

// Platform key numbers carried in InputEventEx::key. Letters are their
// upper-case codes, digits and punctuation the character on the key.
enum : uint8_t {
  IK_NONE = 0,
  IK_BACKSPACE = 8,
  IK_TAB = 9,
  IK_ENTER = 10,
  IK_SHIFT = 14,
  IK_CTRL = 15,
  IK_ALT = 16,
  IK_UP = 17,
  IK_DOWN = 18,
  IK_LEFT = 19,
  IK_RIGHT = 20,
  IK_ESCAPE = 27,
  IK_SPACE = 32,
  IK_DELETE = 127,
  IK_HOME = 128,
  IK_END = 129,
  IK_INSERT = 130,
  IK_PAGEUP = 131,
  IK_PAGEDOWN = 132,
  IK_PRINTSCREEN = 133,
  IK_NUMLOCK = 134,
  IK_CAPSLOCK = 135,
  IK_SCROLLLOCK = 136,
  IK_PAUSE = 137,
  IK_F1 = 138,   // F1..F12 are 138..149
  IK_F12 = 149,
  IK_KP0 = 150,  // keypad 0..9 are 150..159
  IK_KP9 = 159,
  IK_KPSLASH = 160,
  IK_KPSTAR = 161,
  IK_KPMINUS = 162,
  IK_KPPLUS = 163,
  IK_KPENTER = 164,
  IK_KPDOT = 166,
  IK_WINDOWS = 167,
  IK_MENU = 168,
};

constexpr int EVENTQ_SIZE = 64;  // ring slots; holds at most 63 events

// Queues a copy of the event; a full queue drops its oldest event. NULL is
// ignored.
void I_EventExPush(const InputEventEx* event);
// 1 and the oldest event (copied when `event` is given), or 0 when empty.
int I_EventExPop(InputEventEx* event);
// The per-frame input pump: lets the back end queue what happened, then
// converts and posts every queued event to the game.
void I_OsPolling();
// Converts one keyboard event into a game event and posts it; other kinds,
// repeats and unknown keys post nothing.
void I_EventToOldBrak(const InputEventEx* event);
// The game event of a queue event: 1 and `out` filled, or 0 when it posts
// nothing.
int I_ConvertEvent(const InputEventEx* event, InputEvent* out);

// ---- Video modes --------------------------------------------------------

struct VideoMode {
  uint16_t width;
  uint16_t height;
  char name[16];  // "%ix%i"
};

// Lists a mode: 0 when a size is 0, 1 otherwise (a mode already listed is
// not added again). The third argument is not read.
int VID_AddMode(int width, int height, int bytesperpixel);
int VID_NumModes();
// The mode's name, or NULL for an index outside the list.
const char* VID_GetModeName(int mode);
// The index of the mode closest to the size, which is written back. 0 when
// an argument is missing or the list is empty.
int VID_ClosestMode(int* width, int* height);
int VID_GetModeForSize(int width, int height);
// 1 when the mode was set; 0 for a bad index or when the platform fails.
int VID_SetMode(int mode);
// Empties the mode list (tests, and a back end that lists modes again).
void VID_ClearModes();

// ---- Frame buffers ------------------------------------------------------

struct VideoInfo {
  int mode;             // index in the mode list
  uint8_t* buffer;      // the four software screens, packed
  int pitch;            // bytes per row of the visible surface
  int width;
  int height;
  int recalc;           // non-zero: the screen module must recompute scales
  uint8_t* direct;      // the visible surface for direct drawing, or NULL
  // Scale factors from the 320x200 layout, set by the screen module.
  int intscalex;
  int intscaley;
  Fixed fixscalex;
  Fixed fixscaley;
  Fixed fixscaley2;
  float floatscalex;
  float floatscaley;
  int centeroffset;
  int bytesperpixel;    // always 1
};

extern VideoInfo vid;
// The software screens: [0] shown, [1] background copy, [2] and [3] wipe
// images, [4] the end of the fourth. Pointed into vid.buffer by V_Init.
extern uint8_t* screens[5];
// Set once graphics have been started.
extern int graphics_started;

int I_VideoPreInit();
int I_VideoBefore320200Init();
// Allocates the four screens for the size; on failure vid.buffer stays NULL.
void I_VideoSetBuffer(int width, int height, int pitch, uint8_t* direct);
void I_VideoUnsetBuffer();
// The buffer (first screen), with its size stored where asked.
uint8_t* I_VideoSoftBuffer(int* width, int* height);
int I_VideoPostInit();
// Copies the first screen to `dest` (width x height bytes); NULL is ignored.
void I_ReadScreen(uint8_t* dest);

// ---- Clock --------------------------------------------------------------

// Game tics (35 per second) since program start.
Tic I_GetTime();

// ---- Exit and end text --------------------------------------------------

using I_ExitFunc = void (*)();
constexpr int MAX_QUIT_FUNCS = 16;

// Registers a function run at shutdown (newest first). NULL, a function
// already registered and a 17th function are ignored.
void I_AddExitFunc(I_ExitFunc func);
void I_RemoveExitFunc(I_ExitFunc func);
// The common shutdown of I_Quit and I_Error: end-text lumps, exit functions,
// leaving graphics, showing the end text. Runs once.
void I_ShutdownSystem();
// 1 once I_ShutdownSystem has begun.
int I_ShutdownInProgress();
// Runs the exit functions, newest slot first, each once.
void I_RunExitFuncs();

constexpr int ENDTEXT_SIZE = 4000;  // 80 x 25 cells of character + attribute
// Writes an end-text screen to standard output; NULL does nothing.
void I_ShowEndTxt(const uint8_t* screen);
// Writes an end-text screen to `out`: the first `columns` columns of each
// row (compared unsigned), a line feed after each row when wider than 80,
// ANSI colours when asked.
void I_WriteEndTxt(FILE* out, const uint8_t* screen, unsigned columns, bool ansi);
// Writes one cell in its colour attribute (ANSI on a terminal).
void I_TextModeChar(uint8_t character, uint8_t attribute);
// The terminal width used for the end text: COLUMNS, else the terminal's
// own width, else 80.
int I_EndTextColumns();

// ---- Small services -----------------------------------------------------

// The login name (at most 31 characters), or NULL when none is known.
const char* I_GetUserName();
// Writes the data to a new unique file "vnXXXXXX" in the current directory,
// its name stored in `path`. 1 on success.
int I_DumpTemporary(char* path, size_t pathsize, const void* data, size_t length);
int64_t I_GetDiskFreeSpace(int flag);
int I_UtilWinArgToUNIXArg(void* a, void* b, void* c);
