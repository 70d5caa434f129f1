/*
 * Takes the program from its command line to a running game, then keeps it drawing frames.
 * Start-up finds the base and resource archives, gathers further files into startupwadfiles, loads
 * them, starts the subsystems and picks the first screen. The loop runs the tics that are due and
 * calls the display, which draws by gamestate and starts a wipe when that differs from
 * wipegamestate. Title pages go through a flag: D_AdvanceDemo raises advancedemo, and
 * D_DoAdvanceDemo clears it and sets up the next page or demo. Start-up depends on its order,
 * since the edition IdentifyVersion finds decides how later options are read.
 */
#include "game/d_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <glib.h>

#include "front/am_map.h"
#include "core/command.h"
#include "core/console.h"
#include "game/d_clisrv.h"
#include "game/d_netcmd.h"
#include "game/d_prof.h"
#include "game/d_vdf.h"
#include "play/dstrings.h"
#include "front/f_finale.h"
#include "front/f_wipe.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "front/hu_stuff.h"
#include "platform/i_system.h"
#include "platform/i_cdmus.h"
#include "platform/i_music.h"
#include "platform/i_sound.h"
#include "platform/i_util.h"
#include "platform/i_video.h"
#include "play/info.h"
#include "core/m_argv.h"
#include "game/m_cheat.h"
#include "front/m_menu.h"
#include "core/m_misc.h"
#include "play/p_info.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "core/s_sound.h"
#include "render/screen.h"
#include "front/st_stuff.h"
#include "script/t_script.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "front/wi_stuff.h"
#include "core/z_zone.h"

// Stays indetermined when "-iwad" names a file whose base name matches no row of wadinfos.
int32_t gamemode = indetermined;
int32_t gamemission = brak;

// Row order is search order: without a usable "-iwad", the first of these names that is found
// becomes the base archive. A row's mode counts only when its detect is null, so "brak.wad" ends
// up registered or retail and not shareware.
const WadInfo wadinfos[NUMWADINFOS] = {
    {"brak2.wad", brak2, commercial, nullptr, 0},
    {"brak2f.wad", brak2, commercial, nullptr, 0},
    {"braku.wad", brak, retail, nullptr, 0},
    {"brak.wad", brak, shareware, GetBrakVersion, 0},
    {"cindrale.wad", pack_cindrale, commercial, nullptr, 0},
    {"kpx.wad", pack_kpx, commercial, nullptr, 0},
    {"quib1.wad", quib_mission, quib, nullptr, 0},
    {"brak1.wad", brak, shareware, nullptr, 0},
    {"freebrak.wad", brak2, commercial, nullptr, 0},
    {"libreq.wad", brak2, commercial, nullptr, 0},
};

// The extra entry stays null, because D_AddFile fills at most MAX_STARTUP_FILES entries and
// readers need an end mark.
char* startupwadfiles[MAX_STARTUP_FILES + 1];
// The path the engine's resource archive was found at.
static char resourcearchive[256];

int32_t g_QuietConsole = 0;
int32_t g_PaintBallMode = 0;
int32_t nomonsters = 0;
int32_t dedicated = 0;
int32_t nosound = 0;

char player_names[32][MAXPLAYERNAME];
char team_names[32][MAXTEAMNAME];

int32_t startepisode = 1;
int32_t startmap = 1;
int32_t autostart = 0;

int32_t wipegamestate = GS_DEMOSCREEN;

static PossibleValue screenslink_cons_t[] = {{0, "None"}, {1, "Color"}, {2, "Melt"}, {0, nullptr}};
ConsoleVariable cv_screenslink = {"screenlink", "2", CV_SAVE, screenslink_cons_t, nullptr};

// ---------------------------------------------------------------------------
// Start-up file list and base archive identification

int D_AddFile(const char* name) {
  if (!name) return 0;
  int n = 0;
  while (n < MAX_STARTUP_FILES && startupwadfiles[n]) n++;
  if (n == MAX_STARTUP_FILES) {
    CONS_Printf("D_AddFile: the start-up list holds %d files; \"%s\" is not loaded\n", MAX_STARTUP_FILES, name);
    return 0;
  }
  // The list keeps its own copy, since callers pass buffers on their stack that are gone by the
  // time the files are loaded.
  startupwadfiles[n] = g_strdup(name);
  return 1;
}

