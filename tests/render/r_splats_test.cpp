// Wall splats: the ring, merging of near marks, riding floors, and drawing
// only where the wall was open before it was drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "game/d_netcmd.h"
#include "game/d_vdf.h"
#include "harness.h"
#include "r_world.h"
#include "render/r_splats.h"

namespace {

constexpr uint8_t kMark = 200, kFar = 10, kPillar = 11;

void loadMarks() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  wadwriter::Archive a;
  a.add("A_DMG1", wadwriter::makeSolidPatch(32, 32, kMark));
  a.add("A_DMG3", wadwriter::makeSolidPatch(8, 8, kMark));
  const std::string path = testing::TempDir() + "/vantor-splats-" + std::to_string(getpid()) + ".wad";
  a.write(path);
  W_LoadWadFile(path.c_str());
  std::remove(path.c_str());
}

struct Splats : testing::Test {
  rworld::World w;
  void SetUp() override {
    loadMarks();
    demoversion = 200;
    cv_maxsplats.value = 512;
    cv_splats.value = 1;
    R_ClearLevelSplats();
  }

  // Two rooms meeting on the line x = 0, the west one low, the east one
  // raised by `step`; the line's front faces west.
  Line* twoRooms(int step) {
    w.setTextures({rworld::solidTexture("WALL", kFar), rworld::solidTexture("PILLAR", kPillar)});
    wadwriter::Map m;
    wadwriter::MapSector low, high;
    low.floorpic = high.floorpic = rworld::flatName(20);
    low.ceilingpic = high.ceilingpic = rworld::flatName(30);
    high.floorheight = step;
    m.addRect(m.addSector(low), -256, -256, 0, 256, "WALL");
    m.addRect(m.addSector(high), 0, -256, 256, 256, "WALL");
    for (auto& line : m.lines)
      if (line.back >= 0 && m.sides[static_cast<size_t>(line.front)].sector != 0) {
        std::swap(line.v1, line.v2);
        std::swap(line.front, line.back);
      }
    w.setMap(m);
    for (int i = 0; i < numlines; ++i)
      if (lines[i].backsector) return &lines[i];
    return nullptr;
  }

  int count(const Line* line) const {
    int n = 0;
    for (const WallSplat* s = line->splats; s; s = s->next) ++n;
    return n;
  }
};

TEST_F(Splats, TheRingReplacesTheOldestAndFollowsALoweredSize) {
  Line* line = twoRooms(0);
  ASSERT_NE(line, nullptr);
  cv_maxsplats.value = 1;
  R_AddWallSplat(line, 0, "A_DMG1", 40 * FRACUNIT, FRACUNIT / 4, 1);
  R_AddWallSplat(line, 0, "A_DMG1", 40 * FRACUNIT, 3 * FRACUNIT / 4, 1);
  ASSERT_EQ(count(line), 1);
  const Fixed length = 512 * FRACUNIT;
  EXPECT_EQ(line->splats->offset, FixedMul(3 * FRACUNIT / 4, length) - 16 * FRACUNIT);

  // Ten marks in a ring of twenty, then the ring is cut to four.
  R_ClearLevelSplats();
  line->splats = nullptr;
  cv_maxsplats.value = 20;
  for (int i = 0; i < 10; ++i) R_AddWallSplat(line, 0, "A_DMG3", (10 + 20 * i) * FRACUNIT, FRACUNIT / 2, 1);
  EXPECT_EQ(count(line), 10);
  cv_maxsplats.value = 4;
  for (int i = 0; i < 5; ++i) R_AddWallSplat(line, 0, "A_DMG3", (12 + 20 * i) * FRACUNIT, FRACUNIT / 8, 1);
  EXPECT_GE(freewallsplat, 0);
  EXPECT_LT(freewallsplat, 4);
  // Every listed splat names its line, and no slot is listed twice.
  int listed = 0;
  for (const WallSplat* s = line->splats; s && listed < 100; s = s->next, ++listed) {
    EXPECT_EQ(s->line, line);
    EXPECT_GE(s, wallsplats);
    EXPECT_LT(s, wallsplats + MAXLEVELSPLATS);
  }
  EXPECT_EQ(listed, 10);  // six old marks and four new ones
}

TEST_F(Splats, AMarkNearAnEarlierOneMovesIt) {
  Line* line = twoRooms(0);
  const Fixed unit = FRACUNIT / 512;  // one map unit along the line
  R_AddWallSplat(line, 0, "A_DMG1", 40 * FRACUNIT, FRACUNIT / 2, 1);
  R_AddWallSplat(line, 0, "A_DMG1", 45 * FRACUNIT, FRACUNIT / 2 + 6 * unit, 1);
  ASSERT_EQ(count(line), 1);
  EXPECT_EQ(line->splats->top, 45 * FRACUNIT);
  R_AddWallSplat(line, 0, "A_DMG1", 45 * FRACUNIT, FRACUNIT / 2 + 20 * unit, 1);
  EXPECT_EQ(count(line), 2);
  R_AddWallSplat(line, 0, "A_DMG3", 45 * FRACUNIT, FRACUNIT / 2, 1);  // another patch
  EXPECT_EQ(count(line), 3);
}

