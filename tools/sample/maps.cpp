#include "maps.h"

#include "items.h"
#include "maps_grid.h"
#include "monsters.h"
#include "passages.h"

#include <cstdlib>
#include <map>
#include <utility>
#include <stdexcept>
#include <string>

namespace sample {

namespace {
constexpr int kCell = 64;
}  // namespace

void paint(GridLevel& g, int x1, int y1, int x2, int y2, char key) {
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) g.rows.at(y).at(x) = key;
}

GridLevel blankLevel(const std::string& name, int w, int h) {
  GridLevel g{name, w, h, std::vector<std::string>(h, std::string(w, '#')), {}, {}, {}, {}, {}, {}};
  return g;
}

void addStarts(GridLevel& g, const std::vector<Thing>& coop, const std::vector<Thing>& dm) {
  int type = 1;
  for (const Thing& t : coop) g.things.push_back({t.cx, t.cy, t.angle, type++});
  for (const Thing& t : dm) g.things.push_back({t.cx, t.cy, t.angle, 11});
}

namespace {

GridLevel firstLevel() {
  GridLevel g = blankLevel("E1M1", 26, 18);
  g.areas = {
      {'a', 0, 160, "FTILES", "CLIGHT", 208, "WBRICK"},   // entry hall
      {'w', 48, 112, "FTILES", "CLIGHT", 208, "WMETAL"},  // window onto the yard
      {'o', -16, 256, "FGRASS", "F_SKY1", 255, "WBRICKB"},  // yard under the sky
      {'l', -32, 256, "FSLIME", "F_SKY1", 255, "WSTONE"},   // pool in the yard
      {'b', 0, 96, "FROCK", "CBOARDS", 144, "WSTONE"},     // corridor
      {'d', 0, 128, "FROCK", "CBOARDS", 80, "WSTONE"},     // dark room
      {'1', 16, 192, "FTILES", "CLIGHT", 176, "WSTRIPE"},  // stairs up
      {'2', 32, 192, "FTILES", "CLIGHT", 176, "WSTRIPE"},
      {'3', 48, 192, "FTILES", "CLIGHT", 176, "WSTRIPE"},
      {'4', 64, 192, "FTILES", "CLIGHT", 176, "WSTRIPE"},
      {'5', 80, 192, "FTILES", "CLIGHT", 176, "WSTRIPE"},
      {'6', 96, 192, "FTILES", "CLIGHT", 176, "WSTRIPE"},
      {'u', 96, 224, "FTILES", "CBOARDS", 176, "WPLANKS"},  // upper room
      {'X', 0, 128, "FROCK", "CBOARDS", 128, "WSTONE"},     // colours the dark room (never seen)
      {'Y', -512, 1024, "FROCK", "CBOARDS", 128, "WSTONE"}, // colours the upper room (never seen)
      {'p', 0, 160, "CLIGHT", "CLIGHT", 255, "WBRICK"},      // teleporter pad to the upper room
      {'q', 96, 224, "CLIGHT", "CLIGHT", 255, "WPLANKS"},    // and back to the hall
  };
  paint(g, 1, 1, 10, 7, 'a');
  paint(g, 11, 3, 11, 5, 'w');
  paint(g, 12, 1, 24, 9, 'o');
  paint(g, 16, 4, 19, 6, 'l');
  paint(g, 4, 8, 6, 12, 'b');
  paint(g, 1, 11, 3, 16, 'd');
  for (int i = 0; i < 6; i++) paint(g, 7 + i, 10, 7 + i, 12, static_cast<char>('1' + i));
  paint(g, 13, 11, 20, 16, 'u');
  paint(g, 23, 12, 23, 12, 'X');
  paint(g, 23, 14, 23, 14, 'Y');
  // Fog in the dark room (a colormap from colour strings), red light in the
  // upper room (a colormap lump).
  g.tags = {{'d', 50}, {'u', 51}, {'a', 52}};
  // Teleporter pads in a corner of the hall and of the upper room: stepping
  // on one (a repeatable teleport line on its open sides) takes the player
  // to the other room.
  paint(g, 10, 1, 10, 1, 'p');
  paint(g, 20, 11, 20, 11, 'q');
  g.marks = {{'a', 'p', 97, 51}, {'u', 'q', 97, 52}};
  g.specials = {{'X', 282, 50, "#A0A8B0g", "#10024", "#383C44"}, {'Y', 280, 51, "-", "TINTRED", "-"}};
  // The window onto the yard: a grate on the hall side, glass on the yard side.
  g.middles = {{'a', 'w', "WGRATE", 0, true}, {'w', 'o', "WGLASS", 285, true}};
  addStarts(g, {{3, 3, 0, 0}, {3, 5, 0, 0}, {5, 3, 0, 0}, {5, 5, 0, 0}},
            {{20, 2, 180, 0}, {16, 14, 90, 0}, {2, 13, 0, 0}, {8, 6, 270, 0}});
  return g;
}

GridLevel secondLevel() {
  GridLevel g = blankLevel("E1M2", 22, 22);
  g.areas = {
      {'o', 0, 320, "FGRASS", "F_SKY1", 255, "WBRICKB"},  // courtyard under the sky
      {'h', 64, 176, "FTILES", "CLIGHT", 192, "WMETALG"},  // central house, raised
      {'w', 104, 152, "FTILES", "CLIGHT", 192, "WMETAL"}, // windows of the house
      {'s', 24, 320, "FROCK", "F_SKY1", 255, "WSTRIPE"},  // steps up to the house
      {'t', 48, 320, "FROCK", "F_SKY1", 255, "WSTRIPE"},
      {'c', 0, 112, "FROCK", "CBOARDS", 112, "WSTONE"},   // covered walk
      {'l', -24, 320, "FSLIME", "F_SKY1", 224, "WSTONE"}, // moat
  };
  paint(g, 1, 1, 20, 20, 'o');
  paint(g, 3, 3, 18, 4, 'l');
  paint(g, 8, 8, 13, 13, 'h');
  g.tags = {{'h', 60}};  // the level script watches the house
  paint(g, 8, 10, 8, 11, 'w');
  paint(g, 13, 10, 13, 11, 'w');
  paint(g, 10, 14, 11, 14, 't');
  paint(g, 10, 15, 11, 15, 's');
  paint(g, 1, 17, 6, 20, 'c');
  // Banners hang over the ways into the covered walk.
  g.middles = {{'c', 'o', "WBANNER", 0, false}};
  addStarts(g, {{10, 18, 90, 0}, {11, 18, 90, 0}, {10, 19, 90, 0}, {11, 19, 90, 0}},
            {{2, 2, 0, 0}, {19, 2, 180, 0}, {10, 10, 270, 0}, {3, 19, 0, 0}});
  return g;
}

// The short passages E1M3 to E1M7 and the closing hall E1M8 that ends the
// episode: a lit room, and a line across its far end that exits the level.
GridLevel passageLevel(int map) {
  const bool last = map == 8;
  GridLevel g = blankLevel("E1M" + std::to_string(map), last ? 14 : 10, last ? 12 : 7);
  static const char* const walls[] = {"WBRICK", "WSTONE", "WMETAL", "WPLANKS", "WMETALG", "WBRICKB"};
  const char* wall = walls[map % 6];
  g.areas = {
      {'a', 0, last ? 256 : 128, last ? "FROCK" : "FTILES", last ? "F_SKY1" : "CLIGHT", last ? 255 : 176, wall},
      {'x', 0, last ? 256 : 128, "FSLIME", last ? "F_SKY1" : "CLIGHT", 255, "WSTRIPE"},
  };
  const int w = g.width, h = g.height;
  paint(g, 1, 1, w - 2, h - 2, 'a');
  paint(g, w - 3, 1, w - 2, h - 2, 'x');
  g.middles = {{'a', 'x', "-", 52, false}};  // walking over it ends the level
  const int mid = h / 2;
  addStarts(g, {{2, mid, 0, 0}, {2, mid - 1, 0, 0}, {3, mid, 0, 0}, {3, mid - 1, 0, 0}},
            {{2, 1, 0, 0}, {2, h - 2, 0, 0}, {4, 1, 0, 0}, {4, h - 2, 0, 0}});
  decoratePassage(g, map);
  return g;
}
}  // namespace

