// Level information text.
#pragma once

void P_Info_AddCommands();

// Sky texture named by the level information; empty when none.
extern char* info_skyname;

// Reads the level information of the map whose marker is `lump`.
void P_LoadLevelInfo(int lump);
