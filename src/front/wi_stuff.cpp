#include "front/wi_stuff.h"

// The intermission is not built yet.
void WI_Drawer() {}
void WI_Ticker() {}
void WI_Start(IntermissionInfo*) {}
