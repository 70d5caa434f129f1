// CD audio of the back end. This platform has none: every entry point
// accepts its call and does nothing.
#pragma once

void I_InitCD();
void I_ShutdownCD();
void I_PlayCD(int track, int looping);
void I_StopCD();
void I_PauseCD();
void I_ResumeCD();
void I_UpdateCD();
// 0: the volume cannot be set.
int I_SetVolumeCD(int volume);
