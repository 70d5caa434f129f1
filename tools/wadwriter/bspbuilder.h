// Our BSP builder: cuts a map's sides into segs and partitions them until
// every leaf is convex. Split points are rounded to whole map units and
// appended to the vertex list.
#pragma once

#include <cstdint>
#include <vector>

#include "mapwriter.h"

namespace wadwriter::bsp {

struct Seg {
  int v1 = 0, v2 = 0;
  int angle = 0;  // binary angle >> 16
  int line = 0;
  int side = 0;    // 0 front, 1 back
  int offset = 0;  // distance from the start of the side along the line
};

struct Subsector {
  int numsegs = 0, firstseg = 0;
};

constexpr uint16_t kSubsectorBit = 0x8000;

struct Node {
  int x = 0, y = 0, dx = 0, dy = 0;  // partition line; its right side is child 0
  int bbox[2][4] = {};               // top, bottom, left, right of each child
  uint16_t children[2] = {};
};

struct Tree {
  std::vector<MapVertex> vertices;  // the map's, then the split points
  std::vector<Seg> segs;
  std::vector<Subsector> subsectors;
  std::vector<Node> nodes;  // root last
};

Tree build(const std::vector<MapVertex>& vertices, const std::vector<MapLinedef>& lines);

}  // namespace wadwriter::bsp
