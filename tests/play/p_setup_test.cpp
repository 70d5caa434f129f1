// Level set-up from map lumps written by the map writer: the converted
// world, the flat table, side texture rules, malformed maps, the first-map
// search of an added archive, and freeing a level.
#include <glib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "game/d_main.h"
#include "game/g_game.h"
#include "fixtures.h"
#include "harness.h"
#include "platform/i_system.h"
#include "mapwriter.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_data.h"
#include "render/r_sky.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

using wadwriter::Archive;
using wadwriter::Bytes;
using wadwriter::Map;
using wadwriter::MapLumps;

namespace {

constexpr Fixed U = FRACUNIT;

Archive resources() {
  Archive a;
  // Textures 1 to 7.
  wadwriter::addTextures(a, {"WALL", "PLAIN", "SKY1", "SKY2", "SKY3", "SKY4", "STONE"});
  wadwriter::addFlats(a, {"FLOOR", "CEIL", "F_SKY1", "NUKAGE1", "FWATER2", "FLTLAVA1", "FLTSLUD1"});
  return a;
}

// Whether `text` holds `pattern`, where one "*" in the pattern stands for
// the archive's name: any run of characters up to the next ')'.
bool holds(const std::string& text, const std::string& pattern) {
  const size_t star = pattern.find('*');
  if (star == std::string::npos) return text.find(pattern) != std::string::npos;
  const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
  for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
    const size_t close = text.find(')', at + head.size());
    if (close != std::string::npos && text.compare(close, tail.size(), tail) == 0) return true;
  }
  return false;
}

void set16(Bytes& b, size_t offset, int v) {
  b.at(offset) = static_cast<uint8_t>(v & 0xff);
  b.at(offset + 1) = static_cast<uint8_t>((v >> 8) & 0xff);
}

struct LevelTest : ::testing::Test {
  harness::TempDir dir;
  harness::FatalTrap trap;
  int files = 0;

  static void SetUpTestSuite() {
    if (!l_MainZone) Z_Init();
    gamemode = 2;  // maps are named MAPnn
  }

  std::string write(const Archive& a) {
    return harness::writeArchive(dir, "level" + std::to_string(files++) + ".wad", a);
  }
  // Sets up the first map of an archive holding `lumps` as MAP01.
  int setup(const MapLumps& lumps, const std::function<void(Archive&)>& extra = {}) {
    Archive a = resources();
    wadwriter::addMapLumps(a, "MAP01", lumps);
    if (extra) extra(a);
    return P_SetupLevel(1, 1, 0, write(a).c_str());
  }
  int setup(const Map& m) { return setup(wadwriter::buildMapLumps(m)); }

  static int lineIndex(const Line* l) { return static_cast<int>(l - lines); }
  static int sectorIndex(const Sector* s) { return s ? static_cast<int>(s - sectors) : -1; }
};

// Two rooms side by side (the second raised), and a diagonal wall cutting
// the corner of the first.
Map twoRooms() {
  Map m;
  const int a = m.addSector({0, 128, "FLOOR", "CEIL", 160, 0, 0});
  const int b = m.addSector({16, 112, "floor", "F_SKY1", 200, 9, 3});
  m.addPolygon(a, {{0, 0}, {0, 256}, {256, 256}, {256, 0}, {64, 0}});
  m.addRect(b, 256, 0, 512, 256);
  m.addThing(128, 128, 1);
  return m;
}

// Gives line `line` the special and its front side the three texture names.
void setSide(Map& m, int line, int special, const char* top, const char* mid, const char* bottom) {
  m.lines[size_t(line)].special = special;
  auto& sd = m.sides[size_t(m.lines[size_t(line)].front)];
  sd.top = top;
  sd.mid = mid;
  sd.bottom = bottom;
}

}  // namespace

TEST_F(LevelTest, LinesAreConvertedWithDirectionBoxSlopeAndSectors) {
  const Map m = twoRooms();
  ASSERT_EQ(setup(m), 1);
  ASSERT_EQ(numlines, static_cast<int>(m.lines.size()));
  struct Want {
    int x1, y1, x2, y2;
    int slope;
    int front, back;
  };
  // In the order the map writer adds them.
  const Want want[] = {
      {0, 0, 0, 256, ST_VERTICAL, 0, -1},     {0, 256, 256, 256, ST_HORIZONTAL, 0, -1},
      {256, 256, 256, 0, ST_VERTICAL, 0, 1},  {256, 0, 64, 0, ST_HORIZONTAL, 0, -1},
      {64, 0, 0, 0, ST_HORIZONTAL, 0, -1},    {256, 256, 512, 256, ST_HORIZONTAL, 1, -1},
      {512, 256, 512, 0, ST_VERTICAL, 1, -1}, {512, 0, 256, 0, ST_HORIZONTAL, 1, -1},
  };
  ASSERT_EQ(numlines, 8);
  for (int i = 0; i < numlines; ++i) {
    SCOPED_TRACE(i);
    const Line& l = lines[i];
    const Want& w = want[i];
    EXPECT_EQ(l.v1->x, w.x1 * U);
    EXPECT_EQ(l.v1->y, w.y1 * U);
    EXPECT_EQ(l.dx, (w.x2 - w.x1) * U);
    EXPECT_EQ(l.dy, (w.y2 - w.y1) * U);
    EXPECT_EQ(l.bbox[BOXLEFT], std::min(w.x1, w.x2) * U);
    EXPECT_EQ(l.bbox[BOXRIGHT], std::max(w.x1, w.x2) * U);
    EXPECT_EQ(l.bbox[BOXBOTTOM], std::min(w.y1, w.y2) * U);
    EXPECT_EQ(l.bbox[BOXTOP], std::max(w.y1, w.y2) * U);
    EXPECT_EQ(l.slopetype, w.slope);
    EXPECT_EQ(sectorIndex(l.frontsector), w.front);
    EXPECT_EQ(sectorIndex(l.backsector), w.back);
  }
  // The diagonal-free map's first seg: its length in Fixed units.
  const Seg& seg = segs[0];
  const double len = std::hypot(double(seg.v2->x - seg.v1->x), double(seg.v2->y - seg.v1->y));
  EXPECT_FLOAT_EQ(P_SegLength(&seg), static_cast<float>(len));
}

