// Maps of the size published maps reach, for benchmarks: a wide open grid
// of rooms of varied heights, lights and flats, each with a raised
// six-sided platform of its own, and things scattered over it.
#pragma once

#include <string>
#include <vector>

#include "mapwriter.h"

namespace wadwriter {

struct BigMapSize {
  int columns = 50, rows = 50;  // rooms; two sectors and 8 to 10 lines each
  int cell = 192;               // units a side
  int things = 1000;
  // Flats and wall textures to use, cycled by a hash of the room.
  std::vector<std::string> flats = {"FLOOR", "CEIL"};
  std::vector<std::string> walls = {"WALL"};
};

// The player 1 start is at the middle of the first room.
Map makeBigMap(const BigMapSize& size = {});

}  // namespace wadwriter
