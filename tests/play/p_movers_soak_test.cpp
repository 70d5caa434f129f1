// Every floor, ceiling, door, platform, stair, donut, elevator and light
// action started at random on the sectors of a written level while things
// stand about, for a long run under the sanitizers: no fault, every plane
// within the map's height range, and changing the level while movers run
// frees them all.
#include <gtest/gtest.h>

#include <random>

#include "game/d_player.h"
#include "game/d_vdf.h"
#include "p_sectors.h"
#include "play/p_ceilng.h"
#include "play/p_doors.h"
#include "play/p_floor.h"
#include "play/p_lights.h"
#include "play/p_plats.h"

using namespace playworld;
using namespace sectorworld;

namespace {

// The grid's side gives 25 rooms with tags 1 to 25; gridMap numbers its sectors that way, and the
// tests draw line tags with 1 + rng() % 25, so every drawn tag names a room.
constexpr int GRID = 5;

// A grid of rooms, each with its own tag (index + 1), heights and flat.
wadwriter::Map gridMap() {
  wadwriter::Map m;
  for (int i = 0; i < GRID * GRID; ++i) {
    wadwriter::MapSector s;
    // The floor depends on the column only, since 5 is also the grid's width: it climbs from -32
    // to 32 in steps of 16. Room 7 is in column 2, so its floor is at 0 and its ceiling at 0 + 64
    // + 48 = 112.
    s.floorheight = (i % 5) * 16 - 32;
    s.ceilingheight = s.floorheight + 64 + (i % 3) * 48;
    s.tag = i + 1;
    // With an odd grid width, rooms that share a wall differ in parity, so their flats always
    // differ.
    s.floorpic = i % 2 ? "STEP" : "FLOOR";
    s.lightlevel = 96 + (i % 4) * 32;
    // Rooms 3, 10, 17 and 24 get the specials 4, 11, 1 and 8; the others stay at 0.
    s.special = (i % 7 == 3) ? 1 + i % 17 : 0;
    const int sec = m.addSector(s);
    const int x = (i % GRID) * 128, y = (i / GRID) * 128;
    m.addRect(sec, x, y, x + 128, y + 128);
  }
  return m;
}

void act(std::mt19937& rng, Line* line, MapObject* user) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  switch (pick(12)) {
    case 0: EV_DoFloor(line, pick(24)); break;
    case 1: EV_DoCeiling(line, pick(15)); break;
    case 2: EV_DoDoor(line, pick(16), (1 + pick(8)) * FRACUNIT); break;
    case 3: EV_DoPlat(line, pick(8), pick(64)); break;
    case 4: EV_BuildStairs(line, pick(2)); break;
    case 5: EV_DoDonut(line); break;
    case 6: EV_DoElevator(line, pick(4)); break;
    case 7: pick(2) ? EV_CeilingCrushStop(line) : EV_StopPlat(line); break;
    case 8: EV_DoChange(line, pick(2)); break;
    case 9: {
      const int special = std::array{1, 26, 31, 117, 118}[pick(5)];
      line->special = static_cast<int16_t>(special);
      // One-sided lines are left out here, as a vertical door needs a sector behind the line. The
      // special written above stays on the line either way.
      if (line->backsector) EV_VerticalDoor(line, user);
      break;
    }
    case 10: pick(2) ? EV_OpenDoor(line->tag, pick(9) - 2, pick(100)) : EV_CloseDoor(line->tag, pick(9) - 2); break;
    default:
      switch (pick(4)) {
        case 0: EV_StartLightStrobing(line); break;
        case 1: EV_LightTurnOn(line, pick(256)); break;
        case 2: EV_TurnTagLightsOff(line); break;
        default: P_FadeLight(line->tag, pick(256), pick(40) - 10); break;
      }
  }
}

struct SoakTest : ::testing::Test {
  TableGuard guard;
};

TEST_F(SoakTest, RandomMoversKeepEveryPlaneInRange) {
  defineTestTypes();
  // Each pass loads a fresh level and has its own seed, 1235 and then 1234.
  for (int tarv : {1, 0}) {
    tarvsupport = tarv;
    loadLevel(gridMap());
    std::mt19937 rng(1234 + tarv);
    std::vector<MapObject*> things;
    // The remainders keep the things between 20 and 619 on both axes, inside the 640 unit square
    // of the grid.
    for (int i = 0; i < 12; ++i) things.push_back(spawn(20 + (i * 97) % 600, 20 + (i * 61) % 600, T_SOLID));
    for (int t = 0; t < 2000; ++t) {
      for (int k = 0; k < 2; ++k) {
        Line* line = &lines[rng() % static_cast<unsigned>(numlines)];
        line->tag = static_cast<int16_t>(1 + rng() % (GRID * GRID));
        act(rng, line, things[rng() % things.size()]);
      }
      tic();
      for (int s = 0; s < numsectors; ++s) {
        // The fatal form ends the test at the first plane out of range, so that the message names
        // the tic where it went wrong.
        ASSERT_GE(sectors[s].floorheight, -32768 * U) << "tic " << t;
        ASSERT_LE(sectors[s].floorheight, 32767 * U) << "tic " << t;
        ASSERT_GE(sectors[s].ceilingheight, -32768 * U) << "tic " << t;
        ASSERT_LE(sectors[s].ceilingheight, 32767 * U) << "tic " << t;
      }
    }
  }
}

// Zone units held by the level's tags.
uint64_t levelUnits() {
  uint64_t units = 0;
  for (const ZonePartition* p = ZP_FirstPartition(l_MainZone); p; p = ZP_NextPartition(l_MainZone, p))
    if (p->used && p->tag >= PU_LEVEL && p->tag < PU_PURGELEVEL) units += p->count;
  return units;
}

TEST_F(SoakTest, ChangingTheLevelWhileMoversRunFreesThemAll) {
  tarvsupport = 1;
  std::vector<uint64_t> held;
  for (int load = 0; load < 10; ++load) {
    loadLevel(gridMap());
    // Counted right after loading, before new movers start, so whatever the previous round's
    // movers left behind would show up here.
    held.push_back(levelUnits());
    // The same seed on the same map starts each round alike.
    std::mt19937 rng(99);
    for (int t = 0; t < 60; ++t) {
      Line* line = &lines[rng() % static_cast<unsigned>(numlines)];
      line->tag = static_cast<int16_t>(1 + rng() % (GRID * GRID));
      act(rng, line, nullptr);
      tic();
    }
    // Without running movers at this point the next load would have nothing to free and the
    // comparison below would prove nothing.
    EXPECT_GT(moverCount(), 0);
  }
  for (uint64_t h : held) EXPECT_EQ(h, held[0]);
}

}  // namespace
