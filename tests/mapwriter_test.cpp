// The map writer's lumps: a BSP whose leaves hold the right sector for every
// point of the map, a blockmap listing every line in each cell it crosses,
// and a reject table with exactly the requested bits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "mapwriter.h"

using namespace wadwriter;

namespace {

int get16(const Bytes& b, size_t word) {
  return static_cast<int16_t>(b.at(word * 2) | (b.at(word * 2 + 1) << 8));
}
int getu16(const Bytes& b, size_t word) { return b.at(word * 2) | (b.at(word * 2 + 1) << 8); }

struct Decoded {
  std::vector<MapVertex> vertices;
  struct Seg { int v1, v2, angle, line, side, offset; };
  std::vector<Seg> segs;
  std::vector<std::pair<int, int>> subsectors;  // numsegs, firstseg
  struct Node { int x, y, dx, dy, bbox[2][4]; int children[2]; };
  std::vector<Node> nodes;
};

Decoded decode(const MapLumps& l) {
  Decoded d;
  for (size_t i = 0; i < l.vertexes.size() / 4; ++i) d.vertices.push_back({get16(l.vertexes, i * 2), get16(l.vertexes, i * 2 + 1)});
  for (size_t i = 0; i < l.segs.size() / 12; ++i) {
    const size_t w = i * 6;
    d.segs.push_back({getu16(l.segs, w), getu16(l.segs, w + 1), getu16(l.segs, w + 2), get16(l.segs, w + 3),
                      get16(l.segs, w + 4), get16(l.segs, w + 5)});
  }
  for (size_t i = 0; i < l.ssectors.size() / 4; ++i) d.subsectors.push_back({get16(l.ssectors, i * 2), get16(l.ssectors, i * 2 + 1)});
  for (size_t i = 0; i < l.nodes.size() / 28; ++i) {
    const size_t w = i * 14;
    Decoded::Node n{get16(l.nodes, w), get16(l.nodes, w + 1), get16(l.nodes, w + 2), get16(l.nodes, w + 3), {}, {}};
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < 4; ++k) n.bbox[c][k] = get16(l.nodes, w + 4 + c * 4 + k);
    n.children[0] = getu16(l.nodes, w + 12);
    n.children[1] = getu16(l.nodes, w + 13);
    d.nodes.push_back(n);
  }
  return d;
}

// The engine's walk: the right side of a partition is child 0.
int subsectorAt(const Decoded& d, double x, double y) {
  if (d.nodes.empty()) return 0;
  int n = static_cast<int>(d.nodes.size() - 1);
  for (;;) {
    const auto& node = d.nodes[static_cast<size_t>(n)];
    const double cross = node.dx * (y - node.y) - node.dy * (x - node.x);
    const int child = node.children[cross < 0 ? 0 : 1];
    if (child & 0x8000) return child & 0x7fff;
    n = child;
  }
}

// Sector of a point found without the BSP: the nearest line crossed by a
// ray towards +x, and the side of it the point is on.
int sectorByRay(const Map& m, double x, double y) {
  double best = 1e18;
  int sector = -1;
  for (const MapLinedef& l : m.lines) {
    const MapVertex& a = m.vertices[size_t(l.v1)];
    const MapVertex& b = m.vertices[size_t(l.v2)];
    if ((a.y > y) == (b.y > y)) continue;
    const double t = (y - a.y) / double(b.y - a.y);
    const double cx = a.x + t * (b.x - a.x);
    if (cx <= x || cx - x >= best) continue;
    best = cx - x;
    const double cross = double(b.x - a.x) * (y - a.y) - double(b.y - a.y) * (x - a.x);
    const int side = cross < 0 ? l.front : l.back;
    sector = side < 0 ? -1 : m.sides[size_t(side)].sector;
  }
  return sector;
}

int sectorOfSubsector(const Map& m, const Decoded& d, int ss) {
  const auto [count, first] = d.subsectors.at(size_t(ss));
  const auto& seg = d.segs.at(size_t(first));
  const MapLinedef& l = m.lines.at(size_t(seg.line));
  return m.sides.at(size_t(seg.side ? l.back : l.front)).sector;
  (void)count;
}

