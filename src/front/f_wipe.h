// Screen wipes between game states: the old picture (screen 2) turns into
// the new one (screen 3) by a colour fade or a melt of 2-pixel strips, one
// step per tic, on a working picture that is copied to screen 0 after every
// step (so what is drawn over a step never feeds the next one).
#pragma once

void wipe_StartScreen();
void wipe_EndScreen(int x, int y, int width, int height);
// Advances the wipe of `kind` (0 colour fade, 1 melt) by `tics`; true when done.
int wipe_ScreenWipe(int kind, int x, int y, int width, int height, int tics);
// Ends a running wipe at once (its working state is freed).
void wipe_Abort();
