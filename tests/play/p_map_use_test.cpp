// The use key on written levels: a switch or door line works from its
// front side only; pressed from behind it neither changes the line nor
// moves a sector.
#include <gtest/gtest.h>

#include "game/d_player.h"
#include "p_sectors.h"
#include "play/p_map.h"

using namespace playworld;
using namespace sectorworld;

namespace {

struct UseTest : ::testing::Test {
  TableGuard guard;
  Player saved = players[0];
  int32_t tarv = tarvsupport;
  void SetUp() override { defineTestTypes(); }
  void TearDown() override {
    if (players[0].mo) players[0].mo->player = nullptr;
    players[0] = saved;
    tarvsupport = tarv;
  }
  // A player's body at (x, 64) facing `angle`.
  MapObject* playerAt(int x, Angle angle) {
    MapObject* mo = spawn(x, 64, T_SOLID);
    mo->angle = angle;
    players[0].mo = mo;
    players[0].message = nullptr;
    mo->player = &players[0];
    return mo;
  }
};

struct UseCase {
  const char* what;
  int special;
  int linex;   // the used line, x = linex from y = 0 to 128; front side west
  int moving;  // the sector the line moves
  int frontx, backx;  // where the player stands on either side
  bool onceOnly;  // a line used once loses its special
};

}  // namespace

TEST_F(UseTest, ALineUsedFromBehindDoesNothingAndFromTheFrontItWorks) {
  // Rooms 0 and 1 open; room 2 a door tagged 1, ajar at 64 so that a
  // player fits in it; room 3 open. The line at x = 128 has room 0 in
  // front, the door's line at x = 256 room 1.
  const UseCase cases[] = {
      {"a switch that opens the tagged door", 103, 128, 2, 100, 160, true},
      {"a door's own line", 1, 256, 2, 230, 290, false},
  };
  for (const UseCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const int32_t tarv : {0, 1}) {
      SCOPED_TRACE(tarv ? "extended rules" : "classic rules");
      tarvsupport = tarv;
      loadLevel(rowMap({{0, 128}, {0, 128}, {0, 64, 1}, {0, 128}}));
      const int n = lineAt(c.linex, 0, c.linex, 128);
      ASSERT_GE(n, 0);
      Line* line = &lines[n];
      ASSERT_EQ(line->frontsector, &sectors[c.linex / 128 - 1]);
      line->special = static_cast<int16_t>(c.special);
      line->tag = c.special == 1 ? 0 : 1;

      // From behind, facing west: nothing at all, and nothing later.
      playerAt(c.backx, ANG180);
      P_UseLines(&players[0]);
      runTics(35);
      EXPECT_EQ(line->special, c.special);
      EXPECT_EQ(sectors[c.moving].ceilingdata, nullptr);
      EXPECT_EQ(ceilingOf(c.moving), 64);
      EXPECT_EQ(moverCount(), 0);

      // From the front, facing east: the door goes up.
      P_RemoveMobj(players[0].mo);
      playerAt(c.frontx, 0);
      P_UseLines(&players[0]);
      EXPECT_NE(sectors[c.moving].ceilingdata, nullptr);
      runTics(35);
      EXPECT_GT(ceilingOf(c.moving), 64);
      EXPECT_EQ(line->special, c.onceOnly ? 0 : c.special);
    }
  }
}
