// Game console commands and client variables.
#pragma once

#include <cstdint>

#include "command.h"

extern ConsoleVariable cv_deathmatch;
extern int32_t paused;

void D_RegisterClientCommands();
void Command_Quit_f();
void D_AddDeathmatchCommands();
