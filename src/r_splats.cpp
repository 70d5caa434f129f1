#include "r_splats.h"

void R_ClearLevelSplats() {}
