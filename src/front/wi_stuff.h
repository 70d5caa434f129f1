// Intermission screen.
#pragma once

void WI_Drawer();

struct IntermissionInfo;
void WI_Ticker();
// Starts the intermission screen on the record of the level just ended.
void WI_Start(IntermissionInfo* info);
