#include "d_prof.h"

void PROF_HandleVAR(const char* /*word*/, const char* /*value*/) {}
