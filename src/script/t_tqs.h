// The listing compiler of level scripts ("-tqs").
#pragma once

// Resets the compiler; returns 1.
int TQS_ClearScripts();
// Lists the scripts of a marker lump; 1 when its tokens ran out normally.
int TQS_CompileLump(int lump);
