#include "game/d_clisrv.h"

#include "core/console.h"
#include "game/d_event.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "platform/i_music.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "front/m_menu.h"
#include "render/r_main.h"
#include "core/s_sound.h"

Tic gametic = 0;
Tic maketic = 0;
Tic neededtic = 0;
Tic rendergametic = 0;
uint64_t g_ProgramTic = 0;
uint64_t statstarttic = 0;
TicCommand netcmds[BACKUPTICS][MAXPLAYERS];
int32_t singletics = 0;
int32_t netgame = 0;
int consoleplayer[MAXSPLITSCREENPLAYERS] = {0, 0, 0, 0};
int displayplayer[MAXSPLITSCREENPLAYERS] = {0, 0, 0, 0};

// Tic t starts at the first millisecond m with m x 35 / 1000 >= t.
static void restUntilTic(Tic until) { I_WaitUntilMS((until * 1000 + TICRATE - 1) / TICRATE); }
LoopHooks d_loop = {I_GetTime, I_GetTimeMS, restUntilTic, G_Ticker,
                    D_Display, G_BuildTiccmd, COM_BufExecute};

// The input step's time base. A reading below the previous one (the 32-bit
// clock wrapped or went back) starts a new base and folds what was counted
// so far into the shift, so the total never decreases.
static bool have_base = false;
static uint32_t base_reading = 0;
static uint32_t last_reading = 0;
static uint64_t shift = 0;
static uint64_t total_at_last_tic = 0;

void D_ResetTics() {
  gametic = maketic = neededtic = rendergametic = 0;
  g_ProgramTic = 0;
  have_base = false;
  base_reading = last_reading = 0;
  shift = total_at_last_tic = 0;
}

static int localScreens() {
  int screens = cv_splitscreen.value + 1;
  if (screens < 1) screens = 1;
  if (screens > MAXSPLITSCREENPLAYERS) screens = MAXSPLITSCREENPLAYERS;
  return screens;
}

void NetUpdate() {
  const uint32_t t = static_cast<uint32_t>(d_loop.tics());
  if (!have_base) {
    have_base = true;
    base_reading = last_reading = t;
  }
  if (t < last_reading) {
    shift += static_cast<uint64_t>(last_reading - base_reading);
    base_reading = t;
  }
  last_reading = t;
  const uint64_t total = shift + static_cast<uint64_t>(t - base_reading);

  g_ProgramTic = d_loop.milliseconds() / 35;

  int32_t newtics = static_cast<int32_t>(static_cast<uint32_t>(total - total_at_last_tic));
  if (newtics <= 0) return;
  if (newtics > 5) newtics = 5;
  total_at_last_tic = total;

  if (!dedicated) {
    I_OsPolling();
    D_ProcessEvents();
    rendergametic = gametic;
    const int screens = localScreens();
    for (int i = 0; i < screens; i++) {
      const int slot = consoleplayer[i];
      if (slot < 0 || slot >= MAXPLAYERS || !playeringame[slot]) continue;
      d_loop.buildcmd(&netcmds[maketic % BACKUPTICS][slot], newtics, i);
    }
    maketic++;
  }
  neededtic = maketic;

  M_Ticker();
  CONEx_Ticker();
  CON_Ticker();
}

void TryRunTics(Tic realtics) {
  const Tic counts = singletics ? 1 : (realtics < 5 ? realtics : 5);
  if (counts != 0) {
    // A map started by a queued console line must stay: a title step still
    // pending from start-up would otherwise replace the level at once.
    const int32_t before = gamestate;
    d_loop.execbuffer();
    if (advancedemo && gamestate == GS_LEVEL && before != GS_LEVEL) advancedemo = 0;
  }

  NetUpdate();

  if (neededtic <= gametic) return;

  if (advancedemo) {
    D_DoAdvanceDemo();
    return;
  }

  do {
    I_UpdateMusic();
    d_loop.ticker();
    gametic++;
  } while (gametic < neededtic);
}

int D_CheckNetGame() {
  multiplayer = 0;
  netgame = 0;
  statstarttic = d_loop.tics();
  return 0;
}

// Nothing to close on one machine: the game has ended, so the main menu
// has no game to end.
void D_QuitNetGame() { M_SetEndGameGreyed(1); }

void D_CloseConnection() { netgame = 0; }

int Playing() { return playeringame[0] && !demoplayback; }

int32_t localgame = 1;
