#include "mapwriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "bspbuilder.h"

namespace wadwriter {

int Map::vertex(int x, int y) {
  for (size_t i = 0; i < vertices.size(); ++i)
    if (vertices[i].x == x && vertices[i].y == y) return static_cast<int>(i);
  vertices.push_back({x, y});
  return static_cast<int>(vertices.size() - 1);
}

int Map::addSector(const MapSector& sector) {
  sectors.push_back(sector);
  return static_cast<int>(sectors.size() - 1);
}

int Map::addThing(int x, int y, int type, int angle, int options) {
  things.push_back({x, y, angle, type, options});
  return static_cast<int>(things.size() - 1);
}

void Map::addEdge(int sector, int a, int b, std::string_view wall) {
  // The same edge walked the other way by a region added earlier: the two
  // regions meet here.
  for (MapLinedef& l : lines) {
    if (l.v1 == b && l.v2 == a && l.back < 0) {
      MapSidedef& front = sides[static_cast<size_t>(l.front)];
      front.top = front.bottom = std::string(wall);
      front.mid = "-";
      MapSidedef back;
      back.top = back.bottom = std::string(wall);
      back.sector = sector;
      sides.push_back(back);
      l.back = static_cast<int>(sides.size() - 1);
      l.flags = (l.flags & ~1) | 4;
      return;
    }
    if (l.v1 == a && l.v2 == b) throw std::runtime_error("mapwriter: an edge is used twice in the same direction");
  }
  MapSidedef side;
  side.mid = std::string(wall);
  side.sector = sector;
  sides.push_back(side);
  MapLinedef line;
  line.v1 = a;
  line.v2 = b;
  line.front = static_cast<int>(sides.size() - 1);
  lines.push_back(line);
}

void Map::addEdges(int sector, std::vector<MapVertex> points, bool sectorOnRight, std::string_view wall) {
  if (points.size() < 3) throw std::runtime_error("mapwriter: a polygon needs three points");
  if (sector < 0 || static_cast<size_t>(sector) >= sectors.size())
    throw std::runtime_error("mapwriter: polygon of an unknown sector");
  // Twice the signed area: negative for a clockwise walk, which keeps the
  // inside on the right of every edge.
  long area = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const MapVertex& p = points[i];
    const MapVertex& q = points[(i + 1) % points.size()];
    area += long(p.x) * q.y - long(q.x) * p.y;
  }
  if (area == 0) throw std::runtime_error("mapwriter: a polygon has no area");
  const bool clockwise = area < 0;
  if (clockwise != sectorOnRight) std::reverse(points.begin(), points.end());
  for (size_t i = 0; i < points.size(); ++i) {
    const MapVertex& p = points[i];
    const MapVertex& q = points[(i + 1) % points.size()];
    addEdge(sector, vertex(p.x, p.y), vertex(q.x, q.y), wall);
  }
}

void Map::addPolygon(int sector, const std::vector<MapVertex>& points, std::string_view wall) {
  addEdges(sector, points, true, wall);
}

void Map::addHole(int sector, const std::vector<MapVertex>& points, std::string_view wall) {
  addEdges(sector, points, false, wall);
}

void Map::addRect(int sector, int x1, int y1, int x2, int y2, std::string_view wall) {
  addPolygon(sector, {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}}, wall);
}

