// Demo recording and the engine compatibility version.
#pragma once

#include <cstdint>

// A demo is being played back.
extern int32_t demoplayback;
