/*
 * Keeps the thinker ring, emptied by linking its cap to itself.
 */
#include "p_tick.h"

Thinker thinkercap;
Tic leveltime = 0;

void P_InitThinkers() { thinkercap.prev = thinkercap.next = &thinkercap; }
