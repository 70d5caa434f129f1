// Pictures of the specials: door faces, switch panels in their off and on
// states, animated walls and flats, conveyor, ice, steps and planks; and the
// "ANIMATED" and "SWITCHES" lumps that name them.
#pragma once

#include <vector>

#include "art.h"
#include "wadwriter.h"

namespace sample {

std::vector<Picture> specialWallPatches();
std::vector<Picture> specialFlats();
wadwriter::Bytes animatedLump();
wadwriter::Bytes switchesLump();

}  // namespace sample
