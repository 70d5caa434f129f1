// Level-start specials on written levels: scrollers, carried things,
// friction, pushers, light and height transfers, 3D floors and instant
// movers.
#include <gtest/gtest.h>

#include "game/d_player.h"
#include "game/d_vdf.h"
#include "p_sectors.h"
#include "play/info.h"

using namespace playworld;
using namespace sectorworld;

namespace {

// The tests load a plain row of rooms, write specials and tags straight into the lines, call
// respawn so that the start step sees them, and then run tics or read the sector fields. Anything
// a special reads at level start, such as offsets or tags, has to be in place before respawn.
struct StartTest : ::testing::Test {
  TableGuard guard;
  void SetUp() override { tarvsupport = 1; }
  // Gives the line its special and tag and runs the level-start step again.
  static Line* special(int line, int special, int tag) {
    // Changes the line in the loaded level but starts nothing; the special takes effect at the
    // next respawn.
    lines[line].special = static_cast<int16_t>(special);
    lines[line].tag = static_cast<int16_t>(tag);
    return &lines[line];
  }
  static void respawn() {
    // The first pass ran at load with no specials; run the spawners again
    // over the specials set since.
    P_SpawnSpecials();
  }
  static int count(ThinkFunction f) {
    int n = 0;
    for (Thinker* t : ring())
      if (t->function == f) ++n;
    return n;
  }
};

TEST_F(StartTest, FloorAndCeilingScrollersMoveByAThirtySecondOfTheirLine) {
  loadLevel(rowMap({{0, 128}, {0, 128, 4}}));
  Line* l = special(0, 251, 4);
  respawn();
  tic();
  // The shift by 5 divides by 32, so a line reaching 128 units along an axis moves the flat 4
  // units a tic. The x offset runs against the line and the y offset along it.
  EXPECT_EQ(sectors[1].floor_xoffs, -(l->dx >> 5));
  EXPECT_EQ(sectors[1].floor_yoffs, l->dy >> 5);
  tic();
  // The second tic adds the same step again, so the speed is constant and does not build up.
  EXPECT_EQ(sectors[1].floor_yoffs, 2 * (l->dy >> 5));
  EXPECT_EQ(sectors[1].ceiling_xoffs, 0);
}

TEST_F(StartTest, WallScrollersMoveTheirSide) {
  loadLevel(rowMap({{0, 128}}));
  special(0, 48, 0);
  special(1, 85, 0);
  // The start step must take the speed from these offsets once and keep it. The x offset then runs
  // 3, 0, -3, -6 over three tics; read afresh each tic it would stop at 0.
  sides[lines[2].sidenum[0]].textureoffset = 3 * U;
  sides[lines[2].sidenum[0]].rowoffset = 2 * U;
  special(2, 255, 0);
  respawn();
  runTics(3);
  EXPECT_EQ(sides[lines[0].sidenum[0]].textureoffset, 3 * U);
  EXPECT_EQ(sides[lines[1].sidenum[0]].textureoffset, -3 * U);
  // Scrolled by its own offsets each tic: x back by 3, y on by 2.
  EXPECT_EQ(sides[lines[2].sidenum[0]].textureoffset, -6 * U);
  EXPECT_EQ(sides[lines[2].sidenum[0]].rowoffset, 8 * U);
}

TEST_F(StartTest, AScrollerAlongTaggedWallsSkipsLinesOfNoLength) {
  loadLevel(rowMap({{0, 128}}));
  special(0, 254, 6);
  // The tag is written directly and respawn has to pick it up, since tag 6 did not exist when the
  // level was loaded.
  lines[1].tag = 6;
  lines[2].tag = 6;
  // A line of no length with the tag.
  lines[2].dx = lines[2].dy = 0;
  respawn();
  runTics(2);
  const Side& moved = sides[lines[1].sidenum[0]];
  // Which of the two offsets changes depends on how the scroll direction lies to the wall, so
  // either will do.
  EXPECT_TRUE(moved.textureoffset != 0 || moved.rowoffset != 0);
  // A share along the wall cannot be worked out for a length of zero, so this side has to stay
  // where it was.
  EXPECT_EQ(sides[lines[2].sidenum[0]].textureoffset, 0);
}

TEST_F(StartTest, ADisplacedScrollerMovesOnlyWithItsControlSector) {
  loadLevel(rowMap({{0, 128}, {0, 128, 4}}));
  // The control sector is the one in front of the line; the height change below would drive
  // nothing if that were not sector 0.
  ASSERT_EQ(lines[0].frontsector, &sectors[0]);
  special(0, 246, 4);
  respawn();
  runTics(5);
  EXPECT_EQ(sectors[1].floor_xoffs, 0);
  EXPECT_EQ(sectors[1].floor_yoffs, 0);
  sectors[0].floorheight += 2 * U;
  tic();
  // The step is the line's 1/32 multiplied by the height change in this tic. With a line of 128
  // units and a rise of 2 that is 4 * 2 = 8 units.
  EXPECT_EQ(sectors[1].floor_xoffs, -FixedMul(lines[0].dx >> 5, 2 * U));
  EXPECT_EQ(sectors[1].floor_yoffs, FixedMul(lines[0].dy >> 5, 2 * U));
  // Keeps the two equalities from passing merely because both sides are zero.
  EXPECT_TRUE(sectors[1].floor_xoffs || sectors[1].floor_yoffs);
}

TEST_F(StartTest, ACarryingFloorPushesWhatStandsOnIt) {
  loadLevel(rowMap({{0, 128}, {0, 128, 4}}));
  defineTestTypes();
  MapObject* standing = spawn(192, 64, T_SOLID);
  MapObject* flying = spawn(192, 64, T_SOLID, 64 * U);
  // Without gravity the thing stays at height 64, clear of the carrying floor.
  flying->flags |= MF_NOGRAVITY;
  Line* l = special(0, 252, 4);
  respawn();
  // Momentum is zeroed right before a single pass over the thinkers, so what is found afterwards
  // is exactly one push.
  standing->momx = standing->momy = flying->momx = flying->momy = 0;
  P_RunThinkers();
  EXPECT_EQ(standing->momx, FixedMul(l->dx >> 5, CARRYFACTOR));
  EXPECT_EQ(standing->momy, FixedMul(l->dy >> 5, CARRYFACTOR));
  EXPECT_EQ(flying->momx, 0);
}

TEST_F(StartTest, FrictionFollowsTheLineLength) {
  struct Case {
    int length;
    Fixed friction;
    int32_t movefactor;
  } cases[] = {{0, 0xd000, 32}, {100, 0xe7ff, 255}, {200, 0xffff, 47}, {300, 0x10000, 47}};
  for (const Case& c : cases) {
    Fixed f;
    int32_t m;
    // Friction grows with the length from 0xd000: 100 units add 0x17ff and 200 units bring it to
    // 0xffff. At 300 it would pass 0x10000 and is held there. The move factor is not steady: it is
    // 32 at length 0, peaks in this table with 255 at 100, and is 47 for the last two rows.
    P_FrictionFromLength(c.length, &f, &m);
    EXPECT_EQ(f, c.friction) << c.length;
    EXPECT_EQ(m, c.movefactor) << c.length;
  }
}

TEST_F(StartTest, AnIcyFloorGivesItsFrictionToPlayersStandingOnIt) {
  loadLevel(rowMap({{0, 128}, {0, 128, 4, FRICTION_MASK}}));
  defineTestTypes();
  MapObject* mo = spawn(192, 64, T_SOLID);
  Player saved = players[0];
  mo->player = &players[0];
  // Both halves are needed: the line supplies the strength through its tag, and the sector must
  // carry FRICTION_MASK in its special.
  special(0, 223, 4);
  respawn();
  P_RunThinkers();
  Fixed f;
  int32_t m;
  // The expected values come from the same function as in the test above, fed with the line's
  // approximate length in whole units.
  P_FrictionFromLength(P_AproxDistance(lines[0].dx, lines[0].dy) >> FRACBITS, &f, &m);
  EXPECT_EQ(mo->friction, f);
  EXPECT_EQ(mo->movefactor, m);
  // The thing must let go of the player slot before the saved player is written back.
  mo->player = nullptr;
  players[0] = saved;
}

TEST_F(StartTest, WindPushesPlayersOnlyInSectorsThatAllowIt) {
  for (int allowed : {1, 0}) {
    // The two passes differ in PUSH_MASK alone; line, tag and thing are the same, so the missing
    // push in the second pass comes from the sector.
    loadLevel(rowMap({{0, 128}, {0, 128, 4, allowed ? PUSH_MASK : 0}}));
    defineTestTypes();
    MapObject* mo = spawn(192, 64, T_SOLID);
    Player saved = players[0];
    mo->player = &players[0];
    Line* l = special(0, 224, 4);
    respawn();
    mo->momx = mo->momy = 0;
    P_RunThinkers();
    // The multiplication binds tighter than the shift, so the whole product is halved and not just
    // the factor.
    const Fixed half = (l->dx >> FRACBITS) * (1 << PUSH_SHIFT) >> 1;
    EXPECT_EQ(mo->momx, allowed ? half : 0) << "on the floor the wind pushes half";
    mo->player = nullptr;
    players[0] = saved;
  }
}

TEST_F(StartTest, APointPusherFindsItsSourceAmongOtherThingsAndStopsWithoutIt) {
  loadLevel(rowMap({{0, 128}, {0, 512, 4, PUSH_MASK}}));
  defineTestTypes();
  spawn(150, 64, T_SOLID);  // listed before the source
  MapObject* source = spawn(240, 64, MT_PUSH);
  special(0, 226, 4);
  respawn();
  Pusher* p = nullptr;
  // The pusher has no pointer in the level data, so it is found by its think function. The cast
  // relies on the Thinker standing at the start of Pusher.
  for (Thinker* t : ring())
    if (t->function == pusherThinkFunction()) p = reinterpret_cast<Pusher*>(t);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->source, source);
  P_RemoveMobj(source);
  runTics(3);  // under the sanitizers: the removed source is not followed
  // A removed thing that is still referred to has to stay in the ring, or the pusher would be left
  // with a pointer to freed memory.
  EXPECT_TRUE(inRing(source)) << "the pusher still holds its source";
}

