// Built-in functions of the level scripts: sectors, lines, camera, heads-up
// display, sound and maths.
#pragma once

#include <cstdint>

// The renderer follows the script camera while this is set.
extern int32_t script_camera_on;

#include "play/p_user.h"

// The camera a script set (its object, aiming and saved angle).
extern Camera script_camera;