namespace {

// One record's 16-bit fields, in order.
void put16s(Bytes& b, std::initializer_list<int> fields) {
  for (int v : fields) put16(b, v);
}

void check16(long v, const char* what) {
  if (v < -32768 || v > 32767) throw std::runtime_error(std::string("mapwriter: ") + what + " out of 16-bit range");
}

// Does the segment a-b touch the box [x1, x2] x [y1, y2]? Liang-Barsky.
bool segmentTouchesBox(double ax, double ay, double bx, double by, double x1, double y1, double x2, double y2) {
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - x1, x2 - ax, ay - y1, y2 - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

Bytes buildBlockmap(const std::vector<MapVertex>& vertices, const std::vector<MapLinedef>& lines) {
  int minx = 0, miny = 0, maxx = 0, maxy = 0;
  if (!vertices.empty()) {
    minx = maxx = vertices[0].x;
    miny = maxy = vertices[0].y;
  }
  for (const MapVertex& v : vertices) {
    minx = std::min(minx, v.x);
    maxx = std::max(maxx, v.x);
    miny = std::min(miny, v.y);
    maxy = std::max(maxy, v.y);
  }
  const int orgx = minx - 8, orgy = miny - 8;
  const int width = (maxx - orgx) / 128 + 1, height = (maxy - orgy) / 128 + 1;
  std::vector<std::vector<int>> cells(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < lines.size(); ++i) {
    const MapVertex& a = vertices.at(static_cast<size_t>(lines[i].v1));
    const MapVertex& b = vertices.at(static_cast<size_t>(lines[i].v2));
    const int cx1 = (std::min(a.x, b.x) - orgx) / 128, cx2 = (std::max(a.x, b.x) - orgx) / 128;
    const int cy1 = (std::min(a.y, b.y) - orgy) / 128, cy2 = (std::max(a.y, b.y) - orgy) / 128;
    for (int cy = cy1; cy <= cy2; ++cy)
      for (int cx = cx1; cx <= cx2; ++cx) {
        const double x1 = orgx + cx * 128.0, y1 = orgy + cy * 128.0;
        if (segmentTouchesBox(a.x, a.y, b.x, b.y, x1, y1, x1 + 128, y1 + 128))
          cells[static_cast<size_t>(cy) * width + cx].push_back(static_cast<int>(i));
      }
  }
  Bytes out;
  put16(out, orgx);
  put16(out, orgy);
  put16(out, width);
  put16(out, height);
  // Offsets, then one shared empty list, then the other lists.
  size_t offset = 4 + cells.size();
  const size_t emptyList = offset++;
  std::vector<size_t> offsets;
  for (const auto& c : cells) {
    if (c.empty()) {
      offsets.push_back(emptyList);
    } else {
      offsets.push_back(offset);
      offset += c.size() + 1;
    }
  }
  for (size_t o : offsets) {
    if (o > 0xffff) throw std::runtime_error("mapwriter: the blockmap is too large");
    put16(out, static_cast<int>(o));
  }
  put16(out, 0xffff);
  for (const auto& c : cells) {
    if (c.empty()) continue;
    for (int l : c) put16(out, l);
    put16(out, 0xffff);
  }
  return out;
}

MapLumps buildMapLumps(const Map& map) {
  MapLumps out;
  for (const MapVertex& v : map.vertices) {
    check16(v.x, "vertex x");
    check16(v.y, "vertex y");
  }
  const bsp::Tree tree = bsp::build(map.vertices, map.lines);

  for (const MapThingDef& t : map.things) put16s(out.things, {t.x, t.y, t.angle, t.type, t.options});
  for (const MapLinedef& l : map.lines) put16s(out.linedefs, {l.v1, l.v2, l.flags, l.special, l.tag, l.front, l.back});
  for (const MapSidedef& s : map.sides) {
    put16s(out.sidedefs, {s.xoffset, s.yoffset});
    putName8(out.sidedefs, s.top);
    putName8(out.sidedefs, s.bottom);
    putName8(out.sidedefs, s.mid);
    put16(out.sidedefs, s.sector);
  }
  for (const MapVertex& v : tree.vertices) put16s(out.vertexes, {v.x, v.y});
  for (const bsp::Seg& s : tree.segs) put16s(out.segs, {s.v1, s.v2, s.angle, s.line, s.side, s.offset});
  for (const bsp::Subsector& ss : tree.subsectors) put16s(out.ssectors, {ss.numsegs, ss.firstseg});
  for (const bsp::Node& n : tree.nodes) {
    put16s(out.nodes, {n.x, n.y, n.dx, n.dy});
    for (const auto& box : n.bbox)
      for (int v : box) put16(out.nodes, v);
    put16s(out.nodes, {n.children[0], n.children[1]});
  }
  for (const MapSector& s : map.sectors) {
    put16s(out.sectors, {s.floorheight, s.ceilingheight});
    putName8(out.sectors, s.floorpic);
    putName8(out.sectors, s.ceilingpic);
    put16s(out.sectors, {s.lightlevel, s.special, s.tag});
  }
  const size_t n = map.sectors.size();
  out.reject.assign((n * n + 7) / 8, 0);
  for (auto [from, to] : map.hidden) {
    if (from < 0 || to < 0 || size_t(from) >= n || size_t(to) >= n)
      throw std::runtime_error("mapwriter: reject pair of an unknown sector");
    const size_t bit = size_t(from) * n + size_t(to);
    out.reject[bit >> 3] |= static_cast<uint8_t>(1u << (bit & 7));
  }
  out.blockmap = buildBlockmap(map.vertices, map.lines);
  return out;
}

void addMapLumps(Archive& archive, std::string_view marker, const MapLumps& lumps, std::string_view info) {
  archive.add(marker, info);
  archive.add("THINGS", lumps.things);
  archive.add("LINEDEFS", lumps.linedefs);
  archive.add("SIDEDEFS", lumps.sidedefs);
  archive.add("VERTEXES", lumps.vertexes);
  archive.add("SEGS", lumps.segs);
  archive.add("SSECTORS", lumps.ssectors);
  archive.add("NODES", lumps.nodes);
  archive.add("SECTORS", lumps.sectors);
  archive.add("REJECT", lumps.reject);
  archive.add("BLOCKMAP", lumps.blockmap);
}

void addMap(Archive& archive, std::string_view marker, const Map& map, std::string_view info) {
  addMapLumps(archive, marker, buildMapLumps(map), info);
}

void addTextures(Archive& archive, const std::vector<std::string>& names, int width, int height) {
  archive.add("WALLPAT", makeSolidPatch(width, height, 100));
  Bytes pnames;
  put32(pnames, 1);
  putName8(pnames, "WALLPAT");
  archive.add("PNAMES", pnames);
  std::vector<std::string> all = {"AADUMMY"};
  all.insert(all.end(), names.begin(), names.end());
  Bytes head, body;
  put32(head, static_cast<int64_t>(all.size()));
  const size_t base = 4 + 4 * all.size();
  for (const std::string& name : all) {
    put32(head, static_cast<int64_t>(base + body.size()));
    putName8(body, name);
    put32(body, 0);  // not masked
    put16(body, width);
    put16(body, height);
    put32(body, 0);  // column directory, unused
    put16(body, 1);  // one patch
    put16(body, 0);  // at 0, 0
    put16(body, 0);
    put16(body, 0);  // patch 0 of PNAMES
    put16(body, 1);  // unused
    put16(body, 0);  // unused
  }
  head.insert(head.end(), body.begin(), body.end());
  archive.add("TEXTURE1", head);
}

void addFlats(Archive& archive, const std::vector<std::string>& names, uint8_t colour) {
  archive.marker("F_START");
  for (const std::string& name : names) archive.add(name, makeFlat(colour));
  archive.marker("F_END");
}

void addDefaultResources(Archive& archive) {
  addTextures(archive, {"WALL", "SKY1"});
  addFlats(archive, {"FLOOR", "CEIL", "F_SKY1"});
}

Map makeRoomMap(int size) {
  Map m;
  const int s = m.addSector({});
  const int h = size / 2;
  m.addRect(s, -h, -h, h, h);
  m.addThing(0, 0, 1, 90);
  return m;
}

Map makeCorridorMap(int rooms, int size) {
  Map m;
  for (int i = 0; i < rooms; ++i) {
    MapSector sec;
    sec.floorheight = (i % 3) * 8;
    const int s = m.addSector(sec);
    m.addRect(s, i * size, 0, (i + 1) * size, size);
  }
  m.addThing(size / 2, size / 2, 1, 0);
  return m;
}

template <typename Lumps>
static auto mapLumpOrder(Lumps& l) {
  return std::array{&l.things, &l.linedefs, &l.sidedefs, &l.vertexes, &l.segs,
                    &l.ssectors, &l.nodes, &l.sectors, &l.reject, &l.blockmap};
}

void packMapLumps(Bytes& out, const MapLumps& lumps) {
  for (const Bytes* lump : mapLumpOrder(lumps)) {
    put32(out, static_cast<int64_t>(lump->size()));
    out.insert(out.end(), lump->begin(), lump->end());
  }
}

size_t unpackMapLumps(const uint8_t* data, size_t size, MapLumps& lumps) {
  size_t pos = 0;
  for (Bytes* lump : mapLumpOrder(lumps)) {
    if (size - pos < 4) break;
    size_t n = data[pos] | data[pos + 1] << 8 | data[pos + 2] << 16 | static_cast<size_t>(data[pos + 3]) << 24;
    pos += 4;
    if (n > size - pos) n = size - pos;
    lump->assign(data + pos, data + pos + n);
    pos += n;
  }
  return pos;
}

}  // namespace wadwriter
