// Ceiling movers, crushers and platforms started directly on written
// levels, with the active lists that stop and restart them.
#include <gtest/gtest.h>

#include "core/m_random.h"
#include "game/d_vdf.h"
#include "p_sectors.h"
#include "play/p_ceilng.h"
#include "play/p_floor.h"
#include "play/p_plats.h"

using namespace playworld;
using namespace sectorworld;

namespace {

// Starts ceiling movers and platforms on short rows of rooms, runs the level tic by tic and
// compares heights, sector slots and active lists with the expected values. Each start goes
// through a line tagged for room 1, and the mover is then looked up in that sector's ceilingdata
// or floordata. Tic counts are often exact, so a change to a speed, a wait or the arrival rule
// shows up here. A mover belongs to the loaded level, so its pointer has to be fetched after
// loadLevel and a successful start.
struct CeilingTest : ::testing::Test {
  TableGuard guard;
  void SetUp() override { tarvsupport = 1; }
};

// Room 1 (floor 0, ceiling 160, tag 1) sits between ceilings at 128 and 240 and floors at 16 and
// 40. These heights all differ, so a mover that picks the wrong neighbour ends at a visibly wrong
// height.
wadwriter::Map threeRooms() { return rowMap({{16, 128}, {0, 160, 1}, {40, 240}}); }

// The cast is unchecked: the slot must hold a ceiling mover or be null, so the caller has to know
// what it started.
CeilingMover* ceilingOfRoom(int s) { return static_cast<CeilingMover*>(sectors[s].ceilingdata); }
PlatMover* platOfRoom(int s) { return static_cast<PlatMover*>(sectors[s].floordata); }

TEST_F(CeilingTest, EveryEndingKindStopsAtItsDestinationAndLeavesTheList) {
  struct Case {
    int kind;
    double dest;
  } cases[] = {{lowerToFloor, 0}, {raiseToHighest, 240}, {lowerToLowest, 128}, {lowerToMaxFloor, 40}, {lowerAndCrush, 8}};
  for (const Case& c : cases) {
    loadLevel(threeRooms());
    ASSERT_EQ(EV_DoCeiling(trigger(1), c.kind), 1);
    ASSERT_NE(activeceilings, nullptr);
    // The longest trip is 160 units down to the floor; 300 tics leave room for it and for the
    // removal that follows.
    runTics(300);
    EXPECT_EQ(ceilingOf(1), c.dest) << c.kind;
    EXPECT_EQ(sectors[1].ceilingdata, nullptr) << c.kind;
    EXPECT_EQ(activeceilings, nullptr) << c.kind;
    EXPECT_EQ(moverCount(), 0) << c.kind;
  }
}

TEST_F(CeilingTest, AnInstantRaiseArrivesInOneTicAndKeepsItsSlot) {
  loadLevel(threeRooms());
  ASSERT_EQ(EV_DoCeiling(trigger(1), instantRaise), 1);
  tic();
  EXPECT_EQ(ceilingOf(1), 240);
  runTics(100);
  EXPECT_NE(sectors[1].ceilingdata, nullptr);
  // The finished mover still fills the slot, so a new ceiling action on this sector is refused.
  EXPECT_EQ(EV_DoCeiling(trigger(1), lowerToFloor), 0);
}

TEST_F(CeilingTest, CrushersCycleAndSlowOverAThingUnlessFast) {
  defineTestTypes();
  for (int kind : {crushAndRaise, fastCrushAndRaise, silentCrushAndRaise}) {
    loadLevel(threeRooms());
    MapObject* victim = spawn(192, 64, T_SOLID);
    ASSERT_EQ(EV_DoCeiling(trigger(1), kind), 1);
    CeilingMover* c = ceilingOfRoom(1);
    EXPECT_EQ(c->topheight, 160 * U);
    // The bottom is 8 units above the room's own floor at 0, and the top is the height the ceiling
    // started from.
    EXPECT_EQ(c->bottomheight, 8 * U);
    // Down to the thing's head at 56 units.
    int tics = 0;
    while (sectors[1].ceilingheight > 56 * U && tics < 200) tic(), ++tics;
    runTics(3);
    // Pressing on a thing cuts the normal and silent crushers to an eighth of a unit a tic, while
    // the fast one keeps its 2 units.
    EXPECT_EQ(c->speed, kind == fastCrushAndRaise ? 2 * U : U / 8) << kind;
    EXPECT_LT(ceilingOf(1), 56) << "a crusher keeps pressing";
    // Take the thing away: it reaches the bottom and goes back up at speed 1.
    P_RemoveMobj(victim);
    // At an eighth of a unit a tic, the 48 units from 56 down to 8 take 384 tics, so 400 are
    // enough for the slowed kinds to reach the bottom.
    runTics(400);
    EXPECT_NE(sectors[1].ceilingdata, nullptr) << "a crusher never ends";
    double lowest = 1e9, highest = -1e9;
    // A full cycle at speed 1 is 152 units up and 152 down, about 304 tics, so 400 samples catch
    // both ends.
    for (int i = 0; i < 400; ++i) {
      tic();
      lowest = std::min(lowest, ceilingOf(1));
      highest = std::max(highest, ceilingOf(1));
    }
    EXPECT_EQ(lowest, 8) << kind;
    EXPECT_EQ(highest, 160) << kind;
  }
}

TEST_F(CeilingTest, StoppedCrushersResumeTheirDirectionAndTheRestartCountsAsSuccess) {
  loadLevel(threeRooms());
  ASSERT_EQ(EV_DoCeiling(trigger(1), crushAndRaise), 1);
  runTics(20);
  const Fixed height = sectors[1].ceilingheight;
  EXPECT_EQ(EV_CeilingCrushStop(trigger(1)), 1);
  EXPECT_EQ(EV_CeilingCrushStop(trigger(1)), 0) << "nothing left moving";
  runTics(20);
  EXPECT_EQ(sectors[1].ceilingheight, height);
  EXPECT_EQ(EV_DoCeiling(trigger(1), crushAndRaise), 1) << "restarted, though no new crusher started";
  EXPECT_EQ(ceilingOfRoom(1)->direction, -1);
  tic();
  EXPECT_EQ(sectors[1].ceilingheight, height - U);
  // The resumed crusher still owns the slot, which makes a different ceiling action fail.
  EXPECT_EQ(EV_DoCeiling(trigger(1), lowerToFloor), 0);
}

TEST_F(CeilingTest, LevelStartEmptiesTheListsWithoutTouchingReleasedMovers) {
  loadLevel(threeRooms());
  ASSERT_EQ(EV_DoCeiling(trigger(1), crushAndRaise), 1);
  ASSERT_EQ(EV_DoPlat(trigger(1), perpetualRaise, 0), 1);
  runTics(5);
  loadLevel(threeRooms());  // under the sanitizers: no read of the old movers
  EXPECT_EQ(activeceilings, nullptr);
  EXPECT_EQ(activeplats, nullptr);
}

TEST_F(CeilingTest, APerpetualPlatformWaitsAtEachEndAndStopsInPlace) {
  loadLevel(rowMap({{0, 128}, {32, 128, 1}, {64, 128}}));
  // Resetting the random sequence makes the run repeatable, since a perpetual platform may draw
  // its first direction from it.
  M_ClearRandom();
  ASSERT_EQ(EV_DoPlat(trigger(1), perpetualRaise, 0), 1);
  PlatMover* p = platOfRoom(1);
  EXPECT_EQ(p->low, 0);
  EXPECT_EQ(p->high, 64 * U);
  // Measure the waits over a long run: each is 105 tics, at the ends only.
  std::vector<std::pair<int, double>> waits;  // length, height
  int run = 0;
  for (int t = 0; t < 1200; ++t) {
    tic();
    if (p->status == PLAT_WAITING) {
      ++run;
    } else if (run) {
      // A wait is recorded on the first tic after it, when the floor must still be at the end it
      // waited on. A wait cut off by the end of the loop is never recorded, so it cannot spoil the
      // length check.
      waits.push_back({run, floorOf(1)});
      run = 0;
    }
  }
  ASSERT_GE(waits.size(), 3u);
  for (auto [length, height] : waits) {
    EXPECT_EQ(length, 105);
    EXPECT_TRUE(height == 0 || height == 64) << height;
  }
  EXPECT_EQ(sectors[1].floordata, p) << "it never ends";
  // Stop it in place, and the next perpetual line restarts it.
  while (p->status == PLAT_WAITING) tic();
  // One more tic gets the platform under way, so it is stopped while travelling and the check
  // after the restart sees movement at once.
  tic();
  EXPECT_EQ(EV_StopPlat(trigger(1)), 1);
  const Fixed height = sectors[1].floorheight;
  runTics(30);
  EXPECT_EQ(sectors[1].floorheight, height);
  EXPECT_EQ(EV_DoPlat(trigger(1), perpetualRaise, 0), 0) << "a restart alone is no success";
  tic();
  EXPECT_NE(sectors[1].floorheight, height);
}

TEST_F(CeilingTest, ALiftGoesDownWaitsComesUpAndEnds) {
  loadLevel(rowMap({{0, 128}, {64, 128, 1}}));
  ASSERT_EQ(EV_DoPlat(trigger(1), downWaitUpStay, 0), 1);
  runTics(17);  // 64 units at 4 a tic, arriving on the 17th
  EXPECT_EQ(floorOf(1), 0);
  EXPECT_EQ(platOfRoom(1)->status, PLAT_WAITING);
  runTics(105);
  EXPECT_EQ(platOfRoom(1)->status, PLAT_UP);
  runTics(17);
  EXPECT_EQ(floorOf(1), 64);
  EXPECT_EQ(sectors[1].floordata, nullptr);
  EXPECT_EQ(activeplats, nullptr);
  EXPECT_EQ(moverCount(), 0);
}

TEST_F(CeilingTest, ALiftBlockedOnItsWayUpTurnsBackDown) {
  loadLevel(rowMap({{0, 200}, {64, 100, 1}}));
  defineTestTypes();
  ASSERT_EQ(EV_DoPlat(trigger(1), downWaitUpStay, 0), 1);
  runTics(17 + 105);
  spawn(192, 64, T_SOLID);  // 56 tall under a ceiling at 100: the floor stops at 44
  // The floor climbs 44 units in 11 tics and is blocked on the 12th, which leaves three tics of
  // the 15 for going down again.
  runTics(15);
  EXPECT_EQ(platOfRoom(1)->status, PLAT_DOWN);
  EXPECT_LE(floorOf(1), 44);
}

TEST_F(CeilingTest, RaiseAndChangePlatformsRiseSlowlyAndEnd) {
  loadLevel(rowMap({{0, 128}, {0, 128, 1}, {40, 128}}));
  ASSERT_EQ(EV_DoPlat(trigger(1), raiseAndChange, 24), 1);
  // Half a unit a tic covers 24 units in 48 tics; the mover is removed one tic later, on finding
  // itself arrived.
  runTics(48);
  EXPECT_EQ(floorOf(1), 24);
  EXPECT_NE(sectors[1].floordata, nullptr);
  tic();
  EXPECT_EQ(sectors[1].floordata, nullptr);

  loadLevel(rowMap({{0, 128}, {0, 128, 1, 7}, {40, 128}}));
  ASSERT_EQ(EV_DoPlat(trigger(1), raiseToNearestAndChange, 0), 1);
  // The sector's special 7 is cleared by the start itself, before any tic has run.
  EXPECT_EQ(sectors[1].special, 0);
  runTics(100);
  EXPECT_EQ(floorOf(1), 40);
  EXPECT_EQ(sectors[1].floordata, nullptr);
}

TEST_F(CeilingTest, TheToggleFloorSwapsBetweenCeilingAndFloorOnEachRestart) {
  loadLevel(rowMap({{0, 128}, {16, 96, 1}}));
  ASSERT_EQ(EV_DoPlat(trigger(1), toggleUpDn, 0), 1);
  tic();
  EXPECT_EQ(floorOf(1), 96);
  runTics(10);
  EXPECT_EQ(platOfRoom(1)->status, PLAT_INSTASIS);
  // Unlike a perpetual restart, waking a toggle platform from stasis reports success.
  EXPECT_EQ(EV_DoPlat(trigger(1), toggleUpDn, 0), 1);
  tic();
  EXPECT_EQ(floorOf(1), 16);
  EXPECT_EQ(EV_DoPlat(trigger(1), toggleUpDn, 0), 1);
  tic();
  EXPECT_EQ(floorOf(1), 96);
}

TEST_F(CeilingTest, APlatformWithoutWaitDoesNotHoldItsSlotForEver) {
  loadLevel(rowMap({{0, 128}, {0, 128, 1}}));
  ASSERT_EQ(EV_DoPlat(trigger(1), raiseAndChange, 8), 1);
  PlatMover* p = platOfRoom(1);
  p->kind = perpetualRaise;  // keep it alive past the top
  // With a low end of 0 the platform has somewhere to go after the top at 8, which it reaches
  // within the 40 tics.
  p->low = 0;
  runTics(40);
  EXPECT_NE(p->status, PLAT_WAITING) << "a wait of 0 ends at once";
}

namespace {
std::vector<Tic> crushTics;
int recordCrush(MapObject*, MapObject*, MapObject*, int32_t damage) {
  // Crush damage is told apart by its amount of 10. The recorder only notes the tic and takes no
  // health, so the victim stays under the ceiling.
  if (damage == 10) crushTics.push_back(leveltime);
  return 1;
}
}  // namespace

TEST_F(CeilingTest, ACrusherHurtsWhatItPressesOnEveryFourthTic) {
  defineTestTypes();
  loadLevel(threeRooms());
  spawn(192, 64, T_SOLID);
  const MapHooks saved = p_maphooks;
  p_maphooks.damage = recordCrush;
  crushTics.clear();
  ASSERT_EQ(EV_DoCeiling(trigger(1), crushAndRaise), 1);
  runTics(200);
  p_maphooks = saved;
  // The hooks are put back before this check because a failing ASSERT leaves the test at once.
  ASSERT_GE(crushTics.size(), 3u);
  for (size_t i = 0; i < crushTics.size(); ++i) {
    EXPECT_EQ(crushTics[i] % 4, 0u) << crushTics[i];
    if (i) {
      EXPECT_EQ(crushTics[i] - crushTics[i - 1], 4u);
    }
  }
}

}  // namespace