int32_t GetBrakVersion(const char* path) {
  FILE* f = FIL_OpenRegular(path);
  if (!f) return registered;
  unsigned char header[12];
  const size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  // A short header cannot be the four-episode archive.
  if (got != sizeof header) return registered;
  // Builds a little-endian number whatever the byte order of the host: bytes 02 09 00 00 give 2 +
  // 9 * 256 = 2306. The bytes are widened to unsigned first, so the shift by 24 cannot overflow a
  // signed int.
  auto le32 = [&](int at) {
    return static_cast<int32_t>(static_cast<uint32_t>(header[at]) | static_cast<uint32_t>(header[at + 1]) << 8 |
                                static_cast<uint32_t>(header[at + 2]) << 16 |
                                static_cast<uint32_t>(header[at + 3]) << 24);
  };
  // Both words have to match; one alone still gives registered.
  return le32(4) == 2306 && le32(8) == 12371396 ? retail : registered;
}

// The path buffer must hold 256 bytes. It is emptied first, so a null name leaves an empty string
// and not old contents.
static bool findWad(const char* name, char* path) {
  path[0] = '\0';
  return name && W_FindWad(name, path, 256);
}

void IdentifyVersion() {
  char path[256] = {};
  bool found = false;

  // A name given with "-iwad" is tried first. If it is not found, the search goes on through the
  // table as if the option were absent.
  if (M_CheckParm("-iwad") && M_IsNextParm()) found = findWad(M_GetNextParm(), path);
  for (int i = 0; !found && i < NUMWADINFOS; i++) found = findWad(wadinfos[i].filename, path);

  // The base archive goes on the list ahead of the resource archive, and both come ahead of
  // whatever the later steps of start-up append.
  if (found) {
    D_AddFile(path);
    const char* base = W_BaseName(path);
    // Compares the bare file name without regard to case, so a base archive given by a full path
    // is still recognised.
    for (const WadInfo& row : wadinfos) {
      if (g_ascii_strcasecmp(base, row.filename) != 0) continue;
      gamemission = row.mission;
      gamemode = row.detect ? row.detect(path) : row.mode;
      if (devparm)
        CONS_Printf("IdentifyVersion: \"%s\" identified as mission %i mode %i\n", path, gamemission, gamemode);
      break;
    }
  }

  char resource[256] = {};
  bool haveResource = false;
  // An explicit resource archive wins; a missing one falls back to the default name.
  if (M_CheckParm("-vantorwad") && M_IsNextParm()) haveResource = findWad(M_GetNextParm(), resource);
  if (!haveResource) haveResource = findWad("vantor.wad", resource);
  if (haveResource && resource[0]) {
    D_AddFile(resource);
    // Remembers the same string that went on the list, because D_IsResourceArchive recognises the
    // archive by comparing paths.
    g_strlcpy(resourcearchive, resource, sizeof resourcearchive);
  }

  // Both searches are finished before either failure is reported, and a missing base archive is
  // reported first.
  if (!found)
    I_Error("Vantor was unable to find an IWAD (brak.wad, brak2.wad, etc.). To fix this problem: Place the "
            "correct IWADs where Vantor is located; pass -iwad <exact path to IWAD>; pass -waddir <location of "
            "WADs>; set the environment variable BRAKWADPATH to locations where WADs exist.");
  if (!haveResource)
    I_Error("Vantor was unable to find vantor.wad. To fix this problem: Place vantor.wad where Vantor is "
            "located; pass -file <exact path to vantor.wad>; pass -waddir <location of vantor.wad>; set the "
            "environment variable BRAKWADPATH to a location where vantor.wad exist.");
}

// The comparison is exact, including case, and answers false until IdentifyVersion has stored a
// path.
bool D_IsResourceArchive(const WadFile* wad) {
  return wad && wad->path && resourcearchive[0] && std::strcmp(wad->path, resourcearchive) == 0;
}

void D_AddPWADs() {
  if (!M_CheckParm("-file")) return;
  // The search reads "-waddir" and so moves the option cursor: take the
  // names first.
  std::vector<std::string> names;
  while (M_IsNextParm()) names.emplace_back(M_GetNextParm());
  // A name the search cannot find is skipped without a message, and the rest are still added.
  for (const std::string& name : names) {
    char path[256];
    if (findWad(name.c_str(), path)) D_AddFile(path);
  }
}

