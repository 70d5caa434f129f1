// Controls, key numbers and key bindings.
//
// Keyboard, two mice and four joysticks share one key-number space. Each of
// the four local players binds up to two key numbers to each game control;
// the tic-command builder reads the held state of those keys.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/command.h"

struct InputEvent;

// Key numbers the game itself reacts to.
constexpr int KEY_NONE = 0;
constexpr int KEY_ENTER = 13;
constexpr int KEY_SHIFT = 182;
constexpr int KEY_CTRL = 157;
constexpr int KEY_ALT = 184;
constexpr int KEY_F12 = 216;
constexpr int KEY_UPARROW = 230;
constexpr int KEY_LEFTARROW = 233;
constexpr int KEY_RIGHTARROW = 235;
constexpr int KEY_DOWNARROW = 238;
constexpr int KEY_DEL = 241;
constexpr int KEY_PAUSE = 255;
// First key numbers of the generated ranges.
constexpr int KEY_WORLD0 = 256;
constexpr int KEY_MOUSE1 = 353;   // MOUSE1B1
constexpr int KEY_MOUSE2 = 371;   // MOUSE2B1
constexpr int KEY_JOY1 = 389;     // JOY1B01
// Every key number that exists (0 to 649) and can therefore be bound.
constexpr int NUMKEYS = 650;

// Rows of the key name table: 54 fixed, then one per key number 256..649.
struct KeyNameEntry {
  int32_t keynum;
  char name[16];
};
constexpr int NUMKEYNAMES = 448;
extern KeyNameEntry keynames[NUMKEYNAMES];

enum GameControl {
  gc_null = 0,
  gc_forward,
  gc_backward,
  gc_strafe,
  gc_straferight,
  gc_strafeleft,
  gc_speed,
  gc_turnleft,
  gc_turnright,
  gc_fire,
  gc_use,
  gc_lookup,
  gc_lookdown,
  gc_centerview,
  gc_mouseaiming,
  gc_weapon1,
  gc_weapon2,
  gc_weapon3,
  gc_weapon4,
  gc_weapon5,
  gc_weapon6,
  gc_weapon7,
  gc_weapon8,
  gc_talkkey,
  gc_scores,
  gc_jump,
  gc_console,
  gc_nextweapon,
  gc_prevweapon,
  gc_bestweapon,
  gc_invnext,
  gc_invprev,
  gc_invuse,
  gc_down,
  num_gamecontrols
};
extern const char* const gamecontrolname[num_gamecontrols];

constexpr int MAXLOCALPLAYERS = 4;
// The two key numbers bound to each control of each local player (0 none).
extern int gamecontrol[MAXLOCALPLAYERS][num_gamecontrols][2];

// Held state of every key number, 1 while held.
extern uint8_t gamekeydown[NUMKEYS];
// Motion of the last mouse, second mouse and joystick events.
extern int32_t mousex, mousey, mlooky;
extern int32_t mouse2x, mouse2y, mlook2y;
extern int32_t joyxmove, joyymove;

// Sensitivity values: 1 up to the largest int32, with a named stop.
extern PossibleValue mousesens_cons_t[];

// Names the generated key numbers; start-up.
void G_InitKeys();
// Loads the default bindings; called before the configuration file runs.
void G_Controldefault();
// Records an event in the key and motion state read by the tic commands.
void G_MapEventsToControls(InputEvent* event);
// A key number's name, and a name's key number (0 when unknown).
const char* G_KeynumToString(int key);
int G_KeyStringtoNum(const char* name);
// Unbinds both keys of one control of one player's table.
void G_ClearControlKeys(int (*controls)[2], int control);
// With one control per key, takes `key` off every control of every player.
void G_CheckDoubleUsage(int key);
// Handler of "setcontrol1" to "setcontrol4".
void Command_Setcontrol_f();
// Writes the binding lines of the configuration file.
void G_SaveKeySetting(FILE* file);
