/*
 * Holds the state of the game flow and passes each input event down a fixed chain, where the first
 * responder to return non-zero ends the search. The viewpoint key and the title pages are tested
 * before the chain, and the responders asked depend on gamestate. An event that nobody takes
 * reaches the controls hook last, so a key used by an earlier responder never counts as player
 * input.
 */
#include "g_game.h"

#include <cstring>

#include <glib.h>

#include "am_map.h"
#include "command.h"
#include "console.h"
#include "d_clisrv.h"
#include "d_main.h"
#include "d_netcmd.h"
#include "d_vdf.h"
#include "f_finale.h"
#include "g_input.h"
#include "hu_stuff.h"
#include "m_cheat.h"
#include "m_menu.h"
#include "st_stuff.h"

int32_t gamestate = GS_NULL;
int32_t gameaction = ga_nothing;
int32_t gameskill = 2;
uint8_t gameepisode = 1;
uint8_t gamemap = 1;
int32_t multiplayer = 0;
Angle localangle[4];
int32_t localaiming[4];

// The result lies within -5856..5856 (0x16E0), so the narrowing cast loses nothing.
int16_t G_ClipAimingPitch(int32_t* aiming) {
  constexpr int32_t limit = 0x16E00000;
  if (*aiming > limit) *aiming = limit;
  if (*aiming < -limit) *aiming = -limit;
  return static_cast<int16_t>(*aiming >> 16);
}

bool demorecording = false;

int G_CheckDemoStatus() { return 0; }

Player players[MAXPLAYERS];
int32_t playeringame[MAXPLAYERS];

// Filled by position: the first five share one type, so a swapped pair would still compile.
GameResponders g_responders = {cht_Responder, HU_Responder, ST_Responder, AM_Responder,
                               F_Responder,   G_MapEventsToControls, M_StartControlPanel};

// The game tic itself comes with the level flow; until then time passes
// without a world to move.
void G_Ticker() {}

// Until key bindings exist a local screen asks for nothing.
void G_BuildTiccmd(TicCommand* cmd, int, int) {
  // Rows of netcmds are reused, tic 32 landing on row 0 again, so the old command must be
  // overwritten.
  if (cmd) *cmd = TicCommand{};
}

// Saved games cannot be loaded yet.
void G_LoadGame(int) {}

const char* G_BuildMapName(int episode, int map) {
  static char name[16];
  // Map 7 gives "MAP07"; episode 1, map 3 gives "E1M3".
  if (gamemode == commercial) g_snprintf(name, sizeof name, "MAP%02d", map);
  else g_snprintf(name, sizeof name, "E%dM%d", episode, map);
  return name;
}

// An empty hook counts as declining the event.
static int ask(Responder responder, InputEvent* ev) { return responder && responder(ev); }

// F12 outside deathmatch: the first screen looks through the eyes of the
// next player in game, or its own when nobody else is.
static void cycleViewpoint() {
  int slot = displayplayer[0];
  for (int step = 0; step < MAXPLAYERS; step++) {
    // Wraps past the last slot: with 0 and 2 in game and 0 shown, slot 1 is passed over and 2 is
    // chosen.
    slot = (slot + 1) % MAXPLAYERS;
    if (playeringame[slot]) break;
    if (slot == consoleplayer[0]) break;
  }
  if (!playeringame[slot]) slot = consoleplayer[0];
  displayplayer[0] = slot;
  if (singledemo) ST_changeDemoView();
  CONS_Printf("Viewpoint : %s\n", player_names[slot]);
}

int G_Responder(InputEvent* ev) {
  if (gamestate == GS_LEVEL && ev->type == ev_keydown && ev->code == KEY_F12 &&
      (singledemo || cv_deathmatch.value == 0)) {
    cycleViewpoint();
    return 1;
  }

  // Both returns here keep title page and demo input away from the chain and the controls.
  if (gameaction == ga_nothing && !singledemo && (demoplayback || gamestate == GS_DEMOSCREEN)) {
    if (ev->type == ev_keydown) {
      if (g_responders.openmenu) g_responders.openmenu();
      return 1;
    }
    return 0;
  }

  if (gamestate == GS_LEVEL) {
    if (!multiplayer && ask(g_responders.cheat, ev)) return 1;
    if (ask(g_responders.hud, ev)) return 1;
    if (ask(g_responders.statusbar, ev)) return 1;
    if (ask(g_responders.automap, ev)) return 1;
  }
  if (gamestate == GS_FINALE && ask(g_responders.finale, ev)) return 1;

  if (g_responders.controls) g_responders.controls(ev);

  switch (ev->type) {
    case ev_keydown:
      // Only queued here; TryRunTics runs it through execbuffer.
      if (ev->code == KEY_PAUSE) COM_BufAddText("pause\n");
      return 1;
    case ev_mouse:
    case ev_joystick:
      return 1;
    // Key releases end here: already passed to the controls, yet reported as unused.
    default:
      return 0;
  }
}

IntermissionInfo wminfo;
MapObject* bodyque[BODYQUESIZE];
int32_t bodyqueslot = 0;

void G_DoReborn(int) {}
void G_CoopSpawnPlayer(int) {}