// Looks the lump up among the loaded archives, so it can run only after W_InitMultipleFiles.
void D_CheckWadVersion() {
  if (W_CheckNumForNameFirst("version") < 0)
    I_Error("VERSION lump not found! Be sure vantor.wad can be accessed or use -file to load it manually.\n"
            "You can also use -nocheckwadversion to ignore this error but it IS NOT recommended!\n");
}

void D_WXBuildInfos() {}

// Centres the text, then lays the date over columns 1 to 11 and the time over columns 71 to 78. A
// 30-character text starts at column (80 - 30) / 2 = 25. Text longer than 56 characters reaches
// column 11 and loses its start to the date.
void D_MakeTitleString(char* buffer) {
  char line[82];
  std::memset(line, ' ', sizeof line);
  size_t len = std::strlen(buffer);
  if (len > 80) len = 80;
  std::memcpy(line + (80 - len) / 2, buffer, len);
  static const char date[] = __DATE__;  // "Mmm dd yyyy"
  static const char time[] = __TIME__;  // "hh:mm:ss"
  std::memcpy(line + 1, date, 11);
  std::memcpy(line + 71, time, 8);
  line[80] = '\0';
  // Copies 80 columns and the terminator, whatever the length of the incoming text, hence the
  // minimum buffer size.
  std::memcpy(buffer, line, 81);
}

// ---------------------------------------------------------------------------
// Options read at start-up

static bool episodicMode() { return gamemode == shareware || gamemode == registered || gamemode == retail; }

// Adds the development map to the start-up list and turns "-wart" into "-warp", so that
// D_ReadStartMap takes the same words as the starting map. It therefore has to run after the
// edition is known and before D_ReadStartMap.
void D_AddDevMap() {
  const int at = M_CheckParm("-wart");
  if (!at) return;
  // Static because myargv goes on pointing at it after the return.
  static char warp[] = "-warp";
  char name[64];
  if (episodicMode()) {
    const char* episode = M_GetNextParm();
    const char* map = M_GetNextParm();
    if (!episode || !map) return;
    // Only the first character of each word is used: "-wart 1 3" gives a name ending in
    // "E1M3.wad".
    g_snprintf(name, sizeof name, "~devmapsE%cM%c.wad", episode[0], map[0]);
    CONS_Printf("Warping to Episode %s, Map %s.\n", episode, map);
  } else {
    const char* word = M_GetNextParm();
    if (!word) return;
    const int n = std::atoi(word);
    // Single digits are padded to two, so 7 gives "map07.wad" and 12 gives "map12.wad".
    g_snprintf(name, sizeof name, n <= 9 ? "~devmapscdata/map0%i.wad" : "~devmapscdata/map%i.wad", n);
  }
  myargv[at] = warp;
  D_AddFile(name);
}

void D_AddStartupFiles() {
  D_AddPWADs();
  // When "-dehacked" is present "-deh" is not looked up, so the words read are those after the
  // first of the two that is found.
  if (M_CheckParm("-dehacked") || M_CheckParm("-deh"))
    while (M_IsNextParm()) D_AddFile(M_GetNextParm());
}

// An option "has a following word" when it is not the last argument.
static const char* followingWord(const char* option) {
  // Reads by index and leaves the word unchecked, so a following option would be returned as well.
  const int at = M_CheckParm(option);
  return at && at + 1 < myargc ? myargv[at + 1] : nullptr;
}

// Sets the defaults and then lets the options replace them. "-warp" is read after "-episode", so
// outside the numbered-map edition its episode wins. Any of the three with a following word sets
// autostart, which makes D_StartFirstScreen start a map instead of the title pages.
void D_ReadStartMap() {
  gameskill = 2;
  startepisode = 1;
  startmap = 1;
  autostart = 0;
  if (const char* w = followingWord("-skill")) {
    // Skills are typed 1 to 5; anything outside is held to the nearest.
    gameskill = w[0] - '1';
    if (gameskill < 0) gameskill = 0;
    if (gameskill > 4) gameskill = 4;
    autostart = 1;
  }
  if (const char* w = followingWord("-episode")) {
    startepisode = w[0] - '0';
    autostart = 1;
  }
  const int at = M_CheckParm("-warp");
  if (at && at + 1 < myargc) {
    const char* w = myargv[at + 1];
    // Numbered maps take one whole number, so "-warp 12" is map 12. Other editions take one digit
    // from each of two words: "-warp 2 4" is episode 2, map 4.
    if (gamemode == commercial) {
      startmap = std::atoi(w);
    } else {
      startepisode = w[0] - '0';
      // The map word is optional: in "-warp 2 -fast" the next word does not start with a digit, so
      // map 1 is used.
      const char* next = at + 2 < myargc ? myargv[at + 2] : nullptr;
      startmap = next && g_ascii_isdigit(next[0]) ? next[0] - '0' : 1;
    }
    autostart = 1;
  }
}

