#include "play/p_floor.h"

int EV_DoFloor(Line*, int32_t) { return 0; }
