// Heads-up display (placeholders until it is built).
#include "hu_stuff.h"

void HU_LoadWadData() {}
void HU_UnloadWadData() {}
