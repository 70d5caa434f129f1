/*
 * Defines the console variables for rules, local players, input, display and sound, together with
 * the commands a player can type and the functions that run when a variable changes.
 * D_RegisterClientCommands makes them known to the console and has to run after COM_Init. From
 * then on a typed line reaches a Command_ function, which checks its arguments and the game state
 * before it calls into the game. A changed variable instead reaches its change function, which
 * carries the new value into shared state such as players, player_names and timelimitintics.
 * Per-player variables are indexed by local screen, and consoleplayer turns that into a player
 * slot.
 */
#include "game/d_netcmd.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <glib.h>

#include "core/console.h"
#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "play/p_settings.h"
#include "play/dstrings.h"
#include "play/p_enemy.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "front/hu_stuff.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "platform/i_video.h"
#include "game/m_cheat.h"
#include "front/m_menu.h"
#include "core/m_misc.h"
#include "game/p_demcmp.h"
#include "play/p_enemy.h"
#include "play/p_inter.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "render/r_bsp.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_things.h"
#include "core/s_sound.h"
#include "render/screen.h"
#include "core/v_video.h"

// Toggled between 0 and -1 by Command_Pause, so test it for non-zero and not for 1.
int32_t paused = 0;
// The time limit converted from minutes, with 0 for no limit. It is 64 bits wide because the
// largest limit, 999999999 minutes, comes to about 2.1 million million tics.
int64_t timelimitintics = 0;

// ---- Value tables ---------------------------------------------------------

static PossibleValue bigrange_cons_t[] = {{0, "MIN"}, {999999999, "MAX"}, {0, nullptr}};
// Tables with rows named MIN and MAX hold the two ends of a range, while the others list their
// values one by one. Each table ends with a row whose name is null.
static PossibleValue maxsplats_cons_t[] = {{1, "MIN"}, {1024, "MAX"}, {0, nullptr}};
static PossibleValue teamplay_cons_t[] = {{0, "Off"}, {1, "Color"}, {2, "Skin"}, {0, nullptr}};
static PossibleValue fraglimit_cons_t[] = {{0, "MIN"}, {1000, "MAX"}, {0, nullptr}};
static PossibleValue deathmatch_cons_t[] = {
    {0, "Cooperative"}, {1, "Deathmatch"}, {2, "Alt. Deathmatch"}, {3, "New Deathmatch"}, {0, nullptr}};
// Empty until D_RegisterClientCommands fills it from Color_Names; the additional entry holds the
// closing null row.
PossibleValue Color_cons_t[MAXSKINCOLORS + 1];
static PossibleValue usemouse_cons_t[] = {{0, "Off"}, {1, "On"}, {2, "Force"}, {0, nullptr}};
static PossibleValue mouse2port_cons_t[] = {{1, "COM1"}, {2, "COM2"}, {3, "COM3"}, {4, "COM4"}, {0, nullptr}};
static PossibleValue controlperkey_cons_t[] = {{1, "One"}, {2, "Several"}, {0, nullptr}};
// An inverted mode is the plain one plus 6: xlook is 1 and invertedxlook is 7. Values 5 and 11
// have no row.
static PossibleValue axismode_cons_t[] = {
    {0, "xmove"}, {1, "xlook"}, {2, "ymove"}, {3, "ylook"}, {4, "zmove"}, {6, "invertedxmove"},
    {7, "invertedxlook"}, {8, "invertedymove"}, {9, "invertedylook"}, {10, "invertedzmove"},
    {12, "disabled"}, {0, nullptr}};
static PossibleValue gamma_cons_t[] = {{0, "MIN"}, {4, "MAX"}, {0, nullptr}};
static PossibleValue crosshair_cons_t[] = {{0, "Off"}, {1, "Cross"}, {2, "Angle"}, {3, "Point"}, {0, nullptr}};
static PossibleValue showmessages_cons_t[] = {{0, "Off"}, {1, "On"}, {2, "Not All"}, {0, nullptr}};
static PossibleValue blinkingrate_cons_t[] = {
    {2, "2 (Very Fast)"}, {3, "3 (Fast)"},    {4, "4 (Default)"},     {5, "5 (Slow)"},
    {6, "6 (Slower)"},    {7, "7 (Very Slow)"}, {8, "8 (Slowest)"}, {9, "9 (No blinking)"},
    {0, nullptr}};
static PossibleValue volume_cons_t[] = {{0, "MIN"}, {31, "MAX"}, {0, nullptr}};

// ---- Game rules -------------------------------------------------------------