Map pillarRoom() {
  Map m;
  const int s = m.addSector({});
  m.addRect(s, 0, 0, 512, 512);
  m.addHole(s, {{200, 200}, {300, 200}, {300, 300}, {200, 300}});
  m.addThing(64, 64, 1);
  return m;
}

Map octagonWithPlatform() {
  Map m;
  const int outer = m.addSector({});
  MapSector raised;
  raised.floorheight = 24;
  const int inner = m.addSector(raised);
  std::vector<MapVertex> oct;
  for (int i = 0; i < 8; ++i) {
    const double a = i * 3.14159265358979 / 4;
    oct.push_back({int(std::lround(600 * std::cos(a))), int(std::lround(600 * std::sin(a)))});
  }
  m.addPolygon(outer, oct);
  // A diamond platform, cut out of the outer sector.
  const std::vector<MapVertex> diamond = {{0, -150}, {170, 0}, {0, 130}, {-160, 0}};
  m.addPolygon(inner, diamond);
  m.addHole(outer, diamond);
  // An L-shaped alcove sharing one wall.
  return m;
}

Map lShape() {
  Map m;
  const int s = m.addSector({});
  m.addPolygon(s, {{0, 0}, {0, 640}, {200, 640}, {200, 200}, {700, 200}, {700, 0}});
  return m;
}

// A grid of rooms of alternating heights, each with a slanted pillar, so
// that partitions split many segs at rounded points.
Map pillarGrid(int n) {
  Map m;
  for (int gy = 0; gy < n; ++gy)
    for (int gx = 0; gx < n; ++gx) {
      MapSector sec;
      sec.floorheight = ((gx + gy) % 3) * 8;
      const int s = m.addSector(sec);
      const int x = -600 + gx * 150, y = -600 + gy * 150;
      m.addRect(s, x, y, x + 150, y + 150);
      m.addHole(s, {{x + 40, y + 30}, {x + 110, y + 55}, {x + 60, y + 120}});
    }
  return m;
}

}  // namespace

TEST(MapWriter, BspLeavesHoldTheSectorOfEveryPoint) {
  const std::vector<std::pair<const char*, Map>> maps = {
      {"room", makeRoomMap()},     {"corridor", makeCorridorMap(5)}, {"pillar", pillarRoom()},
      {"octagon", octagonWithPlatform()}, {"L", lShape()}, {"pillar grid", pillarGrid(8)},
  };
  for (const auto& [name, map] : maps) {
    SCOPED_TRACE(name);
    const MapLumps lumps = buildMapLumps(map);
    const Decoded d = decode(lumps);
    ASSERT_FALSE(d.subsectors.empty());
    // Child numbers are in range and every subsector is reached once.
    std::set<int> reached;
    std::function<void(int)> walk = [&](int child) {
      if (child & 0x8000) {
        ASSERT_LT(child & 0x7fff, int(d.subsectors.size()));
        EXPECT_TRUE(reached.insert(child & 0x7fff).second);
        return;
      }
      ASSERT_LT(child, int(d.nodes.size()));
      walk(d.nodes[size_t(child)].children[0]);
      walk(d.nodes[size_t(child)].children[1]);
    };
    walk(d.nodes.empty() ? 0x8000 : int(d.nodes.size() - 1));
    EXPECT_EQ(reached.size(), d.subsectors.size());
    // Every seg of a leaf faces the same sector.
    for (size_t ss = 0; ss < d.subsectors.size(); ++ss) {
      const int sector = sectorOfSubsector(map, d, int(ss));
      for (int i = 0; i < d.subsectors[ss].first; ++i) {
        const auto& seg = d.segs.at(size_t(d.subsectors[ss].second + i));
        const MapLinedef& l = map.lines[size_t(seg.line)];
        EXPECT_EQ(map.sides[size_t(seg.side ? l.back : l.front)].sector, sector) << "subsector " << ss;
      }
    }
    // Points on a grid (off the lines) land in a leaf of their own sector.
    int inside = 0;
    for (double y = -700.5; y < 700; y += 23)
      for (double x = -700.5; x < 800; x += 23) {
        const int want = sectorByRay(map, x, y);
        if (want < 0) continue;
        ++inside;
        EXPECT_EQ(sectorOfSubsector(map, d, subsectorAt(d, x, y)), want) << x << "," << y;
      }
    EXPECT_GT(inside, 50);
  }
}

