// Program start-up and the main loop.
#pragma once

#include <cstdint>

// Runs the start-up sequence; the caller then enters D_BrakLoop.
void D_BrakMain();
// The main loop; never returns.
[[noreturn]] void D_BrakLoop();

// ---- Game events ----------------------------------------------------------

enum EventType : int32_t { ev_keydown = 0, ev_keyup = 1, ev_mouse = 2, ev_joystick = 3, ev_mouse2 = 4 };

// One input event for the responders (20 bytes).
struct InputEvent {
  int32_t type;       // EventType
  int32_t code;       // game key number
  int32_t x, y;       // motion of mouse and joystick events, 0 for keys
  int32_t character;  // the typed character as a code point, 0 if none
};

// Queues a copy of the event for the responders.
void D_PostEvent(const InputEvent* event);
// Ends a network game: greys the main menu's "End Game" item.
void D_QuitNetGame();
// Hook of the extended archive layer after a file loads or unloads; empty.
void D_WXBuildInfos();
