#include "d_netcmd.h"

#include "i_system.h"
#include "m_misc.h"

// The game commands are not built yet. Registered so far: the variable
// "deathmatch" that the game responder reads, and the
// commands that leave the program and write the configuration.
static PossibleValue deathmatch_cons_t[] = {
    {0, "Cooperative"}, {1, "Deathmatch"}, {2, "Alt. Deathmatch"}, {3, "New Deathmatch"}, {0, nullptr}};

ConsoleVariable cv_deathmatch = {"deathmatch", "0", 0, deathmatch_cons_t, nullptr};
int32_t paused = 0;

void Command_Quit_f() { I_Quit(); }

void D_RegisterClientCommands() {
  COM_AddCommand("quit", Command_Quit_f);
  COM_AddCommand("saveconfig", Command_SaveConfig_f);
  COM_AddCommand("loadconfig", Command_LoadConfig_f);
  COM_AddCommand("changeconfig", Command_ChangeConfig_f);
  CV_RegisterVar(&cv_deathmatch);
}

void D_AddDeathmatchCommands() {}
