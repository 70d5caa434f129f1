#include "play/p_doors.h"

int EV_DoDoor(Line*, int32_t, Fixed) { return 0; }
