// Game flow: the game state, the game ticker and level flow, the tic-command
// builder, player spawning and reborn, the game's own responder and the demo
// state that the quit and fatal paths close.
#pragma once

#include <cstdint>

#include "game/d_event.h"
#include "game/d_player.h"
#include "play/p_info.h"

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
extern int32_t multiplayer;  // more than one player in game at the last level load
extern char gamemapname[128];  // external map file, "" for a map of the archives
extern int32_t secretexit;     // the level ended through a secret exit
extern Tic levelstarttic;      // gametic when the current level was loaded

// One slot's line of the intermission record.
struct IntermissionPlayer {
  int32_t ingame;
  int32_t kills, items, secrets;
  int32_t time;  // level time in tics, the same in every row
  uint16_t frags[MAXPLAYERS];
  uint16_t bonusfrags;
};

// What the intermission screen shows; maps and episode are 0-based.
struct IntermissionInfo {
  int32_t episode;
  int32_t secrettaken;
  int32_t lastmap;
  int32_t nextmap;
  int32_t totalkills, totalitems, totalsecret;
  int32_t totalfrags;
  int32_t partime;  // tics
  int32_t localplayer;
  IntermissionPlayer players[MAXPLAYERS];
};
extern IntermissionInfo wminfo;

// Par times in seconds: by map of the numbered-map edition, and by episode
// and map of the episodic ones (row and column 0 unused).
extern const int32_t cpars[32];
extern const int32_t pars[4][10];
// Par time in seconds of a map, 0 when no table has one.
int32_t G_ParTime(int episode, int map);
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

// ---- Tic commands ----------------------------------------------------------

// The command of one local screen for the next tic; realtics is the count
// of clock tics since the previous one.
void G_BuildTiccmd(TicCommand* cmd, int realtics, int screen);
// Movement speeds, [0] walk and [1] run; the turbo command scales them.
extern int32_t forwardmove[2];
extern int32_t sidemove[2];
// Weapon requests (weapon x 32 + BT_CHANGE, 0 none).
int NextWeapon(Player* player, int step);
int BestWeapon(Player* player);
// Handler of "turbo" and change action of "allowturbo".
void Command_Turbo_f();
void AllowTurbo_OnChange();

// ---- Players -----------------------------------------------------------------

// Resets a slot's record for a new life, keeping frags, statistics, profile,
// skin and weapon preferences.
void G_PlayerReborn(int player);
// Strips what must not carry into the next level.
void G_PlayerFinishLevel(int player);
// True when the player may spawn at `start` now; queues the old body and
// leaves a teleport fog when it does.
bool G_CheckSpot(int player, MapThing* start);
bool G_DeathMatchSpawnPlayer(int player);
void G_CoopSpawnPlayer(int player);
// Brings a player in the reborn state back.
void G_DoReborn(int player);
void G_AddPlayer(int player);

// ---- Level flow --------------------------------------------------------------

void G_InitNew(int skill, const char* name, int resetplayers);
// Queues a new game on `name` for `screens` local screens (splitscreen value).
void G_DeferedInitNew(int skill, const char* name, int screens);
void G_DoLoadLevel(int resetplayers);
void G_ExitLevel();
void G_SecretExitLevel();
void G_DoCompleted();
// Called by the intermission screen when it is done.
void G_NextLevel();
void G_DoWorldDone();
// The episode and map a lump name stands for, when it names a map the level
// loader can start (a map marker whose name the numbers build again).
bool G_MapNumbersOf(const char* name, int* episode, int* map);

// Saves the running game; the slot is not used.
void G_DoSaveGame(int slot, const char* description);

// Asks for the saved game of a slot to be loaded.
void G_LoadGame(int slot);

// Lump name of a map: "MAP" and two digits in the numbered-map edition,
// else "E", the episode digit, "M", the map digit.
// The text lives in a static buffer until the next call.
const char* G_BuildMapName(int episode, int map);
