#include "front/f_wipe.h"

// Wipes are not built yet: every wipe is over at once.
void wipe_StartScreen() {}
void wipe_EndScreen(int, int, int, int) {}
int wipe_ScreenWipe(int, int, int, int, int, int) { return 1; }