TEST_F(LevelTest, SlopeTypesOfDiagonalLines) {
  Map m;
  const int s = m.addSector({});
  // A diamond: edges of positive and negative slope.
  m.addPolygon(s, {{0, -100}, {-100, 0}, {0, 100}, {100, 0}});
  ASSERT_EQ(setup(m), 1);
  for (int i = 0; i < numlines; ++i) {
    const Line& l = lines[i];
    const bool positive = (l.dx > 0) == (l.dy > 0);
    EXPECT_EQ(l.slopetype, positive ? ST_POSITIVE : ST_NEGATIVE) << i;
  }
}

TEST_F(LevelTest, SectorsGetTheirLinesBoxesAndSoundOrigins) {
  const Map m = twoRooms();
  ASSERT_EQ(setup(m), 1);
  ASSERT_EQ(numsectors, 2);
  // Sector 0: lines 0-4 (line 2 shared); sector 1: lines 2, 5, 6, 7.
  const std::vector<int> want[2] = {{0, 1, 2, 3, 4}, {2, 5, 6, 7}};
  for (int s = 0; s < 2; ++s) {
    ASSERT_EQ(sectors[s].linecount, static_cast<int>(want[s].size()));
    for (int i = 0; i < sectors[s].linecount; ++i) EXPECT_EQ(lineIndex(sectors[s].lines[i]), want[s][size_t(i)]);
  }
  EXPECT_EQ(sectors[0].soundorg.x, 128 * U);
  EXPECT_EQ(sectors[0].soundorg.y, 128 * U);
  EXPECT_EQ(sectors[1].soundorg.x, 384 * U);
  // The blockmap starts 8 units below and left of the lowest vertex; each
  // box is widened by 32 units and clipped to the map.
  EXPECT_EQ(bmaporgx, -8 * U);
  EXPECT_EQ(bmaporgy, -8 * U);
  EXPECT_EQ(sectors[0].blockbox[BOXLEFT], 0);
  EXPECT_EQ(sectors[0].blockbox[BOXBOTTOM], 0);
  EXPECT_EQ(sectors[0].blockbox[BOXRIGHT], (256 + 8 + 32) / 128);
  EXPECT_EQ(sectors[0].blockbox[BOXTOP], std::min((256 + 8 + 32) / 128, bmapheight - 1));
  EXPECT_EQ(sectors[1].blockbox[BOXLEFT], (256 + 8 - 32) / 128);
  EXPECT_EQ(sectors[1].blockbox[BOXRIGHT], bmapwidth - 1);
  // Sector fields and defaults.
  EXPECT_EQ(sectors[1].floorheight, 16 * U);
  EXPECT_EQ(sectors[1].ceilingheight, 112 * U);
  EXPECT_EQ(sectors[1].lightlevel, 200);
  EXPECT_EQ(sectors[1].special, 9);
  EXPECT_EQ(sectors[1].tag, 3);
  EXPECT_EQ(sectors[1].heightsec, -1);
  EXPECT_EQ(sectors[1].floorlightsec, -1);
  EXPECT_EQ(sectors[1].topmap, -1);
  EXPECT_EQ(sectors[1].moved, 1);
  // Every subsector got the sector of its segs.
  for (int i = 0; i < numsubsectors; ++i)
    EXPECT_EQ(subsectors[i].sector, segs[subsectors[i].firstline].frontsector) << i;
}

