// Music drivers of the back end.
#pragma once

// Registers the platform's music drivers with the driver registry. 1.
int I_MusicDriverInit();

// The driver registry (not built yet): registers the drivers at start-up and
// lets every driver advance its song once per game tic.
int I_InitMusic();
void I_UpdateMusic();
