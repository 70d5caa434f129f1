// Floor movers, stairs, donuts, elevators and texture changes started
// directly on written levels.
#include <gtest/gtest.h>

#include "game/d_vdf.h"
#include "p_sectors.h"
#include "play/p_floor.h"

using namespace playworld;
using namespace sectorworld;

namespace {

// Each test loads a level built in code, starts an action on the sectors carrying a tag, runs tics
// and then reads heights and mover slots. SetUp sets the rules flag to 1 again before every test,
// so a test that switches it to 0 cannot affect the next one.
struct FloorTest : ::testing::Test {
  TableGuard guard;
  void SetUp() override { tarvsupport = 1; }
};

// Searches the loaded flats by their first 8 characters and gives the index to compare with a
// sector's floorpic, or -1 when no flat has that name.
int16_t flat(const char* name) {
  for (int i = 0; i < numlevelflats; ++i)
    if (!strncmp(levelflats[i].name, name, 8)) return static_cast<int16_t>(i);
  return -1;
}

// Room 1 is tagged; its neighbours are lower and higher.
wadwriter::Map threeRooms() {
  // The heights are floor, then ceiling: room 0 is 16 to 128, room 1 is 48 to 120 and room 2 is 80
  // to 200. Room 0 also gets its own flat and special, so a test can tell when room 1 has copied
  // them.
  Room low{16, 128};
  low.floorpic = "OTHER";
  low.special = 5;
  return rowMap({low, {48, 120, 1}, {80, 200}});
}

TEST_F(FloorTest, EveryKindEndsAtItsDestination) {
  struct Case {
    int kind;
    // Destinations follow from the three rooms. The neighbours' floors give 16 and 80, and
    // turboLower stops 8 above the higher one, at 88. The 24 unit kinds give 48 + 24 = 72. Raises
    // that would go further end at room 1's own ceiling of 120, such as 48 + 512, while the
    // crushing kind stops 8 below it, at 112.
    double dest;
  } cases[] = {
      {lowerFloor, 80},          {lowerFloorToLowest, 16}, {turboLower, 88},  {raiseFloor, 120},
      {raiseFloorToNearest, 80}, {lowerFloorToNearest, 16}, {raiseToTexture, 120}, {lowerAndChange, 16},
      {raiseFloor24, 72},        {raiseFloor24AndChange, 72}, {raiseFloorCrush, 112}, {raiseFloorTurbo, 80},
      {raiseFloor512, 120},      {instantLower, 16},
  };
  for (const Case& c : cases) {
    // A fresh level for each kind puts room 1 back at 48, since the previous case moved it.
    loadLevel(threeRooms());
    ASSERT_EQ(EV_DoFloor(trigger(1), c.kind), 1) << c.kind;
    EXPECT_NE(sectors[1].floordata, nullptr);
    runTics(300);
    EXPECT_EQ(floorOf(1), c.dest) << "kind " << c.kind;
    EXPECT_EQ(sectors[1].floordata, nullptr) << "kind " << c.kind;
    EXPECT_EQ(moverCount(), 0) << "kind " << c.kind;
  }
}

TEST_F(FloorTest, ALoweringFloorTakesOneTicPerUnitAndFreesItsSlotOnArrival) {
  loadLevel(threeRooms());
  ASSERT_EQ(EV_DoFloor(trigger(1), lowerFloorToLowest), 1);
  EXPECT_EQ(EV_DoFloor(trigger(1), raiseFloor), 0) << "the slot is busy";
  // From 48 down to 16 is 32 units, so 32 tics reach the height. The mover notices that it has
  // arrived only on the 33rd, which is when it frees the slot.
  runTics(32);
  EXPECT_EQ(floorOf(1), 16);
  EXPECT_NE(sectors[1].floordata, nullptr) << "landing on the height is not yet arrival";
  tic();
  EXPECT_EQ(sectors[1].floordata, nullptr);
  EXPECT_EQ(EV_DoFloor(trigger(1), raiseFloor), 1);
  EXPECT_EQ(EV_DoFloor(trigger(42), raiseFloor), 0) << "no sector with that tag";
  EXPECT_EQ(EV_DoFloor(trigger(1), 6), 0) << "a kind without a mover";
}

TEST_F(FloorTest, ChangingKindsTakeTheModelsTextureAndSpecial) {
  loadLevel(threeRooms());
  ASSERT_EQ(EV_DoFloor(trigger(1), lowerAndChange), 1);
  EXPECT_EQ(sectors[1].floorpic, flat("FLOOR")) << "changes on arrival";
  // 40 tics cover the 32 units down to 16 plus the tic that notices arrival, when the flat and
  // special are copied from room 0, whose floor set the destination.
  runTics(40);
  EXPECT_EQ(sectors[1].floorpic, flat("OTHER"));
  EXPECT_EQ(sectors[1].special, 5);

  loadLevel(threeRooms());
  // Line 0 is a wall of room 0: its front sector is the model.
  ASSERT_EQ(lines[0].frontsector, &sectors[0]);
  ASSERT_EQ(EV_DoFloor(trigger(1), raiseFloor24AndChange), 1);
  EXPECT_EQ(sectors[1].floorpic, flat("OTHER")) << "changes at once";
  EXPECT_EQ(sectors[1].special, 5);

  loadLevel(threeRooms());
  // The result is 1 even though no neighbour's floor is at 48 and the flat stays as it was, so the
  // return value does not tell whether a model was found.
  EXPECT_EQ(EV_DoChange(trigger(1), 1), 1);
  EXPECT_EQ(sectors[1].floorpic, flat("FLOOR")) << "no neighbour at its floor height";
  sectors[0].floorheight = sectors[1].floorheight;
  EXPECT_EQ(EV_DoChange(trigger(1), 1), 1);
  EXPECT_EQ(sectors[1].floorpic, flat("OTHER"));
  EXPECT_EQ(floorOf(1), 48) << "nothing moves";
}

// The highest neighbouring floor is 40, the same as room 1's own. The 8 unit margin is not added
// then, or the destination would be 48, and the first tic already frees the slot.
TEST_F(FloorTest, TurboLowerOntoAnEqualNeighbourArrivesWithoutMoving) {
  loadLevel(rowMap({{40, 128}, {40, 128, 1}, {0, 128}}));
  ASSERT_EQ(EV_DoFloor(trigger(1), turboLower), 1);
  tic();
  EXPECT_EQ(floorOf(1), 40);
  EXPECT_EQ(sectors[1].floordata, nullptr);
}

TEST_F(FloorTest, RaiseByTextureCountsTextureZeroOnlyInTheClassicRules) {
  for (int tarv : {0, 1}) {
    tarvsupport = tarv;
    loadLevel(rowMap({{0, 512}, {0, 512, 1}, {0, 512}}));
    for (int i = 0; i < numsides; ++i) sides[i].bottomtexture = 0;  // no lower textures anywhere
    ASSERT_EQ(EV_DoFloor(trigger(1), raiseToTexture), 1);
    // The destination is read from the mover before any tic runs, because the room's ceiling of
    // 512 would stop the floor long before 32000.
    auto* f = static_cast<FloorMover*>(sectors[1].floordata);
    // Texture 0 is as tall as the others (128); without any texture the
    // destination is capped.
    EXPECT_EQ(f->destheight, (tarv ? 32000 : 128) * U) << tarv;
  }
}

// All steps start at floor 0, so any height difference afterwards comes from the stair builder
// alone.
Room step(int tag = 0, const char* pic = "STEP") {
  Room r{0, 256, tag};
  r.floorpic = pic;
  return r;
}

TEST_F(FloorTest, StairsRiseStepByStepOverSectorsOfTheSameFlat) {
  for (int tarv : {0, 1}) {
    tarvsupport = tarv;
    loadLevel(rowMap({step(1), step(), step(), step(), step(0, "OTHER")}));
    ASSERT_EQ(EV_BuildStairs(trigger(1), 0), 1);
    // The tagged room rises 8 and each following one 8 more than the last, so the fourth has the
    // longest way, 32 units.
    runTics(400);
    EXPECT_EQ(floorOf(0), 8);
    EXPECT_EQ(floorOf(1), 16);
    EXPECT_EQ(floorOf(2), 24);
    EXPECT_EQ(floorOf(3), 32);
    EXPECT_EQ(floorOf(4), 0) << "another flat ends the stairs";
    EXPECT_EQ(moverCount(), 0);
  }
}

TEST_F(FloorTest, TurboStairsUseSixteenUnitSteps) {
  loadLevel(rowMap({step(1), step(), step()}));
  ASSERT_EQ(EV_BuildStairs(trigger(1), 1), 1);
  // The last step climbs 48 units within these 20 tics, so the short run also checks the speed: at
  // one unit per tic it would only reach 20.
  runTics(20);
  EXPECT_EQ(floorOf(0), 16);
  EXPECT_EQ(floorOf(1), 32);
  EXPECT_EQ(floorOf(2), 48);
}

TEST_F(FloorTest, ClassicStairsCountAStepForABusySectorTheyPassOver) {
  // The stairs start in room 0, which has two candidate neighbours: room 1
  // (busy) and room 2.
  wadwriter::Map m;
  auto add = [&](int x1, int y1, int x2, int y2, int tag) {
    wadwriter::MapSector s{0, 256, "STEP", "CEIL", 160, 0, tag};
    const int sec = m.addSector(s);
    m.addRect(sec, x1, y1, x2, y2);
    return sec;
  };
  add(0, 0, 128, 128, 1);      // 0: the first step
  add(128, 0, 256, 128, 0);    // 1: east, busy
  add(0, 128, 128, 256, 0);    // 2: north
  for (int tarv : {0, 1}) {
    tarvsupport = tarv;
    loadLevel(m);
    // Any non-null pointer marks the slot as taken. This one is not a mover, so it is cleared
    // again before the tics run.
    sectors[1].floordata = &sectors[1];  // something else moves it
    ASSERT_EQ(EV_BuildStairs(trigger(1), 0), 1);
    sectors[1].floordata = nullptr;
    runTics(400);
    EXPECT_EQ(floorOf(0), 8);
    EXPECT_EQ(floorOf(1), 0);
    // Which neighbour line comes first decides whether the busy one is seen
    // before the free one; when it is, the classic rules count its step.
    const bool busyFirst = [] {
      for (int i = 0; i < sectors[0].linecount; ++i) {
        if (sectors[0].lines[i]->backsector == &sectors[1]) return true;
        if (sectors[0].lines[i]->backsector == &sectors[2]) return false;
      }
      return false;
    }();
    // The first step is 8. Passing the busy room adds 8 without raising it, so the free room gets
    // 8 + 8 + 8 = 24; otherwise it is simply the second step, at 16.
    EXPECT_EQ(floorOf(2), (!tarv && busyFirst) ? 24 : 16) << "tarv " << tarv;
  }
}

TEST_F(FloorTest, ADonutLowersThePillarAndRaisesTheRingToTheOuterFloor) {
  wadwriter::Map m;
  const int ring = m.addSector({0, 256});
  const int pillar = m.addSector({48, 256});
  wadwriter::MapSector outer{24, 256, "OTHER"};
  // A special on the outer sector shows that the ring takes over its flat but not its special.
  outer.special = 7;
  const int out = m.addSector(outer);
  m.sectors[pillar].tag = 1;
  m.addPolygon(ring, {{64, 64}, {320, 64}, {320, 320}, {64, 320}});
  // The hole has the same outline as the pillar, so the two sectors border each other; the outer
  // sector's hole fits the ring in the same way.
  m.addHole(ring, {{128, 128}, {256, 128}, {256, 256}, {128, 256}});
  m.addPolygon(pillar, {{128, 128}, {256, 128}, {256, 256}, {128, 256}});
  m.addRect(out, 0, 0, 384, 384);
  m.addHole(out, {{64, 64}, {320, 64}, {320, 320}, {64, 320}});
  loadLevel(m);
  ASSERT_EQ(EV_DoDonut(trigger(1)), 1);
  runTics(200);
  // The pillar comes down from 48 and the ring comes up from 0, both to the outer floor at 24.
  EXPECT_EQ(floorOf(pillar), 24);
  EXPECT_EQ(floorOf(ring), 24);
  EXPECT_EQ(sectors[ring].floorpic, flat("OTHER"));
  EXPECT_EQ(sectors[ring].special, 0);
  EXPECT_EQ(moverCount(), 0);
}

TEST_F(FloorTest, ADonutWithoutARingOrOuterSectorIsSkipped) {
  for (int tarv : {0, 1}) {
    tarvsupport = tarv;
    // A pillar in a ring that touches nothing else.
    wadwriter::Map m;
    const int ring = m.addSector({0, 256});
    const int pillar = m.addSector({48, 256});
    m.sectors[pillar].tag = 1;
    m.addPolygon(ring, {{64, 64}, {320, 64}, {320, 320}, {64, 320}});
    m.addHole(ring, {{128, 128}, {256, 128}, {256, 256}, {128, 256}});
    m.addPolygon(pillar, {{128, 128}, {256, 128}, {256, 256}, {128, 256}});
    loadLevel(m);
    // Nothing lies beyond the ring to supply a destination height, so no mover starts under either
    // rule set.
    EXPECT_EQ(EV_DoDonut(trigger(1)), 0);
    // A tagged sector without lines at all is skipped, not read.
    sectors[pillar].linecount = 0;
    EXPECT_EQ(EV_DoDonut(trigger(1)), 0);
  }
}

TEST_F(FloorTest, ElevatorsCarryFloorAndCeilingTogether) {
  struct Case {
    int kind;
    // Room 1 spans 0 to 64 and keeps that gap of 64: up to the next floor at 32 gives 96, down to
    // -16 gives 48, and the trigger line's floor at 100 gives 164.
    double floor, ceiling;
  } cases[] = {{elevateUp, 32, 96}, {elevateDown, -16, 48}, {elevateCurrent, 100, 164}};
  for (const Case& c : cases) {
    loadLevel(rowMap({{32, 200}, {0, 64, 1}, {-16, 128}}));
    ASSERT_EQ(lines[0].frontsector, &sectors[0]);
    if (c.kind == elevateCurrent) sectors[0].floorheight = 100 * U;  // the trigger line's front sector
    ASSERT_EQ(EV_DoElevator(trigger(1), c.kind), 1);
    // One mover holds both slots, which is why an ordinary floor action is refused while the
    // elevator runs.
    EXPECT_EQ(sectors[1].floordata, sectors[1].ceilingdata);
    EXPECT_EQ(EV_DoFloor(trigger(1), raiseFloor), 0);
    runTics(60);
    EXPECT_EQ(floorOf(1), c.floor) << c.kind;
    EXPECT_EQ(ceilingOf(1), c.ceiling) << c.kind;
    EXPECT_EQ(sectors[1].floordata, nullptr);
    EXPECT_EQ(sectors[1].ceilingdata, nullptr);
  }
}

TEST_F(FloorTest, AnElevatorWhoseFloorIsBlockedLeavesItsCeiling) {
  loadLevel(rowMap({{200, 400}, {0, 56, 1}}));
  defineTestTypes();
  // The thing fills the whole gap from 0 to 56. Had the ceiling moved regardless of the floor, it
  // would have made room and the elevator would have climbed towards 200.
  spawn(192, 64, T_SOLID);  // 56 tall: the floor cannot rise under the ceiling
  ASSERT_EQ(EV_DoElevator(trigger(1), elevateUp), 1);
  runTics(10);
  EXPECT_EQ(floorOf(1), 0);
  EXPECT_EQ(ceilingOf(1), 56) << "a blocked floor holds the ceiling back";
}

}  // namespace
