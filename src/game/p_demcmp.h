// Demo compatibility settings: twins of the game-rule variables that the
// play code reads while a demo plays back, and the switch of the game
// options menu between the two sets.
#pragma once

#include "core/command.h"

extern ConsoleVariable cv_dc_allowjump;
extern ConsoleVariable cv_dc_allowautoaim;
extern ConsoleVariable cv_dc_forceautoaim;
extern ConsoleVariable cv_dc_allowrocketjump;
extern ConsoleVariable cv_dc_classicblood;
extern ConsoleVariable cv_dc_predictingmonsters;
extern ConsoleVariable cv_dc_classicrocketblast;
extern ConsoleVariable cv_dc_classicmeleerange;
extern ConsoleVariable cv_dc_classicmonsterlogic;

// A game variable and its compatibility twin.
struct DemoPair {
  ConsoleVariable* game;
  ConsoleVariable* compat;
};
constexpr int NUMDEMOPAIRS = 9;
extern const DemoPair demopairs[NUMDEMOPAIRS];

// Registers the compatibility variables.
void DC_RegisterDemoCompVars();
// Points the game-options menu at the game's own variables (0) or at
// their compatibility twins.
void DC_SetMenuGameOptions(int direction);
