#include "script/t_func.h"

int32_t script_camera_on = 0;

Camera script_camera;