static void queue(const char* line) { COM_BufAddText(line); }

// Turns options into console lines, queued in the order written here. When both "-teamplay" and
// "-teamskin" are given, the line with value 2 comes last; "-altdeath" shuts out "-deathmatch"
// altogether.
void D_QueueGameOptions() {
  char line[256];
  if (M_CheckParm("-respawn")) queue("respawnmonsters 1\n");
  if (M_CheckParm("-teamplay")) queue("teamplay 1\n");
  if (M_CheckParm("-teamskin")) queue("teamplay 2\n");
  if (M_CheckParm("-splitscreen")) CV_SetValue(&cv_splitscreen, 1);
  if (M_CheckParm("-altdeath")) queue("deathmatch 2\n");
  else if (M_CheckParm("-deathmatch")) queue("deathmatch 1\n");
  if (M_CheckParm("-fast")) queue("fastmonsters 1\n");
  if (M_CheckParm("-predicting")) queue("predictingmonsters 1\n");
  // "-timer" without a value has nothing to set: no line. Values go in
  // quotes, so a ";" in them cannot start another command.
  char value[128];
  if (M_CheckParm("-timer") && M_IsNextParm() && COM_QuoteText(M_GetNextParm(), value, sizeof value)) {
    g_snprintf(line, sizeof line, "timelimit %s\n", value);
    queue(line);
  }
  if (M_CheckParm("-zog")) queue("timelimit 20\n");
  if (M_CheckParm("-turbo") && M_IsNextParm() && COM_QuoteText(M_GetNextParm(), value, sizeof value)) {
    g_snprintf(line, sizeof line, "turbo %s\n", value);
    queue(line);
  }
  M_PushSpecialParameters();
}

// A dot counts only after the last slash, so "demos.d/run" has no extension while "demos/run.lmp"
// has one.
static bool hasExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// Takes the first choice that applies: a demo to play, a saved game, a map, then the title pages.
// "-record" does not end the choice; it sets autostart, so the map it records is started below.
void D_StartFirstScreen() {
  if (followingWord("-statcopy")) I_Error("Sorry but statcopy isn't supported at this time\n");

  if (const char* w = followingWord("-record")) {
    G_RecordDemo(w);
    autostart = 1;
  }

  int demo = M_CheckParm("-playdemo");
  const bool timed = !demo;
  if (!demo) demo = M_CheckParm("-timedemo");
  if (demo && M_IsNextParm()) {
    // Joins the words that follow with single spaces, so a demo name containing spaces works
    // without quotes.
    std::string name = M_GetNextParm();
    while (M_IsNextParm()) name += std::string(" ") + M_GetNextParm();
    if (name.size() > 250) name.resize(250);
    // A loaded lump of that name is preferred. If there is none, a bare name is taken as a file:
    // "run" becomes "run.lmp".
    if (W_CheckNumForName(name.c_str()) < 0 && !hasExtension(name)) name += ".lmp";
    CONS_Printf("Playing demo %s.\n", name.c_str());
    if (!timed) {
      singledemo = 1;
      G_DeferedPlayDemo(name.c_str());
    } else {
      G_TimeDemo(name.c_str());
    }
    // Making the two states equal keeps D_Display from starting a wipe before the demo sets a
    // state of its own.
    wipegamestate = gamestate = GS_NULL;
    return;
  }

  if (const char* w = followingWord("-loadgame")) {
    G_LoadGame(std::atoi(w));
    return;
  }

  if (autostart || M_CheckParm("+connect") || M_CheckParm("-connect")) {
    G_Downgrade(200);
    gameaction = ga_nothing;
    char line[64];
    // The line ends up in Command_Map_f, which sets up the players and starts the level.
    g_snprintf(line, sizeof line, "map \"%s\"\n", G_BuildMapName(startepisode, startmap));
    queue(line);
  } else {
    D_StartTitle();
  }
}

// ---------------------------------------------------------------------------
// The start-up sequence

