/*
 * Defines the overhead map's shared flags, zero at start: no rebuild pending.
 */
#include "am_map.h"

int automapactive = 0;
int automapoverlay = 0;
int am_recalc = 0;
