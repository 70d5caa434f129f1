// Screen wipes between game states.
#pragma once

void wipe_StartScreen();
void wipe_EndScreen(int x, int y, int width, int height);
// Advances the wipe of `kind` (0 colour fade, 1 melt) by `tics`; true when done.
int wipe_ScreenWipe(int kind, int x, int y, int width, int height, int tics);