// Turns a painted grid into map geometry. Cell (cx, cy) covers world x from
// cx*64 to cx*64+64 and world y from (height-cy-1)*64 to (height-cy)*64, so
// row 0 of the drawing is the north edge.
LevelGeometry build(const GridLevel& g) {
  LevelGeometry out;
  out.name = g.name;
  std::map<char, int> sectorOf;
  for (const Area& a : g.areas) {
    sectorOf[a.key] = static_cast<int>(out.map.sectors.size());
    const auto tag = g.tags.find(a.key);
    out.map.sectors.push_back({a.floor, a.ceiling, a.floorpic, a.ceilingpic, a.light, a.special,
                               a.tag ? a.tag : tag == g.tags.end() ? 0 : tag->second});
  }
  auto areaAt = [&](int cx, int cy) -> const Area* {
    if (cx < 0 || cy < 0 || cx >= g.width || cy >= g.height) return nullptr;
    const char k = g.rows[cy][cx];
    if (k == '#') return nullptr;
    for (const Area& a : g.areas)
      if (a.key == k) return &a;
    throw std::runtime_error("unknown area key in " + g.name);
  };
  auto vertex = [&](int x, int y) { return out.map.vertex(x, y); };
  auto side = [&](const Area* own, bool twoSided) {
    wadwriter::MapSidedef s{0, 0, "-", "-", "-", sectorOf[own->key]};
    if (twoSided) s.top = s.bottom = own->wall;
    else s.mid = own->wall;
    out.map.sides.push_back(s);
    return static_cast<int>(out.map.sides.size()) - 1;
  };
  // The mark of the line between two areas, and whether the line must be
  // turned round for it.
  auto markOf = [&](const Area* a, const Area* b, int x1, int y1, int x2, int y2, bool& turn) -> const LineMark* {
    const char ka = a ? a->key : '#', kb = b ? b->key : '#';
    const int length = std::abs(x2 - x1) + std::abs(y2 - y1);
    for (const LineMark& m : g.marks) {
      if (length < m.minLength) continue;
      for (int reversed = 0; reversed < 2; ++reversed) {
        if ((reversed ? kb : ka) != m.front || (reversed ? ka : kb) != m.back) continue;
        // The front side lies to the right of the line's direction.
        const int dx = reversed ? x1 - x2 : x2 - x1, dy = reversed ? y1 - y2 : y2 - y1;
        const char facing = dx > 0 ? 'S' : dx < 0 ? 'N' : dy < 0 ? 'W' : 'E';
        if (m.facing && m.facing != facing) continue;
        turn = reversed != 0;
        return &m;
      }
    }
    return nullptr;
  };
  // Adds one line from (x1,y1) to (x2,y2) whose front faces `front`.
  auto addLine = [&](int x1, int y1, int x2, int y2, const Area* front, const Area* back) {
    bool turn = false;
    const LineMark* mark = markOf(front, back, x1, y1, x2, y2, turn);
    if (turn) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      std::swap(front, back);
    }
    const int v1 = vertex(x1, y1), v2 = vertex(x2, y2);
    const bool two = back != nullptr;
    const int s0 = side(front, two);
    const int s1 = two ? side(back, true) : -1;
    int flags = two ? 4 : 1, special = 0;
    for (const Middle& m : g.middles) {
      if (!two || !((m.a == front->key && m.b == back->key) || (m.b == front->key && m.a == back->key))) continue;
      out.map.sides[static_cast<size_t>(s0)].mid = out.map.sides[static_cast<size_t>(s1)].mid = m.texture;
      special = m.special;
      if (m.blocking) flags |= 1;
    }
    wadwriter::MapLinedef line{v1, v2, flags, special, 0, s0, s1};
    if (mark) {
      line.special = mark->special;
      line.tag = mark->tag;
      line.flags |= mark->flags;
      if (mark->face) {
        wadwriter::MapSidedef& s = out.map.sides[s0];
        (two ? (mark->lower ? s.bottom : s.top) : s.mid) = mark->face;
      }
    }
    out.map.lines.push_back(line);
  };
  auto wy = [&](int gridRow) { return (g.height - gridRow) * kCell; };
  // Vertical edges at grid column x, between cells x-1 (west) and x (east).
  for (int x = 0; x <= g.width; x++) {
    int cy = 0;
    while (cy < g.height) {
      const Area* west = areaAt(x - 1, cy);
      const Area* east = areaAt(x, cy);
      if (west == east || (!west && !east)) { cy++; continue; }
      int end = cy + 1;
      while (end < g.height && areaAt(x - 1, end) == west && areaAt(x, end) == east) end++;
      const int top = wy(cy), bottom = wy(end), xx = x * kCell;
      // Southward lines face west, northward lines face east.
      if (west) addLine(xx, top, xx, bottom, west, east);
      else addLine(xx, bottom, xx, top, east, nullptr);
      cy = end;
    }
  }
  // Horizontal edges at grid row y, between cells y-1 (north) and y (south).
  for (int y = 0; y <= g.height; y++) {
    int cx = 0;
    while (cx < g.width) {
      const Area* north = areaAt(cx, y - 1);
      const Area* south = areaAt(cx, y);
      if (north == south || (!north && !south)) { cx++; continue; }
      int end = cx + 1;
      while (end < g.width && areaAt(end, y - 1) == north && areaAt(end, y) == south) end++;
      const int left = cx * kCell, right = end * kCell, yy = wy(y);
      // Eastward lines face south, westward lines face north.
      if (south) addLine(left, yy, right, yy, south, north);
      else addLine(right, yy, left, yy, north, nullptr);
      cx = end;
    }
  }
  for (const LineSpecial& sp : g.specials)
    for (auto& line : out.map.lines) {
      wadwriter::MapSidedef& front = out.map.sides[static_cast<size_t>(line.front)];
      if (front.sector != sectorOf[sp.area]) continue;
      line.special = sp.special;
      line.tag = sp.tag;
      front.top = sp.top;
      front.mid = sp.mid;
      front.bottom = sp.bottom;
      break;
    }
  for (const Thing& t : g.things)
    out.map.addThing(t.cx * kCell + kCell / 2, wy(t.cy) - kCell / 2, t.type, t.angle, 7);
  for (const PlacedMonster& m : levelMonsters(g.name))
    out.map.addThing(m.cx * kCell + kCell / 2, wy(m.cy) - kCell / 2, m.type, m.angle, m.options);
  for (const PlacedItem& i : levelItems(g.name))
    out.map.addThing(i.cx * kCell + kCell / 2, wy(i.cy) - kCell / 2, i.type, i.angle, 7);
  return out;
}

std::vector<LevelGeometry> sampleLevels() {
  GridLevel first = firstLevel();
  addExitAlcove(first, 21, 13, 'x', 96, 192);
  GridLevel second = secondLevel();
  addExitAlcove(second, 21, 10, 'x', 0, 128);
  // E1M3 is the walk through the specials; the passages follow it to the
  // episode's end, and E1M9 is reached by the secret exit of E1M3.
  std::vector<LevelGeometry> levels = {build(first), build(second), build(specialsLevel())};
  for (int map = 4; map <= 8; map++) levels.push_back(build(passageLevel(map)));
  levels.push_back(build(secretLevel()));
  return levels;
}

}  // namespace sample
