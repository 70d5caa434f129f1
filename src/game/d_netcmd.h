// Game console commands and client variables: the commands that drive a
// game and the variables of the game rules, the four local players, the
// input devices, sound and the screen.
#pragma once

#include <cstdint>

#include "core/command.h"

// 0 running, -1 paused.
extern int32_t paused;
// The 16 player colours by name, the value table of colour variables.
extern PossibleValue Color_cons_t[];
// Time limit of a level in tics, 0 none.
extern int64_t timelimitintics;

// Game rules (respawnmonsters, respawnmonsterstime and classicblood live
// with the map objects).
extern ConsoleVariable cv_respawnitemtime;
extern ConsoleVariable cv_respawnitem;
extern ConsoleVariable cv_spawnmonsters;
extern ConsoleVariable cv_fastmonsters;
extern ConsoleVariable cv_predictingmonsters;
extern ConsoleVariable cv_splats;
extern ConsoleVariable cv_maxsplats;
extern ConsoleVariable cv_infiniteammo;
extern ConsoleVariable cv_teamplay;
extern ConsoleVariable cv_teamdamage;
extern ConsoleVariable cv_fraglimit;
extern ConsoleVariable cv_deathmatch;
extern ConsoleVariable cv_timelimit;
extern ConsoleVariable cv_allowjump;
extern ConsoleVariable cv_allowrocketjump;
extern ConsoleVariable cv_allowautoaim;
extern ConsoleVariable cv_forceautoaim;
extern ConsoleVariable cv_allowturbo;
extern ConsoleVariable cv_allowexitlevel;
extern ConsoleVariable cv_fragsweaponfalling;
extern ConsoleVariable cv_classicrocketblast;
extern ConsoleVariable cv_classicmeleerange;
extern ConsoleVariable cv_classicmonsterlogic;

// The four local players: [0] is "cl1_...".
extern ConsoleVariable cv_playername[4];
extern ConsoleVariable cv_playercolor[4];
extern ConsoleVariable cv_weaponpref[4];
extern ConsoleVariable cv_autoaim[4];
extern ConsoleVariable cv_skin[4];

// Input.
extern ConsoleVariable cv_originalweaponswitch;
extern ConsoleVariable cv_autorun;
extern ConsoleVariable cv_invertmouse;
extern ConsoleVariable cv_alwaysmlook;
extern ConsoleVariable cv_mousemove;
extern ConsoleVariable cv_usemouse2;
extern ConsoleVariable cv_invertmouse2;
extern ConsoleVariable cv_alwaysmlook2;
extern ConsoleVariable cv_mousemove2;
extern ConsoleVariable cv_mousesens2;
extern ConsoleVariable cv_mlooksens2;
extern ConsoleVariable cv_joystickfreelook;
extern ConsoleVariable cv_mouse2port;
extern ConsoleVariable cv_mousesens;
extern ConsoleVariable cv_mousesensy;
extern ConsoleVariable cv_mlooksens;
extern ConsoleVariable cv_controlperkey;
extern ConsoleVariable cv_tarnelmouse;
extern ConsoleVariable cv_m_tarnelmouse;
extern ConsoleVariable cv_m_classicalt;
extern ConsoleVariable cv_m_xsensitivity;
extern ConsoleVariable cv_m_ysensitivity;
extern ConsoleVariable cv_m_xaxismode;
extern ConsoleVariable cv_m_yaxismode;
extern ConsoleVariable cv_m_xaxissecmode;
extern ConsoleVariable cv_m_yaxissecmode;
extern ConsoleVariable cv_usemouse;
extern ConsoleVariable cv_use_joystick;

// Display, sound and the rest.
extern ConsoleVariable cv_playdemospeed;
extern ConsoleVariable cv_netstat;
extern ConsoleVariable cv_usegamma;
extern ConsoleVariable cv_crosshair;
extern ConsoleVariable cv_showmessages;
extern ConsoleVariable cv_disabledemos;
extern ConsoleVariable cv_blinkingrate;
extern ConsoleVariable cv_cons_blinkingrate;
extern ConsoleVariable cv_soundvolume;
extern ConsoleVariable cv_musicvolume;
extern ConsoleVariable cv_numChannels;
extern ConsoleVariable cv_rndsoundpitch;

// Registers the game commands and client variables once at start-up.
void D_RegisterClientCommands();
void D_AddDeathmatchCommands();

// Command handlers.
void Command_Playdemo_f();
void Command_Timedemo_f();
void Command_Stopdemo_f();
void Command_Map_f();
void Command_Restart_f();
void Command_ExitGame_f();
void Command_ExitLevel_f();
void Command_Addfile();
void Command_Pause();
void Command_Version_f();
void Command_Quit_f();
void Command_Frags_f();
void Command_TeamFrags_f();
void Command_Kill();
void Command_Load_f();
void Command_Save_f();

// Change actions.
void CL_Player1Change();
void CL_Player2Change();
void CL_Player3Change();
void CL_Player4Change();
void FragLimit_OnChange();
void TimeLimit_OnChange();
void Deahtmatch_OnChange();
void ShowMessage_OnChange();
