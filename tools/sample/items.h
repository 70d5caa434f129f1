// The pickups and barrels of the sample levels (health, armour, ammunition,
// keys, weapons and powers) and the teleport destinations, by grid cell of
// the level drawing.
#pragma once

#include <string>
#include <vector>

namespace sample {

struct PlacedItem {
  int cx, cy;  // grid cell of the level drawing
  int type;    // editor number
  int angle = 0;  // degrees
};

// The items of one level (by marker name); none for an unknown name.
std::vector<PlacedItem> levelItems(const std::string& level);

}  // namespace sample
