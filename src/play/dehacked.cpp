// Patches to the object, state and text tables (placeholder until built).
#include "play/dehacked.h"

void DEH_LoadDehackedFile(DehackedBuffer*) {}
