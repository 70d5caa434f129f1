// The thinker ring and the play ticker.
#pragma once

#include "play/p_mobj.h"
#include "core/vantor.h"

// Closes the ring: next is the first thinker, prev the last; an empty ring
// is the cap pointing to itself.
extern Thinker thinkercap;
// Tics since the level began.
extern Tic leveltime;

// Empties the ring.
void P_InitThinkers();
// Appends a record at the end of the ring.
void P_AddThinker(Thinker* thinker);
// Marks a record removed; the runner unlinks and frees it when it next
// reaches it and nothing holds it (see p_mobj.h).
void P_RemoveThinker(Thinker* thinker);
// Never called; kept for the interface.
void P_AllocateThinker();
// One pass over the ring.
void P_RunThinkers();
// The play step of one game tic.
void P_Ticker();
