/*
 * NetUpdate returns at once, so calling it has no effect.
 */
#include "d_clisrv.h"

void NetUpdate() {}