TEST_F(LevelTest, LevelFlatsAreSharedWithoutRegardToCase) {
  ASSERT_EQ(setup(twoRooms()), 1);
  // FLOOR, CEIL, then "floor" is FLOOR again, F_SKY1 from sector 1, and the
  // sky added after the sectors is the same entry.
  ASSERT_EQ(numlevelflats, 3);
  EXPECT_EQ(memcmp(levelflats[0].name, "FLOOR\0\0\0", 8), 0);
  EXPECT_EQ(memcmp(levelflats[1].name, "CEIL\0\0\0\0", 8), 0);
  EXPECT_EQ(memcmp(levelflats[2].name, "F_SKY1\0\0", 8), 0);
  EXPECT_EQ(sectors[1].floorpic, 0);
  EXPECT_EQ(sectors[1].ceilingpic, 2);
  EXPECT_EQ(skyflatnum, 2);
  // Each flat lump is 64 x 64 bytes; the sum is reported in developer mode.
  devparm = 1;
  EXPECT_EQ(P_PrecacheLevelFlats(), 3 * 4096);
  devparm = 0;
  EXPECT_EQ(P_PrecacheLevelFlats(), 0);
  char* name = P_FlatNameForNum(1);
  EXPECT_STREQ(name, "CEIL");
  Z_Free(name);
  // The lookup against the finished table grows it for a new name.
  EXPECT_EQ(P_FlatNumForName("ceil"), 1);
  EXPECT_EQ(P_FlatNumForName("NUKAGE1"), 3);
  EXPECT_EQ(numlevelflats, 4);
  EXPECT_EQ(memcmp(levelflats[3].name, "NUKAGE1\0", 8), 0);
  EXPECT_THROW(P_FlatNameForNum(4), harness::FatalError);
  EXPECT_THROW(P_FlatNameForNum(-1), harness::FatalError);
}

TEST_F(LevelTest, FloorTypesComeFromTheFloorFlat) {
  Map m;
  const char* flats[] = {"FWATER2", "FLTLAVA1", "FLTSLUD1", "NUKAGE1"};
  for (int i = 0; i < 4; ++i) {
    const int s = m.addSector({0, 128, flats[i], "CEIL", 160, 0, 0});
    m.addRect(s, i * 128, 0, (i + 1) * 128, 128);
  }
  ASSERT_EQ(setup(m), 1);
  EXPECT_EQ(sectors[0].floortype, FLOOR_WATER);
  EXPECT_EQ(sectors[1].floortype, FLOOR_LAVA);
  EXPECT_EQ(sectors[2].floortype, FLOOR_SLUDGE);
  EXPECT_EQ(sectors[3].floortype, FLOOR_SOLID);
}

TEST_F(LevelTest, FiveHundredElevenFlatsLoadAndOneMoreIsFatal) {
  // Sectors with distinct flat pairs; the sky makes one more.
  auto mapWithFlats = [](int distinct) {
    Map m;
    int made = 0;
    for (int i = 0; made < distinct; ++i) {
      char f[9], c[9];
      g_snprintf(f, sizeof f, "FL%05d", made++);
      g_snprintf(c, sizeof c, "FL%05d", made < distinct ? made++ : made - 1);
      const int s = m.addSector({0, 128, f, c, 160, 0, 0});
      m.addRect(s, (i % 64) * 64, (i / 64) * 64, (i % 64) * 64 + 64, (i / 64) * 64 + 64);
    }
    return m;
  };
  auto flatsArchive = [](Archive& a) {
    for (int i = 0; i < 512; ++i) {
      char f[9];
      g_snprintf(f, sizeof f, "FL%05d", i);
      a.add(f, wadwriter::makeFlat(1, 8));
    }
  };
  EXPECT_EQ(setup(wadwriter::buildMapLumps(mapWithFlats(510)), flatsArchive), 1);
  EXPECT_EQ(numlevelflats, 511);
  try {
    setup(wadwriter::buildMapLumps(mapWithFlats(511)), flatsArchive);
    FAIL() << "512 flats loaded";
  } catch (const harness::FatalError& e) {
    EXPECT_STREQ(e.what(), "P_LoadSectors: too many flats in level\n");
  }
}

TEST_F(LevelTest, LineSpecialsMarkTheirFrontSides) {
  Map m;
  const int s = m.addSector({});
  m.addRect(s, 0, 0, 256, 256);
  // Lines 0 and 1 share side 0, line 2 has special 0 on side 0 too.
  m.lines[0].special = 260;
  m.lines[1].front = m.lines[0].front;
  m.lines[1].special = 300;
  m.lines[2].front = m.lines[0].front;
  ASSERT_EQ(setup(m), 1);
  EXPECT_EQ(sides[0].special, 300);
  EXPECT_EQ(sides[3].special, 0);
  EXPECT_EQ(lines[0].special, 260);
}

TEST_F(LevelTest, SideTextureNamesFollowTheSideSpecial) {
  Map m;
  const int s = m.addSector({});
  m.addRect(s, 0, 0, 256, 256);
  setSide(m, 0, 300, "#255", "-", "NOPE");
  setSide(m, 1, 260, "NOPE1", "NOPE2", "-");
  setSide(m, 2, 301, "PLAIN", "STONE", "-");
  setSide(m, 3, 0, "-", "NOPE", "STONE");
  ASSERT_EQ(setup(m), 1);
  EXPECT_EQ(sides[0].toptexture, 256);  // alpha 255 plus 1
  EXPECT_EQ(sides[0].bottomtexture, 256);
  EXPECT_EQ(sides[1].toptexture, 1);  // unknown: texture 1
  EXPECT_EQ(sides[1].midtexture, 1);
  EXPECT_EQ(sides[1].bottomtexture, 0);  // "-" is no texture
  EXPECT_EQ(sides[2].toptexture, 0);  // no "#": no alpha
  EXPECT_EQ(sides[2].bottomtexture, 0);
  EXPECT_EQ(sides[2].midtexture, 7);
  EXPECT_EQ(sides[3].toptexture, 0);
  EXPECT_EQ(sides[3].midtexture, 0);  // unknown: no texture
  EXPECT_EQ(sides[3].bottomtexture, 7);
}

