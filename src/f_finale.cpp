#include "f_finale.h"

// The finale is not built yet.
int F_Responder(InputEvent*) { return 0; }
void F_Drawer() {}
