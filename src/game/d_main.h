// Program start-up, base archive identification, the main loop, the frame
// display and the title pages.
#pragma once

#include <cstdint>

#include "game/d_clisrv.h"  // D_QuitNetGame and the tic counts
#include "game/d_event.h"   // InputEvent and D_PostEvent

// Edition of the base archive.
enum GameMode : int32_t {
  shareware = 0,     // first episode only
  registered = 1,    // three episodes
  commercial = 2,    // numbered maps
  retail = 3,        // four episodes
  indetermined = 4,  // unknown base archive
  quib = 5,          // the Quib conversion
};

// Game of the base archive.
enum GameMission : int32_t {
  brak = 0,
  brak2 = 1,
  pack_kpx = 2,
  pack_cindrale = 3,
  quib_mission = 4,
};

extern int32_t gamemode;

struct WadFile;
// True for the loaded archive that is the engine's resource archive.
bool D_IsResourceArchive(const WadFile* wad);
extern int32_t gamemission;

// A known base archive name and the edition it stands for.
struct WadInfo {
  char filename[16];
  int32_t mission;
  int32_t mode;
  int32_t (*detect)(const char* path);  // decides the mode from the file, or null
  int32_t spare;
};
constexpr int NUMWADINFOS = 10;
extern const WadInfo wadinfos[NUMWADINFOS];

// The start-up file list in load order; the entry after the last is null.
constexpr int MAX_STARTUP_FILES = 32;
extern char* startupwadfiles[MAX_STARTUP_FILES + 1];

extern int32_t g_QuietConsole;
extern int32_t g_PaintBallMode;
extern int32_t nomonsters;
extern int32_t dedicated;
extern int32_t nosound;

constexpr int MAXPLAYERNAME = 21;
constexpr int MAXTEAMNAME = 42;
extern char player_names[32][MAXPLAYERNAME];
extern char team_names[32][MAXTEAMNAME];

// What the command line asked to start: read by step 8 of start-up.
extern int32_t startepisode;
extern int32_t startmap;
extern int32_t autostart;

// The wipe between screens: 0 none, 1 colour fade, 2 melt.
struct ConsoleVariable;
extern ConsoleVariable cv_screenslink;

// GameState of the last presented frame; a wipe starts when gamestate differs.
extern int32_t wipegamestate;

// Runs the start-up sequence; the caller then enters D_BrakLoop.
void D_BrakMain();

// Finds the base and resource archives, puts both on the start-up list and
// sets gamemode and gamemission. Fatal when either is missing.
void IdentifyVersion();

// Mode of the first game's base archive from its header: 3 for the
// four-episode archive, 1 otherwise (also when the header cannot be read).
int32_t GetBrakVersion(const char* path);

// Appends a copy of the name to the start-up list. Returns 0 and says so
// when the list is full.
int D_AddFile(const char* name);

// Searches and appends every archive named after "-file".
void D_AddPWADs();

// Rewrites the text (buffer of at least 81 bytes) into an 80-column banner
// with the build date and time.
void D_MakeTitleString(char* buffer);

// Fatal unless a lump named "version" is loaded.
void D_CheckWadVersion();

// Called by the extended archive layer after it loads or clears an archive.
void D_WXBuildInfos();

// The steps of start-up that read the command line, callable one by one.
void D_AddDevMap();         // "-wart"
void D_AddStartupFiles();   // "-file", "-dehacked" / "-deh"
void D_ReadStartMap();      // "-skill", "-episode", "-warp"
void D_QueueGameOptions();  // game options and "+" words as console lines
void D_StartFirstScreen();  // demo, saved game, first map or title pages

// The main loop; never returns.
[[noreturn]] void D_BrakLoop();
// One pass of the main loop: runs due tics, redraws, updates sound.
void D_BrakLoopIteration();
// The loop's clocks between iterations (tests set them).
extern uint64_t d_looptime;
extern uint64_t d_nextidledraw;

// Draws and presents one frame for the current game state.
void D_Display();
// What the display hands its views, frames and wipes to. The entries start
// as the engine's own; tests put recording ones in their place.
struct Player;
struct DisplayHooks {
  void (*renderview)(Player* player);  // one view into activeylookup
  void (*backscreen)();                // fill the background screen on entering a level
  void (*present)();                   // show the finished frame
  void (*wipestart)();                 // capture the picture a wipe starts from
  // One step of the wipe (kind, x, y, width, height, tics); true when done.
  int (*wipestep)(int kind, int x, int y, int width, int height, int tics);
};
extern DisplayHooks d_drawers;
// Puts the display's memory of the previous frame back to start-up.
void D_ResetDisplay();

// Title pages.
extern int32_t advancedemo;
extern char pagename[9];
// Position in the title sequence (-1 before the first page) and tics left
// on the current page.
extern int32_t demosequence;
extern int32_t pagetic;
void D_StartTitle();
void D_AdvanceDemo();
void D_DoAdvanceDemo();
void D_PageTicker();
void D_PageDrawer(const char* name);
