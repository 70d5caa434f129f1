// Built-in functions of the level scripts: their registration in the
// built-in scope, and the handlers for game, players, objects, sectors,
// lines, the script camera, the heads-up display, sound and maths.
#pragma once

#include <cstdint>

#include "play/p_user.h"

// The renderer follows the script camera while this is set.
extern int32_t script_camera_on;

// The camera a script set (its object, aiming and saved angle).
extern Camera script_camera;

// Registers the engine variables and every built-in function name.
void init_functions();

// The script camera is switched off and its object forgotten (level reset).
void T_ClearScriptCamera();
// Every tic: a camera whose object was removed is switched off.
void T_CheckScriptCamera();