TEST_F(StartTest, TransfersPointTaggedSectorsAtTheControlSector) {
  loadLevel(rowMap({{0, 128}, {0, 128, 4}, {0, 128, 4}}));
  special(0, 242, 4);
  respawn();
  EXPECT_EQ(sectors[1].heightsec, 0);
  EXPECT_EQ(sectors[2].heightsec, 0);
  special(0, 280, 4);
  respawn();
  EXPECT_EQ(sectors[1].altheightsec, 1);
  special(0, 213, 4);
  respawn();
  EXPECT_EQ(sectors[2].floorlightsec, 0);
  special(0, 261, 4);
  respawn();
  EXPECT_EQ(sectors[2].ceilinglightsec, 0);
  special(0, 1003, 4);
  respawn();
  // Here the line's tag is expected, not the index of the control sector.
  EXPECT_EQ(sectors[1].teamstartsec, 4);
}

TEST_F(StartTest, AThreeDFloorFollowsItsControlSector) {
  // Room 0 is the control sector (floor 32, ceiling 48); room 1 the target.
  loadLevel(rowMap({{32, 48}, {0, 256, 4}}));
  special(0, 281, 4);
  special(1, 281, 4);  // a second line with the same control and tag
  respawn();
  FakeFloor* ff = sectors[1].ffloors;
  ASSERT_NE(ff, nullptr);
  EXPECT_EQ(ff->next, nullptr) << "one 3D floor per target";
  EXPECT_EQ(ff->flags, 0xcf);
  // The first line wins: the second has the same control sector and tag and must add neither a
  // floor nor another attachment.
  EXPECT_EQ(ff->master, &lines[0]);
  EXPECT_EQ(sectors[0].numattached, 1);
  EXPECT_EQ(*ff->topheight, 48 * U);
  sectors[0].ceilingheight = 80 * U;
  // The heights are pointers into the control sector, so the change shows at once without another
  // respawn.
  EXPECT_EQ(*ff->topheight, 80 * U);
  EXPECT_EQ(*ff->bottomheight, 32 * U);
  // A translucent kind takes its alpha from the master's top texture value.
  loadLevel(rowMap({{32, 48}, {0, 256, 4}}));
  special(0, 300, 4);
  // With 0 here the alpha comes out as 128. The earlier ff pointer belongs to the previous level,
  // so the new floor is read through the sector.
  sides[lines[0].sidenum[0]].toptexture = 0;
  respawn();
  EXPECT_EQ(sectors[1].ffloors->alpha, 128);
}

TEST_F(StartTest, InstantMoversAreDoneOnTheFirstTic) {
  loadLevel(rowMap({{-64, 256}, {0, 128, 4}, {0, 200}}));
  special(0, 290, 4);
  respawn();
  tic();
  // Room 0 has the lowest floor beside room 1 (-64 against 0) and the highest ceiling (256 against
  // 200), and the two movers take room 1 there in one tic.
  EXPECT_EQ(floorOf(1), -64);
  loadLevel(rowMap({{-64, 256}, {0, 128, 4}, {0, 200}}));
  special(0, 291, 4);
  respawn();
  tic();
  EXPECT_EQ(ceilingOf(1), 256);
}

TEST_F(StartTest, SecretsAreCountedAtLevelStart) {
  // 9 and 0x81 count, the second by its bit 0x80. 0x29 is 9 with 0x20 added, which is neither the
  // plain number 9 nor the secret bit.
  loadLevel(rowMap({{0, 128, 0, 9}, {0, 128, 0, 0x80 | 1}, {0, 128, 0, 0x29}}));
  EXPECT_EQ(totalsecret, 2);
}

}  // namespace
