// Switch textures: the on/off pairs and the buttons that turn them back.
#pragma once

// Builds the switch list for the game mode.
void P_InitSwitchList();
