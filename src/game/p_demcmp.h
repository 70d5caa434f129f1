// Demo compatibility settings: twins of the game-rule variables.
#pragma once

// Registers the compatibility variables.
void DC_RegisterDemoCompVars();
// Points the game-options menu at the game's own variables (0) or at
// their compatibility twins.
void DC_SetMenuGameOptions(int direction);
