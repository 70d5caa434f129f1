// The monsters of the sample levels: where each stands, which way it
// faces, by grid cell of the level drawing.
#pragma once

#include <string>
#include <vector>

namespace sample {

struct PlacedMonster {
  int cx, cy;  // grid cell of the level drawing
  int angle;   // degrees
  int type;    // editor number
  int options; // skill and ambush bits of the map thing
};

// The monsters of one level (by marker name); none for an unknown name.
std::vector<PlacedMonster> levelMonsters(const std::string& level);

}  // namespace sample
