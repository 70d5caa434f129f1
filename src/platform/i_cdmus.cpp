/*
 * Accepts CD calls without effect; setting the volume answers 0.
 */
#include "platform/i_cdmus.h"

void I_InitCD() {}
void I_ShutdownCD() {}
void I_PlayCD(int, int) {}
void I_StopCD() {}
void I_PauseCD() {}
void I_ResumeCD() {}
void I_UpdateCD() {}
int I_SetVolumeCD(int) { return 0; }
