#include "info.h"

// The object and state tables come with the tables module; nothing to
// prepare yet.
void P_PatchInfoTables() {}
