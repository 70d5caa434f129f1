/*
 * Lays out a grid of square rooms, each with a raised hexagon in its middle, then scatters things
 * over the grid. Heights, lights, textures and positions come from bits of a hash of the room or
 * thing index, so equal sizes give equal maps. Each sector is added before its outline, which
 * needs the sector's index.
 */
#include "bigmap.h"

#include <cmath>

namespace wadwriter {

namespace {

// The constant added to b keeps the pair (0, 0) from hashing to zero.
unsigned mix(unsigned a, unsigned b) {
  unsigned h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca6bu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return h;
}

}  // namespace

Map makeBigMap(const BigMapSize& size) {
  Map m;
  const int c = size.cell;
  const size_t nflats = size.flats.empty() ? 1 : size.flats.size();
  const size_t nwalls = size.walls.empty() ? 1 : size.walls.size();
  auto flat = [&](unsigned h) { return size.flats.empty() ? std::string("FLOOR") : size.flats[h % nflats]; };
  auto wall = [&](unsigned h) { return size.walls.empty() ? std::string("WALL") : size.walls[h % nwalls]; };
  for (int j = 0; j < size.rows; ++j) {
    for (int i = 0; i < size.columns; ++i) {
      const unsigned h = mix(static_cast<unsigned>(i), static_cast<unsigned>(j));
      MapSector room;
      room.floorheight = static_cast<int>(h % 5) * 8;
      room.ceilingheight = 160 + static_cast<int>((h >> 3) % 4) * 24;
      room.floorpic = flat(h >> 5);
      room.ceilingpic = (h >> 9) % 7 == 0 ? "F_SKY1" : flat(h >> 11);
      room.lightlevel = 96 + static_cast<int>((h >> 13) % 7) * 24;
      const int outer = m.addSector(room);
      MapSector platform = room;
      // The step is 16 to 32 units, so a platform floor reaches 64 at most, 96 below the lowest
      // ceiling.
      platform.floorheight = room.floorheight + 16 + static_cast<int>((h >> 17) % 3) * 8;
      platform.floorpic = flat(h >> 19);
      // Bright rooms get a darker platform, which keeps the light in range: 216 becomes 168, while
      // 192 becomes 224.
      platform.lightlevel = room.lightlevel >= 200 ? room.lightlevel - 48 : room.lightlevel + 32;
      const int inner = m.addSector(platform);
      const int x = i * c, y = j * c;
      m.addRect(outer, x, y, x + c, y + c, wall(h >> 21));
      std::vector<MapVertex> hexagon;
      const int r = c / 4;
      for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3;
        hexagon.push_back({x + c / 2 + static_cast<int>(std::lround(r * std::cos(a))),
                           y + c / 2 + static_cast<int>(std::lround(r * std::sin(a)))});
      }
      m.addHole(outer, hexagon, wall(h >> 23));
      m.addPolygon(inner, hexagon, wall(h >> 23));
    }
  }
  // Counts as the first of size.things, hence the loop from 1.
  m.addThing(c / 8, c / 8, 1, 45);
  // Things on the open floor between the platforms.
  for (int t = 1; t < size.things; ++t) {
    const unsigned h = mix(static_cast<unsigned>(t), 77u);
    const int i = static_cast<int>(h % static_cast<unsigned>(size.columns));
    const int j = static_cast<int>((h >> 8) % static_cast<unsigned>(size.rows));
    // A cell of 192 gives offsets of 12 to 35, short of the hexagon's left edge at 48. The cell
    // must be at least 8 for a nonzero modulus.
    const int dx = static_cast<int>((h >> 16) % static_cast<unsigned>(c / 8)) + c / 16;
    const int dy = static_cast<int>((h >> 20) % static_cast<unsigned>(c / 8)) + c / 16;
    static const int c_Types[] = {2014, 2015, 2011, 2012, 2008, 2048, 3004, 9, 3001, 2035};
    m.addThing(i * c + dx, j * c + dy, c_Types[(h >> 24) % 10], static_cast<int>((h >> 4) % 8) * 45);
  }
  return m;
}

}  // namespace wadwriter
