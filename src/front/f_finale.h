// Finale screens.
#pragma once

#include "game/d_event.h"

int F_Responder(InputEvent* event);
void F_Drawer();
void F_Ticker();
// Starts the finale: the game state becomes the finale.
void F_StartFinale();
