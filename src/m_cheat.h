// Typed cheats.
#pragma once

#include "d_event.h"

void cht_Init();
int cht_Responder(InputEvent* event);