static const char* editionBanner() {
  switch (gamemode) {
    case shareware: return "BRAK Shareware Startup";
    case registered: return "BRAK Registered Startup";
    case retail: return "The Grandis BRAK Startup";
    case commercial:
      if (gamemission == pack_kpx) return "BRAK 2: KPX - Grimshade";
      if (gamemission == pack_cindrale) return "BRAK 2: The Cindrale Edition";
      return "BRAK 2: Second Game Startup";
    default: return "Public BRAK";
  }
}

// The order carries the dependencies. The file list must be complete before W_InitMultipleFiles,
// the archives loaded before anything looks up a lump, and COM_Init done before commands and
// variables are registered. Registration in turn comes before the configuration is loaded, and the
// command-line options are queued after that.
void D_BrakMain() {
  devparm = M_CheckParm("-devparm") != 0;
  g_QuietConsole = M_CheckParm("-quiet") != 0;
  g_PaintBallMode = M_CheckParm("-paintballmode") != 0;

  std::memset(player_names, 0, sizeof player_names);
  std::memset(team_names, 0, sizeof team_names);
  for (int i = 1; i <= 32; i++) {
    g_snprintf(player_names[i - 1], MAXPLAYERNAME, "Player %i", i);
    g_snprintf(team_names[i - 1], MAXTEAMNAME, "Team %i", i);
  }

  M_FindResponseFile();
  IdentifyVersion();
  nomonsters = M_CheckParm("-nomonsters") != 0;

  char title[128];
  g_snprintf(title, sizeof title, "Vantor v%i.%i%c \"%s\"", 1, 0, 'a', "Roasted Parsnip");
  D_MakeTitleString(title);
  CONS_Printf("%s\n%s\n", title, editionBanner());
  if (devparm) CONS_Printf("%s", text[0]);

  g_strlcpy(savegamename, text[325], sizeof savegamename);

  D_AddDevMap();
  D_AddStartupFiles();
  D_ReadStartMap();

  CONS_Printf("%s", text[305]);
  Z_Init();
  G_InitKeys();
  P_PatchInfoTables();
  if (gamemode == quib) Quib1PatchEngine();
  CONS_Printf("%s", text[306]);
  if (!W_InitMultipleFiles(startupwadfiles)) I_Error("A WAD file was not found\n");
  if (!M_CheckParm("-nocheckwadversion")) D_CheckWadVersion();
  W_LoadData();

  cht_Init();
  CONS_Printf("I_StartupTimer...\n");
  I_StartupTimer();
  dedicated = M_CheckParm("-dedicated") != 0;
  CONS_Printf("I_StartupGraphics...\n");
  I_StartupGraphics();
  SCR_Startup();
  SCR_ReclassBuffers();

  CONS_Printf("%s", text[313]);
  HU_Init();
  COM_Init();
  CON_Init();
  D_RegisterClientCommands();
  D_AddDeathmatchCommands();
  ST_AddCommands();
  T_AddCommands();
  P_Info_AddCommands();
  R_RegisterEngineStuff();
  S_RegisterSoundStuff();
  PROF_Init();
  CV_RegisterVar(&cv_screenslink);
  if (devparm) M_DumpMenuXML();

  CONS_Printf("%s", text[307]);
  M_Init();
  HU_HackChatmacros();
  M_FirstLoadConfig();
  VID_PrepareModeList();
  SCR_CheckDefaultMode();
  // Equal states mean the first frame starts no wipe unless gamestate has changed by then.
  wipegamestate = gamestate;
  if (!M_CheckParm("-nocd")) I_InitCD();

  D_QueueGameOptions();

  CONS_Printf("%s", text[308]);
  R_Init();
  CONS_Printf("%s", text[312]);
  // Set ahead of I_StartupSound and S_Init so that it already holds its value when they run.
  nosound = M_CheckParm("-nosound") != 0;
  I_StartupSound();
  // "-nomusic" keeps the library's sound and MIDI players from starting.
  if (!M_CheckParm("-nomusic")) I_InitMusic();
  S_Init();
  CONS_Printf("%s", text[314]);
  ST_Init();
  T_Init();
  CONS_Printf("%s", text[311]);
  D_CheckNetGame();

  D_StartFirstScreen();
}

// ---------------------------------------------------------------------------
// The main loop

uint64_t d_looptime = 0;
// At the largest value no idle redraw can come due before the first frame that follows a tic has
// set a real time.
uint64_t d_nextidledraw = UINT64_MAX;

