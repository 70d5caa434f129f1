#include "front/f_finale.h"

// The finale is not built yet.
int F_Responder(InputEvent*) { return 0; }
void F_Drawer() {}
#include "game/g_game.h"
void F_Ticker() {}
// Until the screens exist the state still changes, so the level flow
// around the finale runs as it will.
void F_StartFinale() {
  gameaction = ga_nothing;
  gamestate = GS_FINALE;
}
