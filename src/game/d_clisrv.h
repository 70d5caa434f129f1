// The tic scheduler: the input step that makes tic commands from the clock
// and the runner that plays them as game tics. Every game is local.
#pragma once

#include <cstdint>

#include "game/d_player.h"
#include "core/vantor.h"

constexpr int MAXSPLITSCREENPLAYERS = 4;
constexpr int BACKUPTICS = 32;  // rows of the tic-command ring

extern Tic gametic;        // game tics run
extern Tic maketic;        // tic commands made
extern Tic neededtic;      // tic up to which the runner must run
extern Tic rendergametic;  // gametic of the last frame drawn for a new tic
extern uint64_t g_ProgramTic;  // millisecond clock / 35, for the music drivers
extern uint64_t statstarttic;

// netcmds[t % BACKUPTICS][p]: the command of player p for tic t.
extern TicCommand netcmds[BACKUPTICS][MAXPLAYERS];

extern int32_t singletics;
extern int32_t netgame;

// Where the scheduler gets time and hands out work. The entries start as the
// engine's own functions; tests put a controllable clock and recording
// tickers in their place.
struct LoopHooks {
  Tic (*tics)();               // tic clock, 35 per second
  uint64_t (*milliseconds)();  // millisecond clock
  void (*rest)(Tic until);     // give the processor away until the tic clock reads `until`
  void (*ticker)();            // one game tic
  void (*display)();           // draw and present a frame
  void (*buildcmd)(TicCommand* cmd, int realtics, int screen);
  void (*execbuffer)();        // run the queued console lines
};
extern LoopHooks d_loop;

// The input step: polls input, dispatches events and makes at most one tic
// command per local screen when the clock has moved since the last one.
void NetUpdate();

// Runs every tic command made but not yet run; `realtics` is the count of
// clock steps since the previous loop iteration.
void TryRunTics(Tic realtics);

// Single-machine set-up; always answers "no network game" (0).
int D_CheckNetGame();
void D_QuitNetGame();
void D_CloseConnection();
int Playing();

// Puts every count and the input step's time base back to their start-up
// values.
void D_ResetTics();

// 1: every player of the game plays on this machine.
extern int32_t localgame;
