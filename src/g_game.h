// Game flow: the game state, the game ticker, the game's own responder and
// the demo state that the quit and fatal paths close.
#pragma once

#include <cstdint>

#include "d_event.h"
#include "d_player.h"

enum GameState : int32_t {
  GS_NULL = 0,
  GS_LEVEL = 1,
  GS_INTERMISSION = 2,
  GS_FINALE = 3,
  GS_DEMOSCREEN = 4,  // title pages
};

enum GameAction : int32_t { ga_nothing = 0, ga_completed = 1, ga_worlddone = 2 };

extern int32_t gamestate;
extern int32_t gameaction;
extern int32_t gameskill;  // 0 to 4
extern uint8_t gameepisode;
extern uint8_t gamemap;
extern int32_t multiplayer;
// View angle and pitch of each local screen.
extern Angle localangle[4];
extern int32_t localaiming[4];
// Limits the pitch to -0x16E00000..0x16E00000 in place; returns its upper
// 16 bits.
int16_t G_ClipAimingPitch(int32_t* aiming);

// A demo file is being recorded.
extern bool demorecording;

// Ends the demo being played or recorded. 1 when the demo state ended.
int G_CheckDemoStatus();

// One game tic; called only by the tic runner.
void G_Ticker();

// The game's responder, last of the chain: used when it answers non-zero.
int G_Responder(InputEvent* event);

// The responders G_Responder asks first, and where it records the event for
// the controls. They start as the real ones; tests may replace them.
struct GameResponders {
  Responder cheat;      // single player only
  Responder hud;
  Responder statusbar;
  Responder automap;
  Responder finale;
  void (*controls)(InputEvent* event);
  void (*openmenu)();   // a key on the title pages opens the main menu
};
extern GameResponders g_responders;

// The command of one local screen for the next tic.
void G_BuildTiccmd(TicCommand* cmd, int realtics, int screen);

// Asks for the saved game of a slot to be loaded.
void G_LoadGame(int slot);

// Lump name of a map: "MAP%02d" in the numbered-map edition, else "E%dM%d".
// The text lives in a static buffer until the next call.
const char* G_BuildMapName(int episode, int map);

// Per-slot line of the end-of-level record.
struct IntermissionPlayer {
  int32_t ingame;
  int32_t kills, items, secrets;
  int32_t time;  // level time in tics
  uint16_t frags[MAXPLAYERS];
  uint16_t bonusfrags;
};

// The record handed to the intermission screen.
struct IntermissionInfo {
  int32_t episode;  // 0-based
  int32_t secrettaken;
  int32_t lastmap, nextmap;  // 0-based
  int32_t totalkills, totalitems, totalsecret;
  int32_t totalfrags;
  int32_t partime;  // tics
  int32_t localplayer;
  IntermissionPlayer players[MAXPLAYERS];
};
extern IntermissionInfo wminfo;

// Respawns a player: at a start in deathmatch, or after a death.
void G_DoReborn(int playernum);
// Spawns a player at its own start or another free player start.
void G_CoopSpawnPlayer(int playernum);
