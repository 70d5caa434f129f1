// Position checks, moves and sliding, and the touching-sector node pool.
#pragma once

// Empties the free list of sector nodes (level set-up).
void P_Initsecnode();
