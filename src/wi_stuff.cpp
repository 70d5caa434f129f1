#include "wi_stuff.h"

// The intermission is not built yet.
void WI_Drawer() {}
