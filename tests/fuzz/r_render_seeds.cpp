// Writes the seeds of the map drawing fuzz target: an eye and the ten map
// lumps of a few maps from the map writer.
#include <cstdio>
#include <string>

#include "mapwriter.h"

using namespace wadwriter;

namespace {

bool writeSeed(const std::string& path, int x, int y, int z, int angle, const MapLumps& l) {
  Bytes out;
  put16(out, x);
  put16(out, y);
  put16(out, z);
  put16(out, angle);
  packMapLumps(out, l);
  return writeFile(path, out);
}

// Steps, a sky ceiling and a pillar: upper and lower walls, sky and holes.
Map steps() {
  Map m;
  MapSector low;
  const int a = m.addSector(low);
  MapSector high;
  high.floorheight = 24;
  high.ceilingheight = 96;
  high.ceilingpic = "F_SKY1";
  const int b = m.addSector(high);
  m.addRect(a, -256, -256, 128, 256);
  m.addRect(b, 128, -256, 384, 256);
  m.addHole(a, {{-40, -40}, {-40, 40}, {40, 40}, {40, -40}});
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  const bool ok = writeSeed(dir + "/room", 0, 0, 41, 0, buildMapLumps(makeRoomMap())) &&
                  writeSeed(dir + "/corridor", 64, 64, 50, 0x4000, buildMapLumps(makeCorridorMap(4))) &&
                  writeSeed(dir + "/steps", -200, 0, 41, 0, buildMapLumps(steps()));
  return ok ? 0 : 1;
}