// Reads the clock once, runs the tics due since the last pass and draws when gametic has moved
// past the last frame drawn. Without a new tic it redraws only after a pause.
void D_BrakLoopIteration() {
  const uint64_t now = d_loop.tics();
  const uint64_t elapsed = now - d_looptime;

  I_StartFrame();
  TryRunTics(elapsed);

  if (singletics || gametic > rendergametic) {
    rendergametic = gametic;
    // A frame at clock 100 sets this to 102, so idle redraws begin at 103 and go on with each pass
    // until another tic runs.
    d_nextidledraw = now + 2;
    S_UpdateSounds();
    d_loop.display();
  } else if (now > d_nextidledraw) {
    d_loop.display();
  }

  I_UpdateSound();
  I_SubmitSound();
  I_UpdateCD();

  // Nothing is due before the next clock step: sleep until it is, in one
  // wait, instead of waking every millisecond. Input waits in its queue
  // until then, as it is read once per tic anyway. A timed demo draws a
  // frame on every pass, as fast as it can, so it never sleeps.
  if (!singletics && d_loop.tics() == now) d_loop.rest(now + 1);
  // Stores the time read at the top, not the present one, so that time spent drawing counts
  // towards the next pass.
  d_looptime = now;
}

void D_BrakLoop() {
  if (demorecording) G_BeginRecording();
  COM_BufAddText("exec autoexec.cfg\n");
  con_startup = 0;
  CONS_Printf("I_StartupKeyboard...\n");
  I_StartupKeyboard();
  // Starts the count here; from zero, the first pass would take the whole clock reading as elapsed
  // time.
  d_looptime = d_loop.tics();
  SCR_SetMode();
  SCR_Recalc();
  d_nextidledraw = UINT64_MAX;
  for (;;) D_BrakLoopIteration();
}

// ---------------------------------------------------------------------------
// The frame display

DisplayHooks d_drawers = {R_RenderPlayerView, R_FillBackScreen, I_FinishUpdate, wipe_StartScreen, wipe_ScreenWipe};

static int32_t oldgamestate = GS_NULL;  // state of the previous frame; -1 forces a refresh
static int menuactivestate = 0;         // a menu was open in the previous frame
static int borderdrawcount = 0;

void D_ResetDisplay() {
  oldgamestate = GS_NULL;
  menuactivestate = 0;
  borderdrawcount = 0;
  wipegamestate = GS_DEMOSCREEN;
}

// Rows are clipped to the screen but columns are not, so the caller must keep x + width within
// vid.width.
static void fillBlack(int x, int y, int width, int height) {
  if (!screens[0]) return;
  for (int row = y; row < y + height && row < vid.height; row++) {
    if (row < 0) continue;
    std::memset(screens[0] + static_cast<size_t>(row) * vid.width + x, 0, static_cast<size_t>(width));
  }
}

// The range test comes first in each helper, which keeps an invalid slot from indexing the arrays.
static bool validSlot(int slot) { return slot >= 0 && slot < MAXPLAYERS; }
static bool hasBody(int slot) { return validSlot(slot) && players[slot].mo; }
static bool inGameWithBody(int slot) { return validSlot(slot) && playeringame[slot] && players[slot].mo; }

// Draws one view for split 0, two halves for 1 and four quadrants for 2 or more. The first
// player's full or upper view needs only a body; the others must also be in the game, or their
// area is blacked out.
static void drawViews() {
  const int split = cv_splitscreen.value;
  if (split <= 0) {
    if (hasBody(displayplayer[0])) {
      activeylookup = ylookup;
      d_drawers.renderview(&players[displayplayer[0]]);
    }
    return;
  }
  if (split == 1) {
    if (inGameWithBody(displayplayer[1])) {
      viewwindowy = vid.height / 2;
      activeylookup = ylookup;
      // The lower view borrows ylookup by overwriting its rows with those of ylookup2. They must
      // be put back from ylookup1 before the upper view is drawn through the same table.
      std::memcpy(ylookup, ylookup2, static_cast<size_t>(viewheight) * sizeof ylookup[0]);
      d_drawers.renderview(&players[displayplayer[1]]);
      viewwindowy = 0;
      std::memcpy(ylookup, ylookup1, static_cast<size_t>(viewheight) * sizeof ylookup[0]);
    } else {
      fillBlack(0, vid.height / 2, vid.width, vid.height / 2);
    }
    if (hasBody(displayplayer[0])) {
      activeylookup = ylookup;
      d_drawers.renderview(&players[displayplayer[0]]);
    }
    return;
  }
  const int halfw = vid.width / 2, halfh = vid.height / 2;
  for (int i = 0; i < 4; i++) {
    if (i <= split && inGameWithBody(displayplayer[i])) {
      activeylookup = ylookup4[i];
      d_drawers.renderview(&players[displayplayer[i]]);
      viewwindowx = viewwindowy = 0;
    } else {
      // Bit 0 of i picks the right column and bit 1 the lower row: i = 2 is lower left. With split
      // 2, quadrant 3 has no player and is filled black.
      fillBlack(i & 1 ? halfw : 0, i & 2 ? halfh : 0, halfw, halfh);
    }
  }
}

