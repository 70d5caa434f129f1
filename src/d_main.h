// Program start-up and the main loop.
#pragma once

// Runs the start-up sequence; the caller then enters D_BrakLoop.
void D_BrakMain();
// The main loop; never returns.
[[noreturn]] void D_BrakLoop();