TEST_F(LevelTest, ColormapSidesKeepKnownTexturesOnly) {
  Map m;
  const int s = m.addSector({});
  m.addRect(s, 0, 0, 256, 256);
  setSide(m, 0, 242, "WALL", "NOTATEX", "STONE");
  setSide(m, 1, 282, "PLAIN", "NOPE", "-");
  setSide(m, 2, 282, "#FF0000", "WALL", "STONE");
  // The name that is no texture is a colormap lump of the level's archive.
  ASSERT_EQ(setup(wadwriter::buildMapLumps(m),
                  [](Archive& a) {
                    a.marker("C_START");
                    a.add("NOTATEX", Bytes(34 * 256, 0));
                    a.marker("C_END");
                  }),
            1);
  EXPECT_EQ(sides[0].toptexture, 1);
  EXPECT_EQ(sides[0].midtexture, 0);  // a colormap name, not a texture
  EXPECT_EQ(sides[0].bottomtexture, 7);
  EXPECT_EQ(sides[1].toptexture, 2);
  EXPECT_EQ(sides[1].midtexture, 0);  // unknown gives no texture here
  EXPECT_EQ(sides[2].toptexture, 0);  // the names made a colormap
  EXPECT_EQ(sides[2].midtexture, 0);
  EXPECT_EQ(sides[2].bottomtexture, 0);
}

// Faults that published maps carry: the level loads, plays a second and
// says once in developer mode what was read around.
TEST_F(LevelTest, PublishedMapFaultsAreReadAround) {
  struct Case {
    const char* name;
    std::function<void(Map&)> edit;
    std::function<void(MapLumps&)> damage;
    std::function<void(Archive&)> archive;
    const char* note;  // developer-mode line, or empty
    std::function<void()> check;
  };
  // The west wall of the first room of twoRooms(): a one-sided line.
  auto westWall = [] {
    for (int i = 0; i < numlines; ++i)
      if (lines[i].v1->x == 0 && lines[i].v2->x == 0) return i;
    return -1;
  };
  const Case cases[] = {
      {"two-sided flag without a back side", {},
       [](MapLumps& l) {
         for (size_t o = 0; o + 14 <= l.linedefs.size(); o += 14)
           if (l.linedefs[o + 12] == 0xff && l.linedefs[o + 13] == 0xff) l.linedefs[o + 4] |= 4;
       },
       {}, "P_LoadLineDefs: map MAP01 (level*): 7 lines flagged two-sided without a back side (the first is line 0), played as one-sided",
       [&] {
         const Line& l = lines[westWall()];
         EXPECT_EQ(l.flags & ML_TWOSIDED, 0);
         EXPECT_EQ(l.backsector, nullptr);
         for (int i = 0; i < numsegs; ++i) {
           if (segs[i].linedef->sidenum[1] == -1) {
             EXPECT_EQ(segs[i].backsector, nullptr);
           }
         }
       }},
      {"unknown and missing wall textures",
       [](Map& m) {
         for (auto& sd : m.sides) sd.mid = sd.mid == "WALL" ? "NOSUCH" : sd.mid;
         m.sides[0].mid = "-";  // a one-sided wall with no texture at all
       },
       {}, {}, "P_LoadSideDefs: map MAP01 (level*): 6 side textures are unknown (the first is \"NOSUCH\"), drawn as no texture",
       [] {
         for (int i = 0; i < numsides; ++i) EXPECT_EQ(sides[i].midtexture, 0);
       }},
      {"things of unknown type", [](Map& m) { m.addThing(64, 64, 12345); }, {}, {},
       "P_SpawnMapThing: Unknown type 12345 at (64, 64)", [] { EXPECT_EQ(nummapthings, 2); }},
      {"no REJECT lump", {}, {},
       [](Archive& a) {
         a.lumps.erase(a.lumps.end() - 2);  // REJECT, just before BLOCKMAP
       },
       "P_SetupLevel: map MAP01 (level*): no REJECT lump; every sector can see every other",
       [] { EXPECT_EQ(rejectmatrix[0], 0); }},
      {"sector whose outline does not close",
       [](Map& m) {
         // The second room's far wall names the first room's sector.
         for (auto& l : m.lines)
           if (m.vertices[size_t(l.v1)].x == 512 && m.vertices[size_t(l.v2)].x == 512) m.sides[size_t(l.front)].sector = 0;
       },
       {}, {}, "", [] { EXPECT_EQ(sectors[1].linecount, 3); }},
      {"texture patches outside their texture",
       [](Map& m) {
         for (auto& sd : m.sides) sd.mid = sd.mid == "WALL" ? "OUTSIDE" : sd.mid;
       },
       {},
       [](Archive& a) {
         // One 64 x 64 texture with three patches: left of it, right of it
         // and far above it; nothing of them falls inside.
         Bytes t;
         wadwriter::put32(t, 1);
         wadwriter::put32(t, 8);
         wadwriter::putName8(t, "OUTSIDE");
         wadwriter::put32(t, 0);
         wadwriter::put16(t, 64);
         wadwriter::put16(t, 64);
         wadwriter::put32(t, 0);
         wadwriter::put16(t, 3);
         for (const auto& [x, y] : {std::pair{-200, 0}, std::pair{64, 0}, std::pair{0, -500}}) {
           wadwriter::put16(t, x);
           wadwriter::put16(t, y);
           wadwriter::put16(t, 0);
           wadwriter::put16(t, 1);
           wadwriter::put16(t, 0);
         }
         a.add("TEXTURE2", t);
       },
       "", [] {
         const int t = R_CheckTextureNumForName("OUTSIDE");
         ASSERT_GT(t, 0);
         EXPECT_EQ(sides[0].midtexture, t);
         for (int c = 0; c < 64; ++c) EXPECT_EQ(R_GetColumn(t, c)[63], 0);
       }},
  };
  const int olddev = devparm;
  devparm = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map m = twoRooms();
    if (c.edit) c.edit(m);
    MapLumps lumps = wadwriter::buildMapLumps(m);
    if (c.damage) c.damage(lumps);
    harness::ConsoleCapture out;
    try {
      ASSERT_EQ(setup(lumps, c.archive), 1);
      for (int tic = 0; tic < 35; ++tic) P_Ticker();
    } catch (const harness::FatalError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    if (c.note[0]) {
      EXPECT_TRUE(holds(out.text(), c.note)) << out.text();
    }
    c.check();
  }
  devparm = olddev;
}

