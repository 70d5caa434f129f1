// The video and keyboard half of the back end over the platform library:
// mode setting, palette, presenting the frame, and key presses into the
// platform input queue.
#pragma once

#include <cstddef>
#include <cstdint>

// Refresh rate reported by the last mode set, 0 when unknown.
extern int32_t g_RefreshRate;

// ---- Keyboard -----------------------------------------------------------

constexpr int NUM_SCANCODES = 128;
// Platform library scancode (0-126) to platform key number; 127 is no key.
extern const uint8_t c_AllegroToVantorKey[NUM_SCANCODES];

// Installs the keyboard handler. 1 on success.
int I_StartupKeyboard();
// Moves key activity into the platform input queue.
void I_GetEvent();

// What the keyboard reported since the last poll, so the translation into
// queue events can run without a display.
struct KeyboardInput {
  // Typed keys from the key buffer, in order: scancode and character.
  const int* buffered_scancodes;
  const uint32_t* buffered_chars;
  int num_buffered;
  // Raw transitions in order: scancode, with 0x80 set for a release.
  const uint8_t* transitions;
  int num_transitions;
  // Keys down now (at least 127 entries, non-zero = held).
  const volatile char* keystate;
};
// Pushes the events of one poll into the queue, keeping the held-key flags.
// True when the flags then agree with the key state: a later poll with no
// typed key, no transition and the same key state would push nothing.
bool I_TranslateKeys(const KeyboardInput& input);
// Forgets every held key (tests, and when the keyboard is reinstalled).
void I_ResetKeyState();

// ---- Video --------------------------------------------------------------

// Starts graphics in a 320x200 window. 1 on success.
int I_StartupGraphics();
// Sets a mode of the size, full-screen or windowed, falling back to the
// other kind. 1 on success; on failure the previous mode and its screens
// are kept.
int I_SetVideoMode(int width, int height, int fullscreen);
// The call that asks the library for a mode (card, width, height; 0 on
// success). A test replaces it to see a mode the display refuses; nullptr
// restores the library's own.
using I_GfxModeSetter = int (*)(int card, int width, int height);
void I_SetGfxModeSetter(I_GfxModeSetter setter);
// Fills the video mode list with the modes the display can show.
void VID_PrepareModeList();
// 256 entries of red, green, blue and an ignored byte, 8 bits per channel.
void I_SetPalette(const uint8_t* palette);
// Copies the first software screen to the display.
void I_FinishUpdate();
void I_ShutdownGraphics();
int I_TextMode(int on);

// ---- Stubs: nothing to do on this platform ------------------------------

void I_StartFrame();
void I_UpdateNoBlit();
void I_StartupMouse();
void I_StartupMouse2();
void I_InitJoystick();
void I_UpdateJoysticks();
void I_ShutdownJoystick();
void joy_open();
void I_JoyScale();
void I_GetJoyEvent();
void I_Tactile(int on, int off, int total);
