// Masked drawing of walls: composed middle textures drawn solid over their
// height, and the sides of 3D floors blended through the table their alpha
// chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "r_world.h"
#include "render/r_bsp.h"

namespace {

constexpr uint8_t kFloor = 20, kCeiling = 30, kWall = 10, kMiddle = 70, kSide = 90;

struct MaskedWalls : testing::Test {
  rworld::World w;
  std::vector<uint8_t> tables;
  FakeFloor ffloor{};

  void SetUp() override {
    w.setMode(320, 200);
    tables.resize(static_cast<size_t>(NUMTRANSTABLES) * TRANSTABLESIZE);
    for (int t = 0; t < NUMTRANSTABLES; ++t)
      for (int s = 0; s < 256; ++s)
        for (int d = 0; d < 256; ++d)
          tables[static_cast<size_t>(t * TRANSTABLESIZE + s * 256 + d)] = static_cast<uint8_t>(s + 3 * d + 7 * t + 1);
    transtables = tables.data();
    fuzzcolfunc = R_DrawTranslucentColumn_8;
  }

  // The eye's room west of x = 128, a second room east of it (tag 7), and a
  // control room far away whose floor and ceiling are the 3D floor's faces.
  void build(const char* middle) {
    w.setTextures({rworld::solidTexture("WALL", kWall), rworld::solidTexture("MID", kMiddle, 64, 32),
                   rworld::solidTexture("SIDE", kSide, 64, 128)});
    wadwriter::Map m;
    wadwriter::MapSector room, other, control;
    room.floorpic = other.floorpic = control.floorpic = rworld::flatName(kFloor);
    room.ceilingpic = other.ceilingpic = control.ceilingpic = rworld::flatName(kCeiling);
    other.tag = 7;
    control.floorheight = 32;
    control.ceilingheight = 96;
    m.addRect(m.addSector(room), -256, -1024, 128, 1024, "WALL");
    m.addRect(m.addSector(other), 128, -1024, 1024, 1024, "WALL");
    m.addRect(m.addSector(control), 4000, 4000, 4064, 4064, "SIDE");
    for (auto& line : m.lines)
      if (line.back >= 0) {
        m.sides[static_cast<size_t>(line.front)].mid = middle;
        m.sides[static_cast<size_t>(line.back)].mid = middle;
      }
    w.setMap(m);
  }

  void addFloor(int32_t flags, int alpha) {
    Sector& control = sectors[2];
    Line* master = nullptr;
    for (int i = 0; i < numlines; ++i)
      if (lines[i].frontsector == &control) master = &lines[i];
    ASSERT_NE(master, nullptr);
    ffloor = FakeFloor{};
    ffloor.topheight = &control.ceilingheight;
    ffloor.bottomheight = &control.floorheight;
    ffloor.toppic = &control.ceilingpic;
    ffloor.bottompic = &control.floorpic;
    ffloor.toplightlevel = &control.lightlevel;
    ffloor.flags = flags;
    ffloor.alpha = alpha;
    ffloor.master = master;
    ffloor.target = &sectors[1];
    ffloor.model = 2;
    sectors[1].ffloors = &ffloor;
  }

  Player* view() {
    Player* p = w.placePlayer(0, 0, 41, 0);
    w.render(p);
    return p;
  }

  // Rows of the view that show height z at distance d straight ahead.
  int rowAt(double z, double d) const {
    return static_cast<int>(std::floor(centeryfrac / 65536.0 - (z - 41) * (projectiony / 65536.0) / d));
  }
};

TEST_F(MaskedWalls, AComposedMiddleIsDrawnSolidOverItsHeight) {
  build("MID");
  view();
  // Hung from the ceiling (128) down 32 rows of texture at distance 128.
  const int x = viewwidth / 2;
  for (int y = std::max(rowAt(127, 128), 0); y <= rowAt(97, 128); ++y) EXPECT_EQ(w.pixel(x, y), kMiddle) << y;
  EXPECT_NE(w.pixel(x, rowAt(93, 128)), kMiddle);
  EXPECT_NE(w.pixel(x, rowAt(60, 128)), kMiddle);
}

TEST_F(MaskedWalls, TranslucentSidesOfA3DFloorUseTheTableOfTheirAlpha) {
  struct Case { int alpha, table; };
  for (const Case c : {Case{63, tr_transhi}, Case{64, tr_transmor}, Case{127, tr_transmor}, Case{128, tr_transmed},
                       Case{200, tr_transmed}}) {
    SCOPED_TRACE(c.alpha);
    build("-");
    view();
    const std::vector<uint8_t> scene = w.frame;
    addFloor(FF_EXISTS | 0x4 /* sides */ | 0x800 /* translucent */, c.alpha);
    view();
    const int x = viewwidth / 2;
    const uint8_t* table = tables.data() + static_cast<size_t>(c.table) * TRANSTABLESIZE;
    // Between the floor's faces (32..96) at distance 128 the side blends
    // over what lies behind; above it nothing changes.
    for (int y = rowAt(92, 128); y <= rowAt(36, 128); ++y) {
      const uint8_t behind = scene[static_cast<size_t>(y * vid.width + x)];
      EXPECT_EQ(w.pixel(x, y), table[kSide * 256 + behind]) << y;
    }
    EXPECT_EQ(w.pixel(x, rowAt(100, 128)), scene[static_cast<size_t>(rowAt(100, 128) * vid.width + x)]);
  }
}

TEST_F(MaskedWalls, AnOpaqueSideCoversTheWallBehindBetweenItsFaces) {
  build("-");
  addFloor(FF_EXISTS | 0x4, 255);
  view();
  const int x = viewwidth / 2;
  for (int y = rowAt(92, 128); y <= rowAt(36, 128); ++y) EXPECT_EQ(w.pixel(x, y), kSide) << y;
  EXPECT_NE(w.pixel(x, rowAt(28, 128)), kSide);
  EXPECT_NE(w.pixel(x, rowAt(100, 128)), kSide);
}

}  // namespace