TEST_F(LevelTest, RejectAndBlockmapAreKeptForTheirReaders) {
  Map m = twoRooms();
  m.hidden = {{0, 1}};
  MapLumps lumps = wadwriter::buildMapLumps(m);
  ASSERT_EQ(setup(lumps), 1);
  EXPECT_EQ(rejectmatrix[0], 1 << 1);
  // Widened words: every cell list ends with -1 and names real lines; the
  // cell holding the origin corner lists line 0 first.
  const int cell = 0;
  EXPECT_EQ(blockmaplump[blockmap[cell]], 0);
  for (int c = 0; c < bmapwidth * bmapheight; ++c) {
    int n = 0;
    for (const int32_t* list = blockmaplump + blockmap[c]; *list != -1; ++list, ++n) ASSERT_LT(*list, numlines);
    EXPECT_LE(n, numlines);
  }
  EXPECT_EQ(blocklinks[0], nullptr);

  // A REJECT shorter than the matrix: the missing bits read as "can see".
  lumps.reject.clear();
  ASSERT_EQ(setup(lumps), 1);
  EXPECT_EQ(rejectmatrix[0], 0);
}

TEST_F(LevelTest, SectorLeftOfTheBlockmapGetsCellZero) {
  Map m = twoRooms();
  MapLumps lumps = wadwriter::buildMapLumps(m);
  // Move the blockmap origin right of the first room.
  set16(lumps.blockmap, 0, 100);
  ASSERT_EQ(setup(lumps), 1);
  EXPECT_EQ(sectors[0].blockbox[BOXLEFT], 0);
  EXPECT_GE(sectors[0].blockbox[BOXRIGHT], 0);
}

