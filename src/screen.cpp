// Screen module: mode changes, scale factors and renderer buffers.
#include "screen.h"

int setmodeneeded = 0;
int scr_bpp = 1;
int scaledofs = 0;

void SCR_Startup() {}
void SCR_CheckDefaultMode() {}
void SCR_SetMode() {}
void SCR_Recalc() {}
void SCR_SetDefaultMode() {}
void SCR_ReclassBuffers() {}
void SCR_ChangeFullscreen() {}
void SCR_SetScaleFields(bool) {}
