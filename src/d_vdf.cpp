/*
 * Defines the shared demo playback flag, zero at program start.
 */
#include "d_vdf.h"

int32_t demoplayback = 0;