ConsoleVariable cv_respawnitemtime = {"respawnitemtime", "30", CV_NETVAR, bigrange_cons_t};
ConsoleVariable cv_respawnitem = {"respawnitem", "0", CV_NETVAR, CV_OnOff};
ConsoleVariable cv_spawnmonsters = {"spawnmonsters", "1", CV_NETVAR, CV_YesNo};
// A variable with CV_CALL names its change function in the fifth field.
ConsoleVariable cv_fastmonsters = {"fastmonsters", "0", CV_NETVAR | CV_CALL, CV_OnOff, FastMonster_OnChange};
ConsoleVariable cv_predictingmonsters = {"predictingmonsters", "0", CV_NETVAR | CV_SAVE, CV_OnOff};
ConsoleVariable cv_splats = {"splats", "1", CV_SAVE, CV_OnOff};
ConsoleVariable cv_maxsplats = {"maxsplats", "512", CV_SAVE, maxsplats_cons_t};
ConsoleVariable cv_teamplay = {"teamplay", "0", CV_NETVAR | CV_CALL, teamplay_cons_t, TeamPlay_OnChange};
ConsoleVariable cv_teamdamage = {"teamdamage", "0", CV_NETVAR, CV_OnOff};
ConsoleVariable cv_fraglimit = {"fraglimit", "0", CV_NETVAR | CV_CALL | CV_NOINIT, fraglimit_cons_t,
                                FragLimit_OnChange};
// Changing this also overwrites cv_respawnitem, through its change function.
ConsoleVariable cv_deathmatch = {"deathmatch", "0", CV_NETVAR | CV_CALL, deathmatch_cons_t, Deahtmatch_OnChange};
// Counted in minutes here; the change function keeps the converted value in timelimitintics.
ConsoleVariable cv_timelimit = {"timelimit", "0", CV_NETVAR | CV_CALL | CV_NOINIT, bigrange_cons_t,
                                TimeLimit_OnChange};
ConsoleVariable cv_allowjump = {"allowjump", "1", CV_NETVAR, CV_YesNo};
ConsoleVariable cv_allowrocketjump = {"allowrocketjump", "0", CV_NETVAR, CV_YesNo};
ConsoleVariable cv_allowautoaim = {"allowautoaim", "1", CV_NETVAR, CV_YesNo};
ConsoleVariable cv_forceautoaim = {"forceautoaim", "1", CV_NETVAR, CV_YesNo};
ConsoleVariable cv_allowturbo = {"allowturbo", "0", CV_NETVAR | CV_CALL, CV_YesNo, AllowTurbo_OnChange};
ConsoleVariable cv_allowexitlevel = {"allowexitlevel", "1", CV_NETVAR, CV_YesNo};
ConsoleVariable cv_classicrocketblast = {"classicrocketblast", "0", CV_NETVAR, CV_YesNo};
ConsoleVariable cv_classicmeleerange = {"classicmeleerange", "0", CV_NETVAR, CV_YesNo};
ConsoleVariable cv_classicmonsterlogic = {"classicmonsterlogic", "0", CV_NETVAR | CV_SAVE, CV_YesNo};

// ---- Local players ----------------------------------------------------------

constexpr uint32_t PLAYERFLAGS = CV_SAVE | CV_CALL | CV_NOINIT;
// Serves as the default of "cl1_name". The variable points at this buffer, so
// D_RegisterClientCommands can replace the text with the login name before the variable is
// registered.
static char player1name[32] = "gi joe";

