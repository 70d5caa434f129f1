#include "front/am_map.h"

// The overhead map is not built yet: it never opens.
int automapactive = 0;
int automapoverlay = 0;
int am_recalc = 0;
int am_cheating = 0;

int AM_Responder(InputEvent*) { return 0; }
void AM_Drawer() {}
void AM_Ticker() {}
void AM_Stop() {
  automapactive = 0;
  automapoverlay = 0;
}
