// The sample levels, drawn as grids of 64-unit cells and turned into map
// geometry (vertices, lines, sides, sectors, things).
#pragma once

#include <string>
#include <vector>

#include "mapwriter.h"

namespace sample {

struct LevelGeometry {
  std::string name;  // the marker lump, "E1M1"
  wadwriter::Map map;
};

std::vector<LevelGeometry> sampleLevels();

}  // namespace sample