// The index in this and the next four arrays is the local screen, 0 to 3, not the player's slot in
// the game. Each entry has the change function of its own screen, so changing one setting applies
// that screen's settings again.
ConsoleVariable cv_playername[4] = {
    {"cl1_name", player1name, PLAYERFLAGS, nullptr, CL_Player1Change},
    {"cl2_name", "dough boy", PLAYERFLAGS, nullptr, CL_Player2Change},
    {"cl3_name", "devil dog", PLAYERFLAGS, nullptr, CL_Player3Change},
    {"cl4_name", "grunt", PLAYERFLAGS, nullptr, CL_Player4Change},
};
// The value is wrapped into the range of skin colours when it is applied.
ConsoleVariable cv_playercolor[4] = {
    {"cl1_color", "0", PLAYERFLAGS, Color_cons_t, CL_Player1Change},
    {"cl2_color", "0", PLAYERFLAGS, Color_cons_t, CL_Player2Change},
    {"cl3_color", "0", PLAYERFLAGS, Color_cons_t, CL_Player3Change},
    {"cl4_color", "0", PLAYERFLAGS, Color_cons_t, CL_Player4Change},
};
ConsoleVariable cv_weaponpref[4] = {
    {"cl1_weaponpref", "014576328", PLAYERFLAGS, nullptr, CL_Player1Change},
    {"cl2_weaponpref", "014576328", PLAYERFLAGS, nullptr, CL_Player2Change},
    {"cl3_weaponpref", "014576328", PLAYERFLAGS, nullptr, CL_Player3Change},
    {"cl4_weaponpref", "014576328", PLAYERFLAGS, nullptr, CL_Player4Change},
};
ConsoleVariable cv_autoaim[4] = {
    {"cl1_autoaim", "1", PLAYERFLAGS, CV_OnOff, CL_Player1Change},
    {"cl2_autoaim", "1", PLAYERFLAGS, CV_OnOff, CL_Player2Change},
    {"cl3_autoaim", "1", PLAYERFLAGS, CV_OnOff, CL_Player3Change},
    {"cl4_autoaim", "1", PLAYERFLAGS, CV_OnOff, CL_Player4Change},
};
ConsoleVariable cv_skin[4] = {
    {"cl1_skin", "marine", PLAYERFLAGS, nullptr, CL_Player1Change},
    {"cl2_skin", "marine", PLAYERFLAGS, nullptr, CL_Player2Change},
    {"cl3_skin", "marine", PLAYERFLAGS, nullptr, CL_Player3Change},
    {"cl4_skin", "marine", PLAYERFLAGS, nullptr, CL_Player4Change},
};

// ---- Input ------------------------------------------------------------------

