// Writes levels: a map described as vertices, lines, sides, sectors and
// things becomes all of its map lumps, with SEGS, SSECTORS and NODES from
// our own BSP builder, a BLOCKMAP and a REJECT table. Shared by tests, the
// fuzz seeds and the sample game. Bad descriptions throw std::runtime_error.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wadwriter.h"

namespace wadwriter {

struct MapVertex {
  int x = 0, y = 0;
  bool operator==(const MapVertex&) const = default;
};

struct MapLinedef {
  int v1 = 0, v2 = 0;
  int flags = 1;  // impassable
  int special = 0;
  int tag = 0;
  int front = -1;  // side numbers, -1 none
  int back = -1;
};

struct MapSidedef {
  int xoffset = 0, yoffset = 0;
  std::string top = "-", bottom = "-", mid = "-";
  int sector = 0;
};

struct MapSector {
  int floorheight = 0, ceilingheight = 128;
  std::string floorpic = "FLOOR", ceilingpic = "CEIL";
  int lightlevel = 160;
  int special = 0;
  int tag = 0;
};

struct MapThingDef {
  int x = 0, y = 0;
  int angle = 0;
  int type = 1;
  int options = 7;
};

struct Map {
  std::vector<MapVertex> vertices;
  std::vector<MapLinedef> lines;
  std::vector<MapSidedef> sides;
  std::vector<MapSector> sectors;
  std::vector<MapThingDef> things;
  // REJECT pairs (from, to): sector `to` cannot be seen from `from`.
  std::vector<std::pair<int, int>> hidden;

  // The index of a vertex at (x, y), added when new.
  int vertex(int x, int y);
  int addSector(const MapSector& sector);
  int addThing(int x, int y, int type, int angle = 0, int options = 7);

  // Closes a region of `sector` with the polygon's edges (either winding).
  // An edge already added in the opposite direction by another region
  // becomes a two-sided line between the two; `wall` textures the upper,
  // lower or middle parts as the line needs.
  void addPolygon(int sector, const std::vector<MapVertex>& points, std::string_view wall = "WALL");
  // A hole of `sector`: the region inside the polygon is not part of it
  // (a pillar, or another sector added with addPolygon).
  void addHole(int sector, const std::vector<MapVertex>& points, std::string_view wall = "WALL");
  // A rectangular region of `sector`, x1 < x2, y1 < y2.
  void addRect(int sector, int x1, int y1, int x2, int y2, std::string_view wall = "WALL");

 private:
  void addEdges(int sector, std::vector<MapVertex> points, bool sectorOnRight, std::string_view wall);
  void addEdge(int sector, int a, int b, std::string_view wall);
};

struct MapLumps {
  Bytes things, linedefs, sidedefs, vertexes, segs, ssectors, nodes, sectors, reject, blockmap;
};

// The ten map lumps in map order, each as a 32-bit length and its bytes:
// the form in which fuzz inputs carry a whole map.
void packMapLumps(Bytes& out, const MapLumps& lumps);
// The reverse: fills the lumps the input holds (a cut length takes what is
// left) and returns the number of bytes read.
size_t unpackMapLumps(const uint8_t* data, size_t size, MapLumps& lumps);

// Builds every map lump of a map.
MapLumps buildMapLumps(const Map& map);

// Appends the marker (with `info` as its text) and the ten map lumps.
void addMap(Archive& archive, std::string_view marker, const Map& map, std::string_view info = {});
void addMapLumps(Archive& archive, std::string_view marker, const MapLumps& lumps, std::string_view info = {});

// One square room of `size` units around the origin with a player 1 start.
Map makeRoomMap(int size = 256);

// A chain of `rooms` square rooms in a row, joined by two-sided lines, each
// with its own floor height; a player 1 start in the first.
Map makeCorridorMap(int rooms, int size = 256);

// Wall textures for the names a map's sides use: one patch lump "WALLPAT"
// of width x height, PNAMES and a TEXTURE1 whose texture 0 is a dummy
// ("no texture" to the renderer) followed by the named textures in order,
// each that one patch.
void addTextures(Archive& archive, const std::vector<std::string>& names, int width = 64, int height = 128);

// The floor and ceiling pictures a map's sectors name: F_START, a 64 x 64
// flat of one colour for each name, F_END.
void addFlats(Archive& archive, const std::vector<std::string>& names, uint8_t colour = 4);

// What a map using the defaults above needs to load: the textures "WALL"
// and "SKY1" and the flats "FLOOR", "CEIL" and "F_SKY1".
void addDefaultResources(Archive& archive);

// The BLOCKMAP of a map's vertices and lines (exposed for tests).
Bytes buildBlockmap(const std::vector<MapVertex>& vertices, const std::vector<MapLinedef>& lines);

}  // namespace wadwriter