// Settles pending mode and size changes, draws the current state, then the pause sign and the menu
// or console on top, and finally presents the frame or runs a wipe.
void D_Display() {
  if (dedicated || nodrawers) return;

  int redrawsbar = 0;

  if (setmodeneeded) SCR_SetMode();
  if (vid.recalc) SCR_Recalc();
  if (setsizeneeded) {
    R_ExecuteSetViewSize();
    redrawsbar = 1;
    // Matches no state, so a level's background is filled again after a size change.
    oldgamestate = -1;
    borderdrawcount = 3;
  }

  bool wipe = false;
  // The old picture has to be captured here, before the drawing below overwrites it.
  if (gamestate != wipegamestate) {
    d_drawers.wipestart();
    wipe = true;
  }

  switch (gamestate) {
    case GS_LEVEL:
      if (gametic) {
        HU_Erase();
        if (automapactive && !automapoverlay) AM_Drawer();
        if (wipe || menuactivestate || vid.recalc) redrawsbar = 1;
      }
      break;
    case GS_INTERMISSION: WI_Drawer(); break;
    case GS_FINALE: F_Drawer(); break;
    case GS_DEMOSCREEN: D_PageDrawer(pagename); break;
    default: break;
  }

  if (gamestate == GS_LEVEL) {
    if (oldgamestate != GS_LEVEL) d_drawers.backscreen();
    // A full-screen automap replaces the views, while an overlay is drawn on top of them
    // afterwards.
    if (!(automapactive && !automapoverlay)) {
      if (scaledviewwidth != vid.width) {
        borderdrawcount = 3;
        R_DrawViewBorder();
        borderdrawcount--;
      }
      drawViews();
      if (automapactive && automapoverlay) AM_Drawer();
    }
    HU_Drawer();
    ST_Drawer(redrawsbar);
  }

  if (gamestate != oldgamestate && gamestate != GS_LEVEL) V_SetPalette(0);

  menuactivestate = menuactive;
  wipegamestate = oldgamestate = gamestate;

  // An open menu hides the pause sign, except in a net game.
  if (paused && (!menuactive || netgame) && (gamestate == GS_LEVEL || gamestate == GS_INTERMISSION)) {
    const Patch* pause = static_cast<const Patch*>(W_CachePatchName("M_PAUSE", PU_CACHE));
    if (pause) {
      // The sign is centred on a 320-wide layout: a patch 68 wide starts 126 to the right of
      // viewwindowx.
      const int y = automapactive ? 4 : viewwindowy + 4;
      V_DrawScaledPatch(viewwindowx + (320 - pause->width) / 2, y, 0, pause);
    }
  }

  // Cleared this late because the status bar decision above still reads it.
  vid.recalc = 0;
  if (menuactive) M_Drawer();
  else CONEx_Drawer();

  NetUpdate();

  if (!wipe) {
    d_drawers.present();
    return;
  }
  if (cv_screenslink.value == 0) return;

  wipe_EndScreen(0, 0, vid.width, vid.height);
  // Starting one tic back lets the first step run at once with tics = 1. At clock 500 this is 499,
  // and the limit of 569 ends a wipe that does not report itself done.
  uint64_t wipestart = d_loop.tics() - 1;
  const uint64_t limit = d_loop.tics() + 69;
  for (;;) {
    uint64_t now;
    while ((now = d_loop.tics()) == wipestart) d_loop.rest(wipestart + 1);
    const int tics = static_cast<int>(now - wipestart);
    wipestart = now;
    // The variable counts from 1 for a real wipe and the step function from 0, so melt, value 2,
    // is passed as 1.
    const int done = d_drawers.wipestep(cv_screenslink.value - 1, 0, 0, vid.width, vid.height, tics);
    I_OsPolling();
    M_Drawer();
    d_drawers.present();
    if (done || d_loop.tics() >= limit) break;
  }
  ST_Invalidate();
}