ConsoleVariable cv_originalweaponswitch = {"originalweaponswitch", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_autorun = {"autorun", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_invertmouse = {"invertmouse", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_alwaysmlook = {"alwaysmlook", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_mousemove = {"mousemove", "1", CV_SAVE, CV_OnOff};
ConsoleVariable cv_usemouse2 = {"use_mouse2", "0", CV_SAVE | CV_CALL, usemouse_cons_t, I_StartupMouse2};
ConsoleVariable cv_invertmouse2 = {"invertmouse2", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_alwaysmlook2 = {"alwaysmlook2", "0", CV_SAVE, CV_OnOff};
ConsoleVariable cv_mousemove2 = {"mousemove2", "1", CV_SAVE, CV_OnOff};
ConsoleVariable cv_mousesens2 = {"mousesens2", "10", CV_SAVE, mousesens_cons_t};
ConsoleVariable cv_mlooksens2 = {"mlooksens2", "10", CV_SAVE, mousesens_cons_t};
ConsoleVariable cv_joystickfreelook = {"joystickfreelook", "0", CV_SAVE, CV_OnOff};
// The default is written as a label of the table and stands for value 2.
ConsoleVariable cv_mouse2port = {"mouse2port", "COM2", CV_SAVE, mouse2port_cons_t};
// An older name for a setting: the last field names the variable that stands in its place, and the
// null before it means there is no change function. Both names are registered.
ConsoleVariable cv_mousesens = {"mousesens",     "10", CV_SAVE | CV_ALIAS | CV_DEPRECATED, mousesens_cons_t,
                                nullptr,         "m_xsensitivity"};
ConsoleVariable cv_mousesensy = {"mousesensy",    "10", CV_SAVE | CV_ALIAS | CV_DEPRECATED, mousesens_cons_t,
                                 nullptr,         "m_ysensitivity"};
ConsoleVariable cv_mlooksens = {"mlooksens", "10", CV_SAVE, mousesens_cons_t};
ConsoleVariable cv_controlperkey = {"controlperkey", "1", CV_SAVE, controlperkey_cons_t};
// Another older name, this one for "m_tarnelmouse". The change function belongs to the newer
// variable.
ConsoleVariable cv_tarnelmouse = {"tarnelmouse", "1", CV_SAVE | CV_ALIAS | CV_DEPRECATED, CV_YesNo,
                                  nullptr,       "m_tarnelmouse"};
ConsoleVariable cv_m_tarnelmouse = {"m_tarnelmouse", "1", CV_SAVE | CV_CALL, CV_YesNo, M_MouseModeChange};
ConsoleVariable cv_m_classicalt = {"m_classicalt", "1", CV_SAVE, CV_YesNo};
ConsoleVariable cv_m_xsensitivity = {"m_xsensitivity", "10", CV_SAVE, mousesens_cons_t};
ConsoleVariable cv_m_ysensitivity = {"m_ysensitivity", "10", CV_SAVE, mousesens_cons_t};
// The four axis variables take their defaults as labels from axismode_cons_t, so renaming a row
// there means changing these strings too.
ConsoleVariable cv_m_xaxismode = {"m_xaxismode", "xlook", CV_SAVE, axismode_cons_t};
ConsoleVariable cv_m_yaxismode = {"m_yaxismode", "ymove", CV_SAVE, axismode_cons_t};
ConsoleVariable cv_m_xaxissecmode = {"m_xaxissecmode", "xlook", CV_SAVE, axismode_cons_t};
ConsoleVariable cv_m_yaxissecmode = {"m_yaxissecmode", "ylook", CV_SAVE, axismode_cons_t};
ConsoleVariable cv_usemouse = {"use_mouse", "1", CV_SAVE | CV_CALL, usemouse_cons_t, I_StartupMouse};
ConsoleVariable cv_use_joystick = {"use_joystick", "0", CV_SAVE | CV_CALL, nullptr, I_InitJoystick};

// ---- Display, sound and the rest -------------------------------------------

ConsoleVariable cv_playdemospeed = {"playdemospeed", "0", 0, bigrange_cons_t};
ConsoleVariable cv_netstat = {"netstat", "0", 0, CV_OnOff};
ConsoleVariable cv_usegamma = {"gamma", "0", CV_SAVE | CV_CALL, gamma_cons_t, CV_usegamma_OnChange};
ConsoleVariable cv_crosshair = {"crosshair", "0", CV_SAVE, crosshair_cons_t};
ConsoleVariable cv_showmessages = {"showmessages", "1", CV_SAVE | CV_CALL | CV_NOINIT, showmessages_cons_t,
                                   ShowMessage_OnChange};
ConsoleVariable cv_disabledemos = {"disabledemos", "0", CV_SAVE, CV_YesNo};
// The older name of "cons_blinkingrate", with the same default and the same table.
ConsoleVariable cv_blinkingrate = {"blinkingrate",      "4", CV_SAVE | CV_ALIAS | CV_DEPRECATED, blinkingrate_cons_t,
                                   nullptr,             "cons_blinkingrate"};
ConsoleVariable cv_cons_blinkingrate = {"cons_blinkingrate", "4", CV_SAVE, blinkingrate_cons_t};
ConsoleVariable cv_soundvolume = {"soundvolume", "15", CV_SAVE, volume_cons_t};
ConsoleVariable cv_musicvolume = {"musicvolume", "15", CV_SAVE, volume_cons_t};
ConsoleVariable cv_numChannels = {"snd_channels", "16", CV_SAVE | CV_CALL, bigrange_cons_t, SetChannelsNum};
// The default is a label of CV_OnOff and not a digit as in most of its neighbours.
ConsoleVariable cv_rndsoundpitch = {"rndsoundpitch", "Off", CV_SAVE, CV_OnOff};

// Saved settings of the sound back end that nothing reads.
static ConsoleVariable cv_soundsettings[] = {
    {"snd_speakersetup", "2", CV_SAVE},    {"snd_soundquality", "11025", CV_SAVE},
    {"snd_pcspeakerwave", "1", CV_SAVE},   {"snd_output", "Default", CV_SAVE},
    {"snd_device", "auto", CV_SAVE},       {"snd_numchannels", "16", CV_SAVE},
    {"snd_reservedchannels", "4", CV_SAVE}, {"snd_multithreaded", "1", CV_SAVE},
    {"snd_sounddensity", "1", CV_SAVE},    {"cd_volume", "31", CV_SAVE},
    {"cd_update", "1", CV_SAVE},
};

// ---- Commands -----------------------------------------------------------------

void Command_Playdemo_f() {
  // The count includes the command word itself, so 2 means exactly one argument.
  if (COM_Argc() != 2) {
    CONS_Printf("playdemo <demoname> : playback a demo\n");
    return;
  }
  if (demoplayback) G_StopDemo();
  CONS_Printf("Playing back demo '%s'.\n", COM_Argv(1));
  G_DoPlayDemo();
}

void Command_Timedemo_f() {
  if (COM_Argc() != 2) {
    CONS_Printf("timedemo <demoname> : time a demo\n");
    return;
  }
  // A demo that is already playing is stopped before the timed one starts.
  if (demoplayback) G_StopDemo();
  CONS_Printf("Timing demo '%s'.\n", COM_Argv(1));
  G_TimeDemo(COM_Argv(1));
}

void Command_Stopdemo_f() {
  G_CheckDemoStatus();
  CONS_Printf("Stopped demo.\n");
}

static void mapNotFound(const char* name) {
  CONS_Printf("\2Internal game map '%s' not found\n(use .wad extension for external maps)\n", name);
}

// Starts a local game on the named map. The arguments are checked first, so a wrong count or an
// unknown internal map returns with the running game untouched. After that the net and demo state
// is cleared, the player slots are filled again and the level is started.
void Command_Map_f() {
  const int argc = COM_Argc();
  if (argc < 2 || argc > 8) {
    CONS_Printf("map <mapname> [-skill <1..5>] [-monsters <0/1>] [-noresetplayers]: warp to map\n");
    return;
  }
  char name[128];
  // A name that is too long is refused and not cut, since a shortened name could match a different
  // map.
  if (std::strlen(COM_Argv(1)) >= sizeof name) {
    mapNotFound(COM_Argv(1));
    return;
  }
  g_strlcpy(name, COM_Argv(1), sizeof name);
  // A name with an extension is taken as an external file and passes without a check here. Any
  // other name must be one G_MapNumbersOf can read; the numbers themselves are not used further.
  if (!FIL_CheckExtension(name)) {
    int episode, map;
    if (!G_MapNumbersOf(name, &episode, &map)) {
      mapNotFound(name);
      return;
    }
  }

  int skill = gameskill;
  // Stopping one word early guarantees that an option has a value after it, so a trailing "-skill"
  // is ignored.
  for (int i = 2; i + 1 < argc; i++) {
    if (!std::strcmp(COM_Argv(i), "-skill")) {
      // Typed skills run from 1 to 5 and stored ones from 0 to 4: "-skill 4" stores 3. Text that
      // is not a number reads as 0, becomes -1 and is raised to 0.
      skill = std::atoi(COM_Argv(i + 1)) - 1;
      if (skill < 0) skill = 0;
      if (skill > 4) skill = 4;
    } else if (!std::strcmp(COM_Argv(i), "-monsters")) {
      // The sense is reversed: "-monsters 0" sets nomonsters to 1. Without the option, the value
      // from the command line or an earlier map command stays.
      nomonsters = std::atoi(COM_Argv(i + 1)) == 0;
    }
  }

  if (demoplayback) COM_BufAddText("stopdemo\n");

  netgame = 0;
  localgame = 1;
  multiplayer = cv_splitscreen.value != 0;
  G_StopDemo();
  M_UnLockGameCVARS();
  DC_SetMenuGameOptions(0);
  // With both states equal, D_Display starts no wipe for this change; the next state that is set
  // differs from GS_NULL and does start one.
  wipegamestate = gamestate = GS_NULL;

  // Local screen i controls and shows player slot i, for all four screens, even those that are not
  // in use.
  for (int i = 0; i < 4; i++) consoleplayer[i] = displayplayer[i] = i;
  for (int32_t& in : playeringame) in = 0;
  // The split setting is the number of the last local player: 0 puts slot 0 in the game, 1 puts
  // slots 0 and 1. Holding it to 0 to 3 keeps the loop within the four local screens.
  int last = cv_splitscreen.value;
  if (last < 0) last = 0;
  if (last > 3) last = 3;
  for (int i = 0; i <= last; i++) playeringame[i] = 1;

  // Comes last because the slots in playeringame and the game flags must be settled before the
  // level is built.
  G_InitNew(skill, name, 1);
}

void Command_Restart_f() {
  // During demo playback a restart is refused with the same message, even though a level is
  // showing.
  if (gamestate == GS_LEVEL && !demoplayback)
    G_DoLoadLevel(1);
  else
    CONS_Printf("You should be in a level to restart it !\n");
}

void Command_ExitGame_f() {
  // Leaving is allowed from a level, an intermission or a finale. In any other state, such as the
  // title pages, there is no game to leave.
  if (gamestate != GS_LEVEL && gamestate != GS_INTERMISSION && gamestate != GS_FINALE) {
    CONS_Printf("You can't exit a game if you aren't even in one !\n");
    return;
  }
  // The net game is left first; D_StartTitle then points the local screens back at slot 0 and asks
  // for the title page.
  D_QuitNetGame();
  D_StartTitle();
}

void Command_ExitLevel_f() {
  if (gamestate == GS_LEVEL)
    G_ExitLevel();
  else
    CONS_Printf("You should be in a level to exit it !\n");
}

void Command_Addfile() {
  if (COM_Argc() != 2) {
    CONS_Printf("addfile <wadfile.wad> : load wad file\n");
    return;
  }
  P_AddWadFile(COM_Argv(1), nullptr);
}

void Command_Pause() {
  paused = paused ? 0 : -1;
  // Music is paused in the two states where D_Display can show the pause sign. Unpausing, or
  // pausing anywhere else, takes the resume branch.
  if (paused && (gamestate == GS_LEVEL || gamestate == GS_INTERMISSION))
    S_PauseMusic();
  else
    S_ResumeMusic();
}

void Command_Version_f() {
  CONS_Printf("Vantor %s \"%s\" (Compiled: %s %s)\n", "1.0a", "Roasted Parsnip", __DATE__, __TIME__);
}

void Command_Quit_f() { I_Quit(); }

// Prints a line for each player in the game, with a column for each opponent in the same slot
// order. The player's own slot has a column too.
void Command_Frags_f() {
  if (!cv_deathmatch.value) {
    CONS_Printf("Frags : show the frag table\n");
    CONS_Printf("Only for deathmatch games\n");
    return;
  }
  for (int i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    // Room for a 16-character name field and four characters a player. Longer names or four-digit
    // counts can use it up.
    char line[16 + 4 * MAXPLAYERS + 2];
    size_t len = static_cast<size_t>(g_snprintf(line, sizeof line, "%-16s", player_names[i]));
    // g_snprintf returns the length it wanted, so len can pass the end of the buffer. Testing it
    // before the next column stops sizeof line - len from wrapping round to a huge size.
    for (int j = 0; j < MAXPLAYERS && len < sizeof line; j++)
      if (playeringame[j]) len += static_cast<size_t>(g_snprintf(line + len, sizeof line - len, " %3d", players[i].frags[j]));
    CONS_Printf("%s\n", line);
  }
}

void Command_TeamFrags_f() {
  // Refused only when both deathmatch and team play are off; either one is enough to get a table.
  if (!cv_deathmatch.value && !cv_teamplay.value) {
    CONS_Printf("teamfrags : show the frag table for teams\n");
    CONS_Printf("Only for deathmatch teamplay games\n");
    return;
  }
  static TeamFragRow rows[MAXPLAYERS];
  static int matrix[MAXPLAYERS][MAXPLAYERS];
  // The matrix is static and keeps the counts of the previous call, so it is cleared each time.
  std::memset(matrix, 0, sizeof matrix);
  int count = HU_CreateTeamFragTbl(rows, nullptr, matrix);
  if (count > MAXPLAYERS) count = MAXPLAYERS;
  for (int i = 0; i < count; i++) {
    const int team = rows[i].num;
    // Team numbers outside 0 to 10 are left out of the rows, and the same test below leaves them
    // out of the columns, so the table stays square.
    if (team < 0 || team > 10) continue;
    char line[8 + 4 * MAXPLAYERS + 2];
    size_t len = static_cast<size_t>(g_snprintf(line, sizeof line, "%-8s", team_names[team]));
    // The columns follow the order of rows and not the team number, so the first column belongs to
    // the team on the first line.
    for (int j = 0; j < count && len < sizeof line; j++) {
      const int other = rows[j].num;
      if (other < 0 || other > 10) continue;
      len += static_cast<size_t>(g_snprintf(line + len, sizeof line - len, " %3d", matrix[team][other]));
    }
    CONS_Printf("%s\n", line);
  }
}

void Command_Kill() {
  if (gamestate != GS_LEVEL) {
    CONS_Printf("The Kill command cannot be used outside a game.\n");
    return;
  }
  // Acts on the player of the first local screen. Without a body nothing happens and nothing is
  // printed; otherwise the body is passed as its own killer.
  MapObject* body = players[consoleplayer[0]].mo;
  if (body) P_KillMobj(body, nullptr, body);
}

// Saved games are not read back.
void Command_Load_f() {}

void Command_Save_f() {
  // Needs exactly a slot and a description, so a description of several words has to reach the
  // console as one argument.
  if (COM_Argc() != 3) {
    CONS_Printf("save <slot> <desciption>: save game\n");
    return;
  }
  G_DoSaveGame(std::atoi(COM_Argv(1)), COM_Argv(2));
}

// ---- Change actions -----------------------------------------------------------

// Applies local screen `screen`'s variables to the player it controls.
static void CL_DynPlayerChange(int screen) {
  const int slot = consoleplayer[screen];
  if (slot < 0 || slot >= MAXPLAYERS) return;
  Player& p = players[slot];
  // A null string counts as an empty name, and a long name is cut to 20 characters to fit the
  // slot.
  g_strlcpy(player_names[slot], cv_playername[screen].string ? cv_playername[screen].string : "", MAXPLAYERNAME);
  // The remainder of a negative number is negative in C++, so the count is added and the remainder
  // taken again: -1 becomes MAXSKINCOLORS - 1.
  p.skincolor = ((cv_playercolor[screen].value % MAXSKINCOLORS) + MAXSKINCOLORS) % MAXSKINCOLORS;
  // The body carries the colour in its flag bits. The old bits are cleared first, since the new
  // colour is merged in with an or and would otherwise mix with the old one.
  if (p.mo)
    p.mo->flags = (p.mo->flags & ~MF_TRANSLATION) | (static_cast<uint32_t>(p.skincolor) << MF_TRANSSHIFT);
  SetPlayerSkin(slot, cv_skin[screen].string ? cv_skin[screen].string : "");
  p.autoaim = cv_autoaim[screen].value;
}

// Gate for the four change functions. During demo playback a local setting must not alter the
// recorded players, and a slot that is not in the game is left alone.
static void playerChange(int screen) {
  if (demoplayback) return;
  const int slot = consoleplayer[screen];
  if (slot >= 0 && slot < MAXPLAYERS && playeringame[slot]) CL_DynPlayerChange(screen);
}

// Change functions take no argument, so each screen needs a function of its own to say which
// variables changed.
void CL_Player1Change() { playerChange(0); }
void CL_Player2Change() { playerChange(1); }
void CL_Player3Change() { playerChange(2); }
void CL_Player4Change() { playerChange(3); }

void FragLimit_OnChange() {
  if (cv_fraglimit.value <= 0) return;
  // Every player is checked at once, because a lowered limit may already have been reached. The
  // limit 0 means none and returns above.
  for (Player& p : players) P_CheckFragLimit(&p);
}

void TimeLimit_OnChange() {
  if (cv_timelimit.value) {
    CONS_Printf("Levels will end after %d minute(s).\n", cv_timelimit.value);
    // A minute is 2100 tics, 35 a second, so a limit of 10 gives 21000. The value is widened
    // before the multiplication, which would overflow 32 bits for large limits.
    timelimitintics = static_cast<int64_t>(cv_timelimit.value) * 2100;
  } else {
    CONS_Printf("Time limit disabled\n");
    timelimitintics = 0;
  }
}

// Runs when the mode changes and adjusts what depends on it: item respawn, the weapons in a
// running level and the cards of the players in the game.
void Deahtmatch_OnChange() {
  const int32_t mode = cv_deathmatch.value;
  // Modes 2 and 3 turn item respawn on, while 0 and 1 turn it off. A value set by hand is
  // therefore lost at the next mode change.
  CV_SetValue(&cv_respawnitem, mode > 1 ? 1 : 0);
  // Weapons can only come back into a level that is running.
  if ((mode == 1 || mode == 3) && gamestate == GS_LEVEL) P_RespawnWeapons();
  if (mode)
    for (int i = 0; i < MAXPLAYERS; i++)
      if (playeringame[i]) players[i].cards = 0x3F;
}

// Values 1 and 2 print the same text, as just zero and non-zero are told apart.
void ShowMessage_OnChange() { CONS_Printf("%s\n", text[cv_showmessages.value ? TXT_MSGOFF + 1 : TXT_MSGOFF]); }

// ---- Registration -------------------------------------------------------------

void D_RegisterClientCommands() {
  // The colour table and the login name must be in place before the variables that use them are
  // registered further down.
  for (int i = 0; i < MAXSKINCOLORS; i++) Color_cons_t[i] = {i, Color_Names[i]};
  Color_cons_t[MAXSKINCOLORS] = {0, nullptr};
  // Without a login name the built-in default stays; a long one is cut to 31 characters.
  if (const char* login = I_GetUserName()) g_strlcpy(player1name, login, sizeof player1name);

  COM_AddCommand("playdemo", Command_Playdemo_f);
  COM_AddCommand("timedemo", Command_Timedemo_f);
  COM_AddCommand("stopdemo", Command_Stopdemo_f);
  DC_RegisterDemoCompVars();
  COM_AddCommand("map", Command_Map_f);
  COM_AddCommand("restartlevel", Command_Restart_f);
  COM_AddCommand("exitgame", Command_ExitGame_f);
  COM_AddCommand("exitlevel", Command_ExitLevel_f);
  COM_AddCommand("addfile", Command_Addfile);
  COM_AddCommand("pause", Command_Pause);
  COM_AddCommand("turbo", Command_Turbo_f);
  COM_AddCommand("version", Command_Version_f);
  COM_AddCommand("quit", Command_Quit_f);
  COM_AddCommand("chatmacro", Command_Chatmacro_f);
  // The four control commands share one function, so it has to tell them apart by the command
  // word.
  COM_AddCommand("setcontrol1", Command_Setcontrol_f);
  COM_AddCommand("setcontrol2", Command_Setcontrol_f);
  COM_AddCommand("setcontrol3", Command_Setcontrol_f);
  COM_AddCommand("setcontrol4", Command_Setcontrol_f);
  COM_AddCommand("frags", Command_Frags_f);
  COM_AddCommand("teamfrags", Command_TeamFrags_f);
  COM_AddCommand("saveconfig", Command_SaveConfig_f);
  COM_AddCommand("loadconfig", Command_LoadConfig_f);
  COM_AddCommand("changeconfig", Command_ChangeConfig_f);
  COM_AddCommand("screenshot", M_ScreenShot);
  COM_AddCommand("kill", Command_Kill);
  COM_AddCommand("dev_water", Command_Water_f);
  COM_AddCommand("load", Command_Load_f);
  COM_AddCommand("save", Command_Save_f);
  COM_AddCommand("noclip", Command_CheatNoClip_f);
  COM_AddCommand("god", Command_CheatGod_f);
  // Two names for one command: "gimme" and "give" run the same function.
  COM_AddCommand("gimme", Command_CheatGimme_f);
  COM_AddCommand("give", Command_CheatGimme_f);
  COM_AddCommand("summon", Command_CheatSummon_f);
  COM_AddCommand("summonfriend", Command_CheatSummonFriend_f);
  COM_AddCommand("snd_reset", Command_SoundReset_f);

  // The list also holds variables defined elsewhere, such as cv_infiniteammo. A new rule variable
  // has to be added here as well as defined, or the console does not know it.
  for (ConsoleVariable* v :
       {&cv_respawnitemtime, &cv_respawnitem, &cv_spawnmonsters, &cv_respawnmonsters, &cv_respawnmonsterstime,
        &cv_fastmonsters, &cv_predictingmonsters, &cv_splats, &cv_maxsplats, &cv_infiniteammo, &cv_teamplay,
        &cv_teamdamage, &cv_fraglimit, &cv_deathmatch, &cv_timelimit, &cv_allowjump, &cv_allowrocketjump,
        &cv_allowautoaim, &cv_forceautoaim, &cv_allowturbo, &cv_allowexitlevel, &cv_fragsweaponfalling,
        &cv_classicblood, &cv_classicrocketblast, &cv_classicmeleerange, &cv_classicmonsterlogic})
    CV_RegisterVar(v);

  for (int i = 0; i < 4; i++) {
    CV_RegisterVar(&cv_playername[i]);
    CV_RegisterVar(&cv_playercolor[i]);
    CV_RegisterVar(&cv_weaponpref[i]);
    CV_RegisterVar(&cv_autoaim[i]);
    CV_RegisterVar(&cv_skin[i]);
  }

  for (ConsoleVariable* v :
       {&cv_originalweaponswitch, &cv_autorun, &cv_invertmouse, &cv_alwaysmlook, &cv_mousemove, &cv_usemouse2,
        &cv_invertmouse2, &cv_alwaysmlook2, &cv_mousemove2, &cv_mousesens2, &cv_mlooksens2, &cv_joystickfreelook,
        &cv_mouse2port, &cv_mousesens, &cv_mousesensy, &cv_mlooksens, &cv_controlperkey, &cv_tarnelmouse,
        &cv_m_tarnelmouse, &cv_m_classicalt, &cv_m_xsensitivity, &cv_m_ysensitivity, &cv_m_xaxismode,
        &cv_m_yaxismode, &cv_m_xaxissecmode, &cv_m_yaxissecmode, &cv_usemouse, &cv_use_joystick})
    CV_RegisterVar(v);

  for (ConsoleVariable* v :
       {&cv_playdemospeed, &cv_netstat, &cv_usegamma, &cv_crosshair, &cv_showmessages, &cv_disabledemos,
        &cv_blinkingrate, &cv_cons_blinkingrate, &cv_soundvolume, &cv_musicvolume, &cv_numChannels,
        &cv_rndsoundpitch})
    CV_RegisterVar(v);
  // Registered although unread, so the console knows these names like those of the other saved
  // settings.
  for (ConsoleVariable& v : cv_soundsettings) CV_RegisterVar(&v);
  // The display variables are registered here too, which puts them ahead of the mode checks
  // D_BrakMain makes after loading the configuration.
  for (ConsoleVariable* v : {&cv_fullscreen, &cv_scr_depth, &cv_scr_width, &cv_scr_height}) CV_RegisterVar(v);
}

// Registers three more variables that are defined elsewhere; D_BrakMain calls it straight after
// D_RegisterClientCommands.
void D_AddDeathmatchCommands() {
  CV_RegisterVar(&cv_solidcorpse);
  CV_RegisterVar(&cv_bloodtime);
  CV_RegisterVar(&cv_translucency);
}
