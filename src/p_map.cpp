/*
 * Defines P_Initsecnode with an empty body, so calling it changes no state.
 */
#include "p_map.h"

void P_Initsecnode() {}