TEST(MapWriter, SegsCoverEverySideWithAnglesAndOffsets) {
  Map m = octagonWithPlatform();
  const MapLumps lumps = buildMapLumps(m);
  const Decoded d = decode(lumps);
  ASSERT_GT(d.vertices.size(), m.vertices.size()) << "the map should need split segs";
  // Per side, the seg lengths add up to the line's length and the offsets
  // run from 0 along it.
  std::vector<double> covered(m.sides.size(), 0);
  for (const auto& seg : d.segs) {
    const MapLinedef& l = m.lines[size_t(seg.line)];
    const MapVertex &a = d.vertices[size_t(seg.v1)], &b = d.vertices[size_t(seg.v2)];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    covered[size_t(seg.side ? l.back : l.front)] += len;
    const MapVertex& start = m.vertices[size_t(seg.side ? l.v2 : l.v1)];
    EXPECT_NEAR(seg.offset, std::hypot(a.x - start.x, a.y - start.y), 1.5);
    // Pieces of a split line keep the line's own direction.
    const MapVertex& end = m.vertices[size_t(seg.side ? l.v1 : l.v2)];
    const double want = std::atan2(end.y - start.y, end.x - start.x) * 32768 / 3.14159265358979;
    const int diff = (seg.angle - int(std::lround(want))) & 0xffff;
    EXPECT_TRUE(diff <= 1 || diff >= 0xffff) << seg.angle << " vs " << want;
  }
  for (size_t i = 0; i < m.lines.size(); ++i) {
    const MapLinedef& l = m.lines[i];
    const MapVertex &a = m.vertices[size_t(l.v1)], &b = m.vertices[size_t(l.v2)];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    for (int s : {l.front, l.back})
      if (s >= 0) {
        EXPECT_NEAR(covered[size_t(s)], len, 2.0) << "line " << i;
      }
  }
}

TEST(MapWriter, SharedEdgesBecomeTwoSidedLines) {
  const Map m = makeCorridorMap(3);
  int twoSided = 0;
  for (const MapLinedef& l : m.lines) {
    if (l.back < 0) {
      EXPECT_EQ(l.flags & 5, 1);
      EXPECT_EQ(m.sides[size_t(l.front)].mid, "WALL");
      continue;
    }
    ++twoSided;
    EXPECT_EQ(l.flags & 5, 4);
    EXPECT_NE(m.sides[size_t(l.front)].sector, m.sides[size_t(l.back)].sector);
    EXPECT_EQ(m.sides[size_t(l.front)].mid, "-");
    EXPECT_EQ(m.sides[size_t(l.back)].top, "WALL");
  }
  EXPECT_EQ(twoSided, 2);
  EXPECT_EQ(m.lines.size(), 10u);  // 3 rooms of 4 walls, 2 shared
}

