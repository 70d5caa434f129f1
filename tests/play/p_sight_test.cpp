// Line of sight: the REJECT table, windows that narrow the view and walls
// that block it.
#include <gtest/gtest.h>

#include "play/p_sight.h"
#include "p_world.h"

using namespace playworld;

namespace {

// Room A 0..128, a window sector W 128..192 (floor 48, ceiling 100), room B
// 192..448, all 0..256 in y; a pillar in A's north part.
wadwriter::Map windowMap(bool hideBfromA = false) {
  wadwriter::Map m;
  const int a = m.addSector({0, 128});
  const int w = m.addSector({48, 100});
  const int b = m.addSector({0, 128});
  m.addRect(a, 0, 0, 128, 256);
  m.addRect(w, 128, 0, 192, 256);
  m.addRect(b, 192, 0, 448, 256);
  m.addHole(a, {{80, 200}, {80, 240}, {100, 240}, {100, 200}});
  if (hideBfromA) m.hidden.push_back({a, b});
  return m;
}

struct SightTest : ::testing::Test {
  TableGuard guard;
  void SetUp() override {
    load(windowMap());
    defineTestTypes();
  }
};

}  // namespace

TEST_F(SightTest, ThroughAWindowDownToItsLowerEdge) {
  // Eyes at 42 (three quarters of 56); the window's floor at 48 seen at a
  // quarter of the way gives a bottom slope of 24 units.
  MapObject* viewer = spawn(64, 128, T_SOLID);
  MapObject* target = spawn(320, 128, T_SOLID, 60 * U);
  EXPECT_TRUE(P_CheckSight(viewer, target));
  EXPECT_TRUE(P_CheckSight(target, viewer));

  struct Case {
    Fixed z;
    bool seen;
  };
  const Case cases[] = {{10 * U + 1, true}, {10 * U, false}, {-20 * U, false}, {60 * U, true}};
  for (const Case& c : cases) {
    target->z = c.z;
    EXPECT_EQ(P_CheckSight(viewer, target), c.seen) << c.z;
  }
  // The window's top: a target high above is cut off by the ceiling edge.
  target->z = 300 * U;
  EXPECT_FALSE(P_CheckSight(viewer, target));

  // The predicted form looks at the target's height at another spot.
  target->z = 0;
  EXPECT_TRUE(P_CheckSight2(viewer, target, 320 * U, 128 * U, 20 * U));
  EXPECT_FALSE(P_CheckSight2(viewer, target, 320 * U, 128 * U, 5 * U));
}

TEST_F(SightTest, OneSidedWallsBlockAndTheSameRoomIsOpen) {
  MapObject* viewer = spawn(40, 220, T_SOLID);
  MapObject* behindPillar = spawn(120, 220, T_SOLID);
  MapObject* beside = spawn(40, 60, T_SOLID);
  EXPECT_FALSE(P_CheckSight(viewer, behindPillar));
  EXPECT_TRUE(P_CheckSight(viewer, beside));
  beside->x = viewer->x;  // the very same place
  beside->y = viewer->y;
  EXPECT_TRUE(P_CheckSight(viewer, beside));
}

TEST_F(SightTest, RejectAnswersFirst) {
  load(windowMap(true));
  defineTestTypes();
  MapObject* viewer = spawn(64, 128, T_SOLID);
  MapObject* target = spawn(320, 128, T_SOLID);
  const int32_t rejects = sightcounts[0];
  EXPECT_FALSE(P_CheckSight(viewer, target));
  EXPECT_EQ(sightcounts[0], rejects + 1);
  EXPECT_TRUE(P_CheckSight(target, viewer));  // the table is one-way
}

TEST(SightSides, DivlineSidesIncludeOnTheLine) {
  const DivLine up = {0, 0, 0, 10 * U};
  EXPECT_EQ(P_DivlineSide(0, 5 * U, &up), 2);
  EXPECT_EQ(P_DivlineSide(U, 5 * U, &up), 0);
  EXPECT_EQ(P_DivlineSide(-U, 5 * U, &up), 1);
  const DivLine east = {0, 0, 10 * U, 0};
  EXPECT_EQ(P_DivlineSide(5 * U, 0, &east), 2);
  EXPECT_EQ(P_DivlineSide(5 * U, -U, &east), 0);
  EXPECT_EQ(P_DivlineSide(5 * U, U, &east), 1);
  const DivLine diagonal = {0, 0, 10 * U, 10 * U};
  EXPECT_EQ(P_DivlineSide(3 * U, 3 * U, &diagonal), 2);
  EXPECT_EQ(P_DivlineSide(3 * U, 0, &diagonal), 0);
  EXPECT_EQ(P_DivlineSide(0, 3 * U, &diagonal), 1);
}
