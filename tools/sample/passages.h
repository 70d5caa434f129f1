// What sets the passages E1M4 to E1M8 apart from one another: the switch
// nook of E1M5 whose switch runs a level script, the dais of E1M6 that a
// script raises. The level scripts themselves are in levelinfo.cpp.
#pragma once

#include "maps_grid.h"

namespace sample {

// Sector tag of the dais of E1M6 and script number of the switch of E1M5.
constexpr int kDaisTag = 70;
constexpr int kSwitchScript = 1;

// Adds the level's own nooks and sectors to passage `map` (4 to 8).
void decoratePassage(GridLevel& g, int map);

}  // namespace sample
