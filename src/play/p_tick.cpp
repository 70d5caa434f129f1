// The thinker ring and the play ticker.
#include "play/p_tick.h"

#include "game/d_clisrv.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "front/m_menu.h"
#include "play/p_specials.h"
#include "play/p_user.h"
#include "script/t_script.h"
#include "core/z_zone.h"

Thinker thinkercap;
Tic leveltime = 0;

void P_InitThinkers() { thinkercap.prev = thinkercap.next = &thinkercap; }

// Thinkers run in the order they were added. On an empty ring `thinkercap.prev` is the cap itself,
// so the same four writes also link the first record.
void P_AddThinker(Thinker* thinker) {
  thinkercap.prev->next = thinker;
  thinker->next = &thinkercap;
  thinker->prev = thinkercap.prev;
  thinkercap.prev = thinker;
}

// The links stay untouched, so a thinker may remove itself in the middle of a pass; P_RunThinkers
// does the unlinking.
void P_RemoveThinker(Thinker* thinker) { thinker->function = THINKER_REMOVED; }

void P_AllocateThinker() {}

void P_RunThinkers() {
  Thinker* current = thinkercap.next;
  while (current != &thinkercap) {
    if (current->function == THINKER_REMOVED) {
      // Read before Z_Free, as the record must not be touched afterwards.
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
  // An open menu halts the level only outside net games and demo playback.
  if (!netgame && menuactive && !demoplayback) return;

  for (int slot = 0; slot < MAXPLAYERS; ++slot)
    if (playeringame[slot]) P_PlayerThink(&players[slot]);

  P_RunThinkers();
  P_UpdateSpecials();
  P_RespawnSpecials();
  ++leveltime;
  // Comes after the increment, so `leveltime` already counts this tic.
  T_DelayedScripts();
}
