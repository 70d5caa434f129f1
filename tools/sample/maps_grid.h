// The grid painter the sample levels are drawn with: areas (one sector
// each) painted on 64-unit cells, things by cell, and marks that give the
// lines between two areas a special, a tag, flags or a face texture.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "maps.h"

namespace sample {

// One kind of area: a grid character stands for one sector.
struct Area {
  char key;
  int floor, ceiling;
  const char* floorpic;
  const char* ceilingpic;
  int light;
  const char* wall;  // texture of the walls that face into this area
  int special = 0;   // sector special
  int tag = 0;
};

struct Thing { int cx, cy, angle, type; };

// A special on the first line facing into an area, with its side's texture
// names (colormap transfers read them as colormap names or colour strings).
struct LineSpecial {
  char area;
  int special, tag;
  const char *top, *mid, *bottom;
};

// A middle texture on the lines between two areas.
struct Middle {
  char a, b;
  const char* texture;
  int special;  // 284-288 draw it translucent
  bool blocking;
};

// Lines between area `front` and area `back` ('#' for the solid rock
// around) get the special, tag and flags; the line is turned so that its
// front side faces `front`. `facing` ('N', 'E', 'S', 'W' or 0 for any)
// picks the lines whose front side faces that way, `minLength` the long
// ones; `face` replaces the texture the front side shows (the middle of a
// wall, the upper part of a two-sided line, the lower part when `lower`).
struct LineMark {
  char front, back;
  int special = 0;
  int tag = 0;
  int flags = 0;
  const char* face = nullptr;
  char facing = 0;
  int minLength = 0;
  bool lower = false;
};

struct GridLevel {
  std::string name;
  int width, height;
  std::vector<std::string> rows;  // filled by the painter below
  std::vector<Area> areas;
  std::vector<Thing> things;
  std::vector<Middle> middles;
  std::map<char, int> tags;  // sector tags by area (besides Area::tag)
  std::vector<LineSpecial> specials;
  std::vector<LineMark> marks;
};

void paint(GridLevel& g, int x1, int y1, int x2, int y2, char key);
GridLevel blankLevel(const std::string& name, int w, int h);
// Player starts 1-4 and four deathmatch starts.
void addStarts(GridLevel& g, const std::vector<Thing>& coop, const std::vector<Thing>& dm);
LevelGeometry build(const GridLevel& g);

// The levels of the specials wing and the secret level (maps_specials.cpp).
GridLevel specialsLevel();
GridLevel secretLevel();
// The exit alcoves added to the first two levels.
void addExitAlcove(GridLevel& g, int cx, int cy, char key, int floor, int ceiling);

}  // namespace sample