// ---------------------------------------------------------------------------
// Title pages

int32_t advancedemo = 0;
char pagename[9] = "TITLEPIC";
int32_t demosequence = -1;
int32_t pagetic = 0;

// Shows nothing itself: it clears the game's state and raises advancedemo. With demosequence at
// -1, the next D_DoAdvanceDemo lands on step 0, the title.
void D_StartTitle() {
  for (Player& p : players) p.profile = nullptr;
  gameaction = ga_nothing;
  playerdeadview = 0;
  M_SetEndGameGreyed(1);
  for (int i = 0; i < MAXSPLITSCREENPLAYERS; i++) consoleplayer[i] = displayplayer[i] = 0;
  statusbarplayer = 0;
  demosequence = -1;
  paused = 0;
  advancedemo = 1;
  CON_ToggleOff();
}

void D_AdvanceDemo() { advancedemo = 1; }

namespace {

// A negative music number leaves the current music playing.
void ShowPage(const char* name, int tics, int music) {
  g_strlcpy(pagename, name, sizeof pagename);
  pagetic = tics;
  if (music >= 0) S_ChangeMusic(music, 0);
  gamestate = GS_DEMOSCREEN;
}

// The huge count keeps D_PageTicker from moving on while the demo plays.
void DemoSlot(const char* name) {
  G_DeferedPlayDemo(name);
  pagetic = 9999999;
}

}  // namespace

// Steps through pages and demos in a ring. With demos disabled there are 3 pages; otherwise there
// are 6 steps, or 7 in the four-episode edition, which adds "demo4". The modulo also copes with
// the setting changing midway: step 5 is followed by (5 + 1) % 3 = 0.
void D_DoAdvanceDemo() {
  advancedemo = 0;
  gameaction = ga_nothing;
  players[consoleplayer[0]].playerstate = 0;
  const bool numbered = gamemode == 2;
  const bool demos = cv_disabledemos.value == 0;
  const int steps = !demos ? 3 : gamemode == 3 ? 7 : 6;
  demosequence = (demosequence + 1) % steps;
  auto title = [&] { ShowPage("TITLEPIC", numbered ? 385 : 170, numbered ? 66 : 29); };
  auto credits = [&] { ShowPage("CREDIT", numbered ? 385 : 200, numbered ? 66 : -1); };
  if (!demos) {
    switch (demosequence) {
      case 0: title(); break;
      case 1: ShowPage("VNCREDIT", 200, -1); break;
      default: credits(); break;
    }
    return;
  }
  switch (demosequence) {
    case 0: title(); break;
    case 1: DemoSlot("demo1"); break;
    case 2: ShowPage("VNCREDIT", 200, -1); break;
    case 3: DemoSlot("demo2"); break;
    case 4: credits(); break;
    case 5: DemoSlot("demo3"); break;
    default: DemoSlot("demo4"); break;
  }
}

// Counts down before testing, so a page given 170 tics asks for the next one on the 171st call.
void D_PageTicker() {
  if (--pagetic < 0) D_AdvanceDemo();
}

void D_PageDrawer(const char* name) {
  if (!screens[0] || vid.width <= 0 || vid.height <= 0) return;
  // The flat is read as 64x64: only a lump that holds that much is used.
  const bool flat = scr_borderpatch && st_borderpatchnum >= 0 && W_LumpLength(st_borderpatchnum) >= 4096;
  if ((vid.width > 320 || vid.height > 200) && flat) {
    for (int y = 0; y < vid.height; y++) {
      uint8_t* row = screens[0] + static_cast<size_t>(y) * vid.width;
      // The flat repeats every 64 rows: y = 70 uses its row 6, at offset 384.
      const uint8_t* src = scr_borderpatch + ((y & 63) << 6);
      // The last tile of a row is cut at the screen edge: at width 800 it starts at 768 and copies
      // 32 bytes.
      for (int x = 0; x < vid.width; x += 64) std::memcpy(row + x, src, static_cast<size_t>(std::min(64, vid.width - x)));
    }
  }
  // A page the archives lack leaves the screen as it is.
  const int lump = name ? W_CheckNumForName(name) : -1;
  if (lump < 0) return;
  V_DrawScaledPatch(0, 0, 0, static_cast<const Patch*>(W_CachePatchNum(lump, PU_CACHE)));
}
