// Built-in functions of the level scripts: sectors, lines, camera, heads-up
// display, sound and maths.
#pragma once

#include <cstdint>

// The renderer follows the script camera while this is set.
extern int32_t script_camera_on;