// Each malformed map ends the program with a message naming the map and
// the fault.
TEST_F(LevelTest, MalformedMapsAreFatalWithAMessage) {
  struct Case {
    const char* name;
    std::function<void(MapLumps&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"line vertex", [](MapLumps& l) { set16(l.linedefs, 2, 999); }, "P_LoadLineDefs: map MAP01 (level*): line 0 has vertex 999 out of range"},
      {"vertex past 32767", [](MapLumps& l) { set16(l.linedefs, 14, -5); }, "line 1 has vertex 65531 out of range"},
      {"line side", [](MapLumps& l) { set16(l.linedefs, 10, 77); }, "line 0 has side 77 out of range"},
      {"back side", [](MapLumps& l) { set16(l.linedefs, 12, 300); }, "line 0 has side 300 out of range"},
      {"no front side", [](MapLumps& l) { set16(l.linedefs, 10, -1); }, "line 0 has no front side"},
      {"side sector", [](MapLumps& l) { set16(l.sidedefs, 28, 9); }, "P_LoadSideDefs: map MAP01 (level*): side 0 has sector 9 out of range"},
      {"seg vertex", [](MapLumps& l) { set16(l.segs, 0, 4000); }, "P_LoadSegs: map MAP01 (level*): seg 0 has vertex 4000 out of range"},
      {"seg line", [](MapLumps& l) { set16(l.segs, 6, 55); }, "seg 0 has line 55 out of range"},
      {"seg side", [](MapLumps& l) { set16(l.segs, 8, 2); }, "seg 0 has side 2"},
      {"seg on a missing side", [](MapLumps& l) { set16(l.segs, 6, 0); set16(l.segs, 8, 1); }, "seg 0 is on side 1 of line 0, which has none"},
      {"subsector segs", [](MapLumps& l) { set16(l.ssectors, 2, 30000); }, "P_LoadSubsectors: map MAP01 (level*): subsector 0 has segs"},
      {"empty subsector", [](MapLumps& l) { set16(l.ssectors, 0, 0); }, "subsector 0 has segs"},
      {"node subsector", [](MapLumps& l) { set16(l.nodes, 24, 0x8000 | 500); }, "has subsector 500 out of range"},
      {"node child", [](MapLumps& l) { set16(l.nodes, 26, 400); }, "has child node 400 out of range"},
      {"node cycle", [](MapLumps& l) { const size_t last = l.nodes.size() - 28; set16(l.nodes, last + 24, int(last / 28)); }, "(a cycle)"},
      {"no blockmap", [](MapLumps& l) { l.blockmap.clear(); }, "P_LoadBlockMap: map MAP01 (level*): BLOCKMAP is missing or shorter than its header"},
      {"blockmap header only", [](MapLumps& l) { l.blockmap.resize(8); }, "BLOCKMAP is too short for its"},
      {"blockmap no cells", [](MapLumps& l) { set16(l.blockmap, 4, 0); }, "BLOCKMAP has no cells"},
      {"blockmap width -1", [](MapLumps& l) { set16(l.blockmap, 4, 0xffff); set16(l.blockmap, 6, 1); }, "BLOCKMAP has no cells"},
      {"blockmap size -1 by -1", [](MapLumps& l) { set16(l.blockmap, 4, 0xffff); set16(l.blockmap, 6, 0xffff); }, "BLOCKMAP has no cells"},
      {"blockmap offset", [](MapLumps& l) { set16(l.blockmap, 8, 0x7000); }, "cell 0 has its list at word 28672, outside the lump"},
      {"blockmap list end", [](MapLumps& l) { l.blockmap.resize(l.blockmap.size() - 2); }, "has a list that runs past the end of the lump"},
      {"blockmap line", [](MapLumps& l) { set16(l.blockmap, l.blockmap.size() - 4, 900); }, "lists line 900 out of range"},
      {"no vertices", [](MapLumps& l) { l.vertexes.resize(3); }, "P_LoadVertexes: map MAP01 (level*): no vertices"},
      {"no sectors", [](MapLumps& l) { l.sectors.clear(); }, "P_LoadSectors: map MAP01 (level*): no sectors"},
      {"no lines", [](MapLumps& l) { l.linedefs.clear(); }, "P_LoadLineDefs: map MAP01 (level*): no lines"},
      {"no segs", [](MapLumps& l) { l.segs.clear(); }, "P_LoadSegs: map MAP01 (level*): no segs"},
      {"no subsectors", [](MapLumps& l) { l.ssectors.clear(); }, "P_LoadSubsectors: map MAP01 (level*): no subsectors"},
  };
  const MapLumps good = wadwriter::buildMapLumps(twoRooms());
  ASSERT_GE(good.nodes.size(), 28u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapLumps bad = good;
    c.damage(bad);
    try {
      setup(bad);
      ADD_FAILURE() << "loaded";
    } catch (const harness::FatalError& e) {
      EXPECT_TRUE(holds(e.what(), c.message)) << e.what();
    }
  }
}

