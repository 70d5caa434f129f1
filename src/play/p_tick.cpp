// The thinker ring and the play ticker.
#include "p_tick.h"

#include "d_clisrv.h"
#include "d_netcmd.h"
#include "d_player.h"
#include "d_vdf.h"
#include "m_menu.h"
#include "p_spec.h"
#include "p_user.h"
#include "t_script.h"
#include "z_zone.h"

Thinker thinkercap;
Tic leveltime = 0;

void P_InitThinkers() { thinkercap.prev = thinkercap.next = &thinkercap; }

void P_AddThinker(Thinker* thinker) {
  thinkercap.prev->next = thinker;
  thinker->next = &thinkercap;
  thinker->prev = thinkercap.prev;
  thinkercap.prev = thinker;
}

void P_RemoveThinker(Thinker* thinker) { thinker->function = THINKER_REMOVED; }

void P_AllocateThinker() {}

void P_RunThinkers() {
  Thinker* current = thinkercap.next;
  while (current != &thinkercap) {
    if (current->function == THINKER_REMOVED) {
      Thinker* const next = current->next;
      // A record still held elsewhere stays, skipped, until it is let go.
      if (current->references <= 0) {
        next->prev = current->prev;
        current->prev->next = next;
        Z_Free(current);
      }
      current = next;
      continue;
    }
    if (current->function) current->function(current);
    current = current->next;  // read after the call: records added run now
  }
}

void P_Ticker() {
  if (paused) return;
  if (!netgame && menuactive && !demoplayback) return;

  for (int slot = 0; slot < MAXPLAYERS; ++slot)
    if (playeringame[slot]) P_PlayerThink(&players[slot]);

  P_RunThinkers();
  P_UpdateSpecials();
  P_RespawnSpecials();
  ++leveltime;
  T_DelayedScripts();
}
