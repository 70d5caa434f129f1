#include "game/d_prof.h"

// Profiles are not built yet.
void PROF_HandleVAR(const char* /*word*/, const char* /*value*/) {}
void PROF_Init() {}
