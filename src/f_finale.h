// Finale screens.
#pragma once

#include "d_event.h"

int F_Responder(InputEvent* event);
void F_Drawer();
