#include "game/d_event.h"

#include "core/console.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "front/m_menu.h"

InputEvent events[MAXEVENTS];
int32_t eventhead = 0;
int32_t eventtail = 0;
int32_t shiftdown = 0;

ResponderChain d_responders = {CONEx_Responder, M_Responder, CON_Responder, G_Responder};

void D_PostEvent(const InputEvent* event) {
  if (!event) return;
  const int32_t next = (eventhead + 1) % MAXEVENTS;
  // A full ring would read as empty and lose every pending event; losing
  // only the newest keeps the earlier ones in order.
  if (next == eventtail) return;
  events[eventhead] = *event;
  eventhead = next;
}

static int offer(Responder responder, InputEvent* event) { return responder && responder(event); }

void D_ProcessEvents() {
  while (eventtail != eventhead) {
    InputEvent* ev = &events[eventtail];
    if (ev->code == KEY_SHIFT) {
      if (ev->type == ev_keydown) shiftdown = 1;
      else if (ev->type == ev_keyup) shiftdown = 0;
    }
    if (!(!menuactive && offer(d_responders.extended_console, ev)) && !offer(d_responders.menu, ev) &&
        !offer(d_responders.console, ev))
      offer(d_responders.game, ev);
    eventtail = (eventtail + 1) % MAXEVENTS;
  }
}