TEST_F(Splats, MarksOffTheLineOrOfUnknownPatchesAddNothing) {
  Line* line = twoRooms(0);
  R_AddWallSplat(line, 0, "NOSUCH", 40 * FRACUNIT, FRACUNIT / 2, 1);
  R_AddWallSplat(line, 0, "A_DMG1", 40 * FRACUNIT, 2 * FRACUNIT, 1);   // past the end
  R_AddWallSplat(line, 0, "A_DMG1", 40 * FRACUNIT, -FRACUNIT, 1);      // before the start
  R_AddWallSplat(line, 1, "A_DMG1", 40 * FRACUNIT, FRACUNIT / 2, 1);   // seen from the back
  R_AddWallSplat(nullptr, 0, "A_DMG1", 40 * FRACUNIT, FRACUNIT / 2, 1);
  demoversion = 127;
  R_AddWallSplat(line, 0, "A_DMG1", 40 * FRACUNIT, FRACUNIT / 2, 1);
  EXPECT_EQ(count(line), 0);
  // A line of no length.
  demoversion = 200;
  Vertex v{0, 0};
  Line tiny{};
  tiny.v1 = tiny.v2 = &v;
  tiny.sidenum[0] = line->sidenum[0];
  tiny.sidenum[1] = -1;
  tiny.frontsector = line->frontsector;
  R_AddWallSplat(&tiny, 0, "A_DMG1", 40 * FRACUNIT, FRACUNIT / 2, 1);
  EXPECT_EQ(tiny.splats, nullptr);
}

TEST_F(Splats, AMarkBelowTheFarFloorRidesOnIt) {
  Line* line = twoRooms(32);
  Sector* high = line->backsector;
  ASSERT_EQ(high->floorheight, 32 * FRACUNIT);
  R_AddWallSplat(line, 0, "A_DMG1", 10 * FRACUNIT, FRACUNIT / 2, 1);
  ASSERT_EQ(count(line), 1);
  const WallSplat* s = line->splats;
  ASSERT_EQ(s->yoffset, &high->floorheight);
  EXPECT_EQ(s->top, -22 * FRACUNIT);
  high->floorheight = 16 * FRACUNIT;  // the floor moves: so does the mark
  EXPECT_EQ(s->top + *s->yoffset, -6 * FRACUNIT);
  // Above the far floor the height is absolute.
  R_AddWallSplat(line, 0, "A_DMG3", 60 * FRACUNIT, FRACUNIT / 4, 1);
  EXPECT_EQ(line->splats->next->yoffset, nullptr);
}

TEST_F(Splats, ANearerWallIsNeverPaintedOver) {
  w.setTextures({rworld::solidTexture("WALL", kFar), rworld::solidTexture("PILLAR", kPillar)});
  wadwriter::Map m;
  wadwriter::MapSector room;
  room.floorpic = rworld::flatName(20);
  room.ceilingpic = rworld::flatName(30);
  const int sec = m.addSector(room);
  m.addRect(sec, -256, -256, 512, 256, "WALL");
  // A pillar between the eye and the left part of the mark.
  m.addHole(sec, {{300, -2}, {300, 40}, {340, 40}, {340, -2}}, "PILLAR");
  w.setMap(m);
  w.setMode(320, 200);
  Line* far = nullptr;
  for (int i = 0; i < numlines; ++i)
    if (lines[i].v1->x == 512 * FRACUNIT && lines[i].v2->x == 512 * FRACUNIT) far = &lines[i];
  ASSERT_NE(far, nullptr);
  const double y1 = far->v1->y / 65536.0, y2 = far->v2->y / 65536.0;
  const Fixed frac = static_cast<Fixed>((0 - y1) / (y2 - y1) * 65536.0);
  R_AddWallSplat(far, 0, "A_DMG1", 41 * FRACUNIT, frac, 0);
  ASSERT_EQ(count(far), 1);
  Player* p = w.placePlayer(0, 0, 41, 0);
  w.render(p);
  int marks = 0, pillar = 0;
  for (int y = 0; y < viewheight; ++y)
    for (int x = 0; x < viewwidth; ++x) {
      marks += w.pixel(x, y) == kMark;
      pillar += w.pixel(x, y) == kPillar;
    }
  EXPECT_GT(marks, 20);
  EXPECT_GT(pillar, 100);
  // Along the middle row: the mark shows only right of the pillar.
  const int row = viewheight / 2;
  bool seenpillar = false;
  for (int x = 0; x < viewwidth; ++x) {
    if (w.pixel(x, row) == kPillar) seenpillar = true;
    if (w.pixel(x, row) == kMark) EXPECT_TRUE(seenpillar) << x;
  }
  // With splats off nothing is drawn.
  cv_splats.value = 0;
  w.render(p);
  int off = 0;
  for (int y = 0; y < viewheight; ++y)
    for (int x = 0; x < viewwidth; ++x) off += w.pixel(x, y) == kMark;
  EXPECT_EQ(off, 0);
}

}  // namespace
