// Writes the seed maps of the level set-up fuzz target: the ten map lumps
// of a few maps from the map writer, each as a 32-bit length and its bytes.
#include <cmath>
#include <cstdio>
#include <string>

#include "mapwriter.h"

using namespace wadwriter;

namespace {

bool writeSeed(const std::string& path, const MapLumps& l) {
  Bytes out;
  packMapLumps(out, l);
  return writeFile(path, out);
}

Map pillarRoom() {
  Map m;
  const int s = m.addSector({});
  m.addRect(s, 0, 0, 384, 384);
  m.addHole(s, {{150, 150}, {230, 150}, {200, 230}});
  m.addThing(32, 32, 1);
  return m;
}

Map platform() {
  Map m;
  const int outer = m.addSector({});
  MapSector raised;
  raised.floorheight = 32;
  raised.ceilingpic = "F_SKY1";
  const int inner = m.addSector(raised);
  m.addRect(outer, -256, -256, 256, 256);
  const std::vector<MapVertex> diamond = {{0, -100}, {100, 0}, {0, 100}, {-100, 0}};
  m.addPolygon(inner, diamond);
  m.addHole(outer, diamond);
  m.lines.back().special = 300;
  m.sides.back().top = "#128";
  m.hidden = {{0, 1}};
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  const bool ok = writeSeed(dir + "/room", buildMapLumps(makeRoomMap())) &&
                  writeSeed(dir + "/corridor", buildMapLumps(makeCorridorMap(3))) &&
                  writeSeed(dir + "/pillar", buildMapLumps(pillarRoom())) &&
                  writeSeed(dir + "/platform", buildMapLumps(platform()));
  return ok ? 0 : 1;
}