TEST(MapWriter, BlockmapListsEveryLineInTheCellsItCrosses) {
  const Map m = octagonWithPlatform();
  const Bytes bm = buildBlockmap(m.vertices, m.lines);
  const int orgx = get16(bm, 0), orgy = get16(bm, 1), width = getu16(bm, 2), height = getu16(bm, 3);
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  auto cellLines = [&](int cx, int cy) {
    std::set<int> out;
    size_t w = size_t(getu16(bm, size_t(4 + cy * width + cx)));
    while (getu16(bm, w) != 0xffff) out.insert(getu16(bm, w++));
    return out;
  };
  for (const MapVertex& v : m.vertices) {
    EXPECT_GE(v.x, orgx);
    EXPECT_LT(v.x, orgx + width * 128);
    EXPECT_GE(v.y, orgy);
    EXPECT_LT(v.y, orgy + height * 128);
  }
  // Walk each line in small steps: each cell visited lists it; and no cell
  // lists a line that stays out of it.
  std::vector<std::set<int>> expected(size_t(width * height));
  for (size_t i = 0; i < m.lines.size(); ++i) {
    const MapVertex &a = m.vertices[size_t(m.lines[i].v1)], &b = m.vertices[size_t(m.lines[i].v2)];
    for (int k = 0; k <= 1000; ++k) {
      const double x = a.x + (b.x - a.x) * k / 1000.0, y = a.y + (b.y - a.y) * k / 1000.0;
      const int cx = int(std::floor((x - orgx) / 128)), cy = int(std::floor((y - orgy) / 128));
      expected[size_t(cy * width + cx)].insert(int(i));
    }
  }
  for (int cy = 0; cy < height; ++cy)
    for (int cx = 0; cx < width; ++cx) {
      const std::set<int> got = cellLines(cx, cy);
      for (int l : expected[size_t(cy * width + cx)]) EXPECT_TRUE(got.count(l)) << "line " << l << " cell " << cx << "," << cy;
      // A listed line comes within a unit of the cell.
      for (int l : got) {
        const MapVertex &a = m.vertices[size_t(m.lines[size_t(l)].v1)], &b = m.vertices[size_t(m.lines[size_t(l)].v2)];
        bool near = false;
        for (int k = 0; k <= 1000 && !near; ++k) {
          const double x = a.x + (b.x - a.x) * k / 1000.0 - orgx - cx * 128, y = a.y + (b.y - a.y) * k / 1000.0 - orgy - cy * 128;
          near = x > -1.5 && x < 129.5 && y > -1.5 && y < 129.5;
        }
        EXPECT_TRUE(near) << "line " << l << " listed in cell " << cx << "," << cy;
      }
    }
}

TEST(MapWriter, RejectHoldsTheHiddenPairsOnly) {
  Map m = makeCorridorMap(3);
  m.hidden = {{0, 2}, {2, 0}, {1, 1}};
  const MapLumps l = buildMapLumps(m);
  ASSERT_EQ(l.reject.size(), 2u);  // 9 bits
  std::set<int> bits;
  for (int b = 0; b < 16; ++b)
    if (l.reject[size_t(b >> 3)] & (1 << (b & 7))) bits.insert(b);
  EXPECT_EQ(bits, (std::set<int>{0 * 3 + 2, 2 * 3 + 0, 1 * 3 + 1}));
}

TEST(MapWriter, BadDescriptionsAreRefused) {
  Map m;
  EXPECT_THROW(m.addRect(0, 0, 0, 64, 64), std::runtime_error);  // no such sector
  m.addSector({});
  EXPECT_THROW(m.addPolygon(0, {{0, 0}, {10, 10}, {20, 20}}), std::runtime_error);  // no area
  m.addRect(0, 0, 0, 64, 64);
  EXPECT_THROW(m.addRect(0, 0, 0, 64, 64), std::runtime_error);  // same edges again
  Map far;
  far.addSector({});
  far.addRect(0, 0, 0, 40000, 64);
  EXPECT_THROW(buildMapLumps(far), std::runtime_error);
}

TEST(MapWriter, AddMapWritesTheLumpsInOrder) {
  Archive a;
  addMap(a, "MAP01", makeRoomMap(), "[level info]\n");
  const char* names[] = {"MAP01", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                         "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
  ASSERT_EQ(a.lumps.size(), 11u);
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(a.lumps[i].name, names[i]);
  EXPECT_EQ(a.lumps[1].data.size(), 10u);
  EXPECT_EQ(a.lumps[2].data.size(), 4 * 14u);
  EXPECT_EQ(a.lumps[6].data.size(), 4u);  // one convex room is one subsector
  EXPECT_TRUE(a.lumps[7].data.empty());
}