TEST_F(LevelTest, MapsWithMissingLumpsAreFatal) {
  const MapLumps good = wadwriter::buildMapLumps(twoRooms());
  struct Case {
    const char* name;
    std::function<void(Archive&)> build;
    const char* message;
  };
  const Case cases[] = {
      {"marker last in its archive", [&](Archive& a) { a.marker("MAP01"); }, "map MAP01 (level*): the THINGS lump is missing"},
      {"no blockmap lump", [&](Archive& a) {
         wadwriter::addMapLumps(a, "MAP01", good);
         a.lumps.pop_back();
       }, "map MAP01 (level*): the BLOCKMAP lump is missing"},
      {"map cut short", [&](Archive& a) {
         wadwriter::addMapLumps(a, "MAP01", good);
         a.lumps.resize(a.lumps.size() - 4);
       }, "map MAP01 (level*): the NODES lump is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Archive a = resources();
    c.build(a);
    try {
      P_SetupLevel(1, 1, 0, write(a).c_str());
      ADD_FAILURE() << "loaded";
    } catch (const harness::FatalError& e) {
      EXPECT_TRUE(holds(e.what(), c.message)) << e.what();
    }
    EXPECT_EQ(P_CheckLevel(W_GetNumForName("MAP01")), 0);
  }
  Archive a = resources();
  wadwriter::addMapLumps(a, "MAP01", good);
  ASSERT_EQ(P_SetupLevel(1, 1, 0, write(a).c_str()), 1);
  EXPECT_EQ(P_CheckLevel(lastloadedmaplumpnum), 1);
  EXPECT_EQ(P_CheckLevel(-1), 0);
}

TEST_F(LevelTest, MapsOfTheRefusedFormatAreNotLoaded) {
  harness::ConsoleCapture out;
  EXPECT_EQ(setup(wadwriter::buildMapLumps(twoRooms()), [](Archive& a) { a.add("BEHAVIOR", Bytes{0, 0, 0, 0}); }), 0);
  EXPECT_NE(out.text().find("P_SetupLevel: Ossik maps are NOT supported!\n"), std::string::npos);
}

TEST_F(LevelTest, AddWadFileFindsTheFirstMap) {
  struct Case {
    int mode;
    std::vector<const char*> markers;
    const char* first;
  };
  const Case cases[] = {
      {2, {"MAP05", "MAP02", "MAP03"}, "MAP02"},
      {2, {"MAPXY", "MAP07"}, "MAP07"},  // a marker that does not parse is skipped
      {2, {"MAP00", "MAP09"}, "MAP09"},  // rank 0 is no map
      {1, {"E2M1", "E1M10", "E1M3"}, "E1M3"},
      {1, {"E1MX", "EXM1"}, ""},
      {2, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    gamemode = c.mode;
    Archive a = resources();  // textures are rebuilt from the newest archive
    for (const char* m : c.markers) wadwriter::addMap(a, m, wadwriter::makeRoomMap());
    a.add("DSPISTOL", "x");  // replaces one sound row
    a.add("DSNOSUCH", "x");
    a.add("D_RUNNIN", "x");
    const std::string path = write(a);
    harness::ConsoleCapture out;
    char first[9] = "junk";
    // Not loaded yet: the archive is loaded first.
    ASSERT_EQ(P_AddWadFile(path.c_str(), first), 1);
    EXPECT_STREQ(first, c.first);
    EXPECT_NE(out.text().find("P_AddWadFile: 1 sounds replaced\nP_AddWadFile: 1 songs replaced\n"), std::string::npos)
        << out.text();
    if (!c.first[0]) {
      EXPECT_NE(out.text().find("no maps added\n"), std::string::npos);
    }
    // Loaded now: found again without loading it twice.
    const int archives = W_NumWadFiles();
    ASSERT_EQ(P_AddWadFile(path.c_str(), nullptr), 1);
    EXPECT_EQ(W_NumWadFiles(), archives);
  }
  gamemode = 2;
  EXPECT_EQ(P_AddWadFile(dir.file("absent.wad").c_str(), nullptr), 0);
}

TEST_F(LevelTest, SkyNameByModeAndMap) {
  struct Case {
    int mode, episode, map;
    const char* sky;
  };
  const Case cases[] = {
      {2, 1, 11, "SKY1"}, {2, 1, 12, "SKY2"}, {2, 1, 20, "SKY2"}, {2, 1, 21, "SKY3"},
      {1, 3, 1, "SKY3"},  {3, 4, 2, "SKY4"},  {3, 7, 1, "SKY1"},  {0, 1, 5, "SKY1"},
  };
  for (const Case& c : cases) {
    gamemode = c.mode;
    gameepisode = static_cast<uint8_t>(c.episode);
    gamemap = static_cast<uint8_t>(c.map);
    P_SetupLevelSky();
    EXPECT_STREQ(P_LevelSkyName(), c.sky) << c.mode << " " << c.episode << " " << c.map;
  }
  gamemode = 2;
}

TEST_F(LevelTest, LoadingEveryMapAndFreeingTheLevelHoldsNoMemory) {
  Archive a = resources();
  for (int i = 1; i <= 32; ++i) {
    char name[9];
    g_snprintf(name, sizeof name, "MAP%02d", i);
    wadwriter::addMap(a, name, wadwriter::makeCorridorMap(1 + i % 6));
  }
  const std::string path = write(a);
  ASSERT_EQ(P_AddWadFile(path.c_str(), nullptr), 1);
  gamemode = 2;
  // One level first: what the modules set up once for good is not a leak.
  ASSERT_EQ(P_SetupLevel(1, 1, 0, nullptr), 1);
  Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);
  const uint32_t before = l_MainZone->freeunits;
  std::vector<uint32_t> firstRound;
  for (int round = 0; round < 2; ++round)
    for (int map = 1; map <= 32; ++map) {
      ASSERT_EQ(P_SetupLevel(1, map, 0, nullptr), 1) << map;
      EXPECT_EQ(numsectors, 1 + map % 6);
      if (round == 0) {
        firstRound.push_back(l_MainZone->freeunits);
        continue;
      }
      EXPECT_EQ(l_MainZone->freeunits, firstRound[size_t(map - 1)]) << "map " << map;
    }
  Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);
  EXPECT_EQ(l_MainZone->freeunits, before);
}

// The real program plays the first map of an archive named to "map": the
// archive is loaded on the way.
TEST(LevelProgram, MapCommandLoadsAnAddedArchive) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  harness::TempDir dir;
  Archive a;
  wadwriter::addFlats(a, {"FLOOR", "CEIL", "F_SKY1"});
  Map m = wadwriter::makeCorridorMap(2);
  m.sides[0].mid = "NOSUCHTX";  // named in a developer line while the sides load
  wadwriter::addMap(a, "E1M5", m);
  ASSERT_TRUE(a.write(dir.file("extra.wad")));
  const std::string base = harness::buildDir() + "/vantorsample.wad";
  const harness::RunResult r = harness::runVantor(
      {"-iwad", base, "-devparm", "+map", "extra.wad", "+wait", "20", "+quit"}, dir.path,
      {{"BRAKWADDIR", ""}, {"BRAKWADPATH", ""}}, 60);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Episode 1 map 5\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("P_LoadSideDefs: map E1M5 (extra.wad): 10 side textures are unknown (the first is \"NOSUCHTX\")"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err.find("Error"), std::string::npos) << r.err;
}

