// Music drivers of the back end.
#pragma once

// Registers the platform's music drivers with the driver registry. 1.
int I_MusicDriverInit();
