/*
 * Holds the zeroed chase camera; neither player function here changes anything.
 */
#include "p_user.h"

Camera camera;

void P_ResetCamera(Player*) {}

void P_PlayerThink(Player*) {}
