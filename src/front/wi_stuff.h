// Intermission screen: the counts of a finished level, the next location
// and the cooperative and deathmatch tables.
#pragma once

struct IntermissionInfo;
struct TeamFragRow;

void WI_Drawer();
void WI_Ticker();
// Starts the intermission screen on the record of the level just ended.
void WI_Start(IntermissionInfo* info);

// A ranking column: rows sorted by score, a colour box, the score and the
// name of each, the row numbered `highlight` in the highlight colour.
void WI_drawRancking(const char* title, int x, int y, TeamFragRow* rows, int count, bool large, int highlight);
