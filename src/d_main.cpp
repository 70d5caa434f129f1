/*
 * Only D_BrakLoop acts: it calls I_Quit, then spins without returning.
 */
#include "d_main.h"

#include "i_system.h"

void D_BrakMain() {}

void D_BrakLoop() { I_Quit(); for (;;) {} }

void D_PostEvent(const InputEvent*) {}

void D_QuitNetGame() {}

void D_WXBuildInfos() {}
