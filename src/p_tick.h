// The thinker ring and the play ticker.
#pragma once

#include "p_mobj.h"
#include "vantor.h"

// Closes the ring: next is the first thinker, prev the last.
extern Thinker thinkercap;
// Tics since the level began.
extern Tic leveltime;

// Empties the ring.
void P_InitThinkers();
