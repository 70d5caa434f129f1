#include "play/p_switch.h"

void P_InitSwitchList() {}