// The real program plays and draws a map of each published fault for a
// second, one after another, and takes a picture of each.
TEST(LevelProgram, MapsWithPublishedFaultsPlayAndDraw) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  harness::TempDir dir;
  Archive a;
  wadwriter::addFlats(a, {"FLOOR", "CEIL"});
  auto room = [] {
    Map m;
    const int s = m.addSector({0, 128, "FLOOR", "CEIL", 160, 0, 0});
    const int t = m.addSector({16, 112, "FLOOR", "F_SKY1", 200, 0, 0});
    m.addRect(s, 0, 0, 256, 256, "WBRICK");
    m.addRect(t, 256, 0, 512, 256, "WSTONE");
    m.addThing(64, 128, 1);
    return m;
  };
  // Two-sided flags on every one-sided wall.
  MapLumps two = wadwriter::buildMapLumps(room());
  for (size_t o = 0; o + 14 <= two.linedefs.size(); o += 14)
    if (two.linedefs[o + 12] == 0xff && two.linedefs[o + 13] == 0xff) two.linedefs[o + 4] |= 4;
  wadwriter::addMapLumps(a, "E1M3", two);
  // Unknown names and "-" where walls need a texture.
  Map textures = room();
  for (auto& sd : textures.sides) sd.mid = sd.mid == "WBRICK" ? "NOSUCH" : "-";
  wadwriter::addMap(a, "E1M4", textures);
  // Things of unknown types.
  Map things = room();
  things.addThing(128, 128, 23456);
  things.addThing(320, 128, -7);
  wadwriter::addMap(a, "E1M5", things);
  // No REJECT lump.
  wadwriter::addMap(a, "E1M6", room());
  a.lumps.erase(a.lumps.end() - 2);
  // The second room's far wall names the first room's sector.
  Map open = room();
  for (auto& l : open.lines)
    if (open.vertices[size_t(l.v1)].x == 512 && open.vertices[size_t(l.v2)].x == 512) open.sides[size_t(l.front)].sector = 0;
  wadwriter::addMap(a, "E1M7", open);
  ASSERT_TRUE(a.write(dir.file("faults.wad")));

  std::string script;
  for (int map = 3; map <= 7; ++map) script += "map E1M" + std::to_string(map) + "\nwait 35\nscreenshot\n";
  dir.write("autoexec.cfg", script + "wait 2\nquit\n");
  const std::string base = harness::buildDir() + "/vantorsample.wad";
  const harness::RunResult r =
      harness::runVantor({"-iwad", base, "-file", dir.file("faults.wad"), "-devparm", "-width", "320", "-height", "200"},
                         dir.path, {{"BRAKWADDIR", ""}, {"BRAKWADPATH", ""}}, 120);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Error"), std::string::npos) << r.err;
  for (const char* line : {"map E1M3 (faults.wad): 6 lines flagged two-sided without a back side",
                           "map E1M4 (faults.wad): 3 side textures are unknown (the first is \"NOSUCH\")",
                           "Unknown type 23456", "map E1M6 (faults.wad): no REJECT lump"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  for (int shot = 0; shot < 5; ++shot) {
    char name[16];
    std::snprintf(name, sizeof name, "BRAK%04d.pcx", shot);
    EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
  }
}

// Published maps number sides, vertices and segs past 32767: the lumps'
// words are read unsigned, 0xffff as "no side". Here 32768 unused sides
// come first, so the map's own sides are numbered from 32768.
TEST_F(LevelTest, SideNumbersPast32767AreRead) {
  MapLumps lumps = wadwriter::buildMapLumps(twoRooms());
  const size_t own = lumps.sidedefs.size() / 30;
  Bytes unused;
  for (int i = 0; i < 32768; ++i) {
    Bytes side(30, 0);
    side[4] = side[12] = side[20] = '-';
    unused.insert(unused.end(), side.begin(), side.end());
  }
  lumps.sidedefs.insert(lumps.sidedefs.begin(), unused.begin(), unused.end());
  for (size_t o = 0; o + 14 <= lumps.linedefs.size(); o += 14)
    for (size_t k : {o + 10, o + 12}) {
      const int n = lumps.linedefs[k] | lumps.linedefs[k + 1] << 8;
      if (n != 0xffff) set16(lumps.linedefs, k, n + 32768);
    }
  ASSERT_EQ(setup(lumps), 1);
  EXPECT_EQ(numsides, static_cast<int>(32768 + own));
  for (int i = 0; i < numlines; ++i) {
    const Line& l = lines[i];
    EXPECT_GE(l.sidenum[0], 32768);
    EXPECT_TRUE(l.sidenum[1] == -1 || l.sidenum[1] >= 32768);
    EXPECT_EQ(l.frontsector, sides[l.sidenum[0]].sector);
  }
  EXPECT_EQ(sides[32768].sector, &sectors[0]);
  for (int tic = 0; tic < 35; ++tic) P_Ticker();
}
