// The game's input events: a 64-slot ring filled by the platform input poll
// and emptied, once per input step, through the chain of responders.
#pragma once

#include <cstdint>

enum EventType : int32_t {
  ev_keydown = 0,
  ev_keyup = 1,
  ev_mouse = 2,
  ev_joystick = 3,
  ev_mouse2 = 4,
};

// 20 bytes, the record handed to every responder.
struct InputEvent {
  int32_t type;       // EventType
  int32_t code;       // key number
  int32_t x, y;       // motion of mouse and joystick events, 0 for keys
  int32_t character;  // typed code point, 0 when none
};
static_assert(sizeof(InputEvent) == 20);

constexpr int MAXEVENTS = 64;

extern InputEvent events[MAXEVENTS];
extern int32_t eventhead;  // next slot written
extern int32_t eventtail;  // next slot read
extern int32_t shiftdown;  // a Shift key is held, as seen by dispatch

// A responder takes an event and answers non-zero when it used it.
using Responder = int (*)(InputEvent* event);

// The chain in the order events are offered. The entries start as the real
// responders; a test may put recording ones in their place.
struct ResponderChain {
  Responder extended_console;  // skipped while a menu is open
  Responder menu;
  Responder console;
  Responder game;
};
extern ResponderChain d_responders;

// Queues a copy of the event. When 63 events are already waiting the new
// one is dropped, so the pending ones are kept in order.
void D_PostEvent(const InputEvent* event);

// Offers every queued event to the responders; called by the input step.
void D_ProcessEvents();
