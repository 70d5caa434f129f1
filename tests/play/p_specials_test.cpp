// Sector queries, tag chains, the tag and activity rules and the plane
// mover, on written levels.
#include <gtest/gtest.h>

#include "game/d_vdf.h"
#include "p_sectors.h"
#include "play/p_floor.h"
#include "render/r_data.h"

using namespace playworld;
using namespace sectorworld;

namespace {

// One level serves both the queries and the plane mover tests, which inherit this fixture. Room 1
// is the usual subject: its neighbours have floors at 0 and 40, ceilings at 128 and 200 and light
// at 200 and 120, so lowest and highest answers differ.
struct QueryTest : ::testing::Test {
  TableGuard guard;
  // Rooms 0-2 in a row; room 3 stands apart with no neighbour.
  void SetUp() override {
    wadwriter::Map m = rowMap({{0, 128, 0, 0, 200}, {16, 96, 5, 0, 150}, {40, 200, 5, 0, 120}});
    const int lone = m.addSector({8, 64});
    // A negative tag checks that the tag lists can file and find it like a positive one.
    m.sectors[lone].tag = -1;
    m.addRect(lone, 1000, 1000, 1064, 1064);
    loadLevel(m);
  }
};

TEST_F(QueryTest, NeighbourSearchesAnswerFromTheSurroundingSectors) {
  Sector* mid = &sectors[1];
  // With real neighbours both rule sets must agree; they part where nothing is found, as the next
  // test shows.
  for (int tarv : {0, 1}) {
    tarvsupport = tarv;
    EXPECT_EQ(P_FindLowestFloorSurrounding(mid), 0);
    EXPECT_EQ(P_FindHighestFloorSurrounding(mid), 40 * U);
    EXPECT_EQ(P_FindNextHighestFloor(mid, 16 * U), 40 * U);
    EXPECT_EQ(P_FindNextLowestFloor(mid, 16 * U), 0);
    // This 0 is the height passed in, handed back because no neighbour is lower, while the 0 above
    // is room 0's floor. The search for a ceiling above 200 falls back the same way.
    EXPECT_EQ(P_FindNextLowestFloor(mid, 0), 0) << "nothing below: the height itself";
    EXPECT_EQ(P_FindNextLowestCeiling(mid, 150 * U), 128 * U);
    EXPECT_EQ(P_FindNextHighestCeiling(mid, 96 * U), 128 * U);
    EXPECT_EQ(P_FindNextHighestCeiling(mid, 200 * U), 200 * U);
    EXPECT_EQ(P_FindLowestCeilingSurrounding(mid), 128 * U);
    EXPECT_EQ(P_FindHighestCeilingSurrounding(mid), 200 * U);
    EXPECT_EQ(P_FindMinSurroundingLight(mid, 150), 120);
    // The second argument is the starting value and the neighbours can just lower it: from 150 the
    // search drops to 120, but 100 is already darker than both rooms.
    EXPECT_EQ(P_FindMinSurroundingLight(mid, 100), 100);
  }
}

TEST_F(QueryTest, ASectorWithoutNeighboursGetsTheFallbacks) {
  Sector* lone = &sectors[3];
  for (int tarv : {0, 1}) {
    tarvsupport = tarv;
    EXPECT_EQ(P_FindHighestFloorSurrounding(lone), -500 * U);
    EXPECT_EQ(P_FindHighestCeilingSurrounding(lone), 0);
    // 32000 units still leaves some room below the fixed-point limit of 32767, whereas MAXINT
    // overflows as soon as a height is added.
    EXPECT_EQ(P_FindLowestCeilingSurrounding(lone), tarv ? 32000 * U : MAXINT);
    // The lowest floor search starts from the sector's own floor, so a lone room answers with its
    // own 8.
    EXPECT_EQ(P_FindLowestFloorSurrounding(lone), 8 * U);
    EXPECT_EQ(P_FindShortestTextureAround(3), tarv ? 32000 * U : MAXINT);
  }
}

TEST_F(QueryTest, ShortestTexturesCountOnlyRealTextureNumbers) {
  tarvsupport = 1;
  for (int i = 0; i < sectors[1].linecount; ++i)
    for (int side : sectors[1].lines[i]->sidenum)
      if (side >= 0) sides[side].bottomtexture = sides[side].toptexture = 0;
  // Under the extended rules number 0 means no texture, so it does not count and the fallback
  // comes back.
  EXPECT_EQ(P_FindShortestTextureAround(1), 32000 * U) << "no lower textures";
  const int line = lineAt(128, 0, 128, 128);
  ASSERT_GE(line, 0);
  Side& front = sides[lines[line].sidenum[0]];
  front.bottomtexture = static_cast<int16_t>(R_TextureNumForName("SHORT"));
  EXPECT_EQ(P_FindShortestTextureAround(1), 128 * U);
  // An alpha value or other number past the table is not a texture.
  front.bottomtexture = static_cast<int16_t>(numtextures + 40);
  front.toptexture = -5;
  EXPECT_EQ(P_FindShortestTextureAround(1), 32000 * U);
  // The upper texture is -5 at this point, so the upper search has to turn down negative numbers
  // in the same way.
  EXPECT_EQ(P_FindShortestUpperAround(1), 32000 * U);
}

TEST_F(QueryTest, ModelSectorsAreFoundByHeight) {
  // The second argument is the index of the sector whose neighbours are searched, and the height
  // must match exactly: no neighbour has a floor at 7, which gives null.
  EXPECT_EQ(P_FindModelFloorSector(40 * U, 1), &sectors[2]);
  EXPECT_EQ(P_FindModelFloorSector(0, 1), &sectors[0]);
  EXPECT_EQ(P_FindModelFloorSector(7 * U, 1), nullptr);
  EXPECT_EQ(P_FindModelCeilingSector(200 * U, 1), &sectors[2]);
}

TEST_F(QueryTest, TagChainsListMembersInIndexOrderWhateverTheSign) {
  EXPECT_EQ(P_FindSectorFromTag(5, -1), 1);
  // The search continues from the index passed in, so a caller feeds each result back until it
  // gets -1. Rooms 1 and 2 carry tag 5, which gives 1, 2, -1.
  EXPECT_EQ(P_FindSectorFromTag(5, 1), 2);
  EXPECT_EQ(P_FindSectorFromTag(5, 2), -1);
  EXPECT_EQ(P_FindSectorFromTag(-1, -1), 3);
  EXPECT_EQ(P_FindSectorFromTag(77, -1), -1);
  lines[4].tag = 9;
  lines[2].tag = 9;
  P_InitTagLists();
  EXPECT_EQ(P_FindLineFromTag(9, -1), 2);
  EXPECT_EQ(P_FindLineFromLineTag(&lines[2], 2), 4);
  EXPECT_EQ(P_FindLineFromTag(9, 4), -1);
}

TEST_F(QueryTest, TagAndActivityRulesFollowTheCompatibilitySwitch) {
  Line l{};
  struct Case {
    int special, tag, tarv;
    bool ok;
  } cases[] = {{90, 0, 1, false}, {1, 0, 1, true},   {90, 3, 1, true},  {90, 0, 0, true},
               {0x6000, 0, 1, false}, {279, 0, 1, true}, {280, 0, 1, false}};
  for (const Case& c : cases) {
    tarvsupport = c.tarv;
    l.special = static_cast<int16_t>(c.special);
    l.tag = static_cast<int16_t>(c.tag);
    // The rule looks at tag 0 under the extended rules: 90, 0x6000 and 280 are refused there,
    // while 1 and 279 do without a tag. A tag of 3 or the classic rules let 90 through.
    EXPECT_EQ(P_CheckTag(&l), c.ok) << c.special << " tag " << c.tag << " tarv " << c.tarv;
  }
  Sector* s = &sectors[0];
  // Any non-null pointer marks the lighting as busy, so the sector itself will do. The extended
  // rules look at each kind by itself: kinds 0 and 1 are free, 2 is busy, and the unknown kind 7
  // counts as busy.
  s->lightingdata = s;
  tarvsupport = 1;
  EXPECT_FALSE(P_SectorActive(0, s));
  EXPECT_FALSE(P_SectorActive(1, s));
  EXPECT_TRUE(P_SectorActive(2, s));
  EXPECT_TRUE(P_SectorActive(7, s));
  tarvsupport = 0;
  // The classic rules allow one action per sector, so the lighting blocks kind 0 as well.
  EXPECT_TRUE(P_SectorActive(0, s));
  s->lightingdata = nullptr;
  EXPECT_FALSE(P_SectorActive(0, s));
}

TEST_F(QueryTest, SecretTestsReadTheSecretBitOrSpecialNine) {
  Sector* s = &sectors[0];
  for (auto [special, secret] : {std::pair{9, true}, {0x80, true}, {0x89, true}, {8, false}, {0x29, false}}) {
    s->special = static_cast<int16_t>(special);
    // Both fields get the same value because one test is about the current special and the other
    // about the one the level began with.
    s->oldspecial = static_cast<int16_t>(special);
    EXPECT_EQ(P_IsSecret(s), secret) << special;
    EXPECT_EQ(P_WasSecret(s), secret) << special;
  }
}

// ---- The plane mover ----

struct PlaneTest : QueryTest {};

TEST_F(PlaneTest, StepsReachTheDestinationThenReportArrival) {
  Sector* s = &sectors[0];
  EXPECT_EQ(T_MovePlane(s, 4 * U, 8 * U, 0, 0, 1), PLANE_OK);
  EXPECT_EQ(s->floorheight, 4 * U);
  EXPECT_EQ(T_MovePlane(s, 4 * U, 8 * U, 0, 0, 1), PLANE_OK) << "landing exactly is a plain move";
  // The steps go 0, 4, 8. Landing on 8 is still PLANE_OK, and the third call, which would pass it,
  // sets the floor to 8 and reports the arrival. A mover thus learns of its arrival one call late.
  EXPECT_EQ(T_MovePlane(s, 4 * U, 8 * U, 0, 0, 1), PLANE_PASTDEST);
  EXPECT_EQ(s->floorheight, 8 * U);
  // 128 - 40 = 88 would pass the destination, so the ceiling stops at 100.
  EXPECT_EQ(T_MovePlane(s, 40 * U, 100 * U, 0, 1, -1), PLANE_PASTDEST);
  EXPECT_EQ(s->ceilingheight, 100 * U);
  // Other planes and directions change nothing.
  EXPECT_EQ(T_MovePlane(s, 4 * U, 0, 0, 2, 1), PLANE_OK);
  EXPECT_EQ(T_MovePlane(s, 4 * U, 0, 0, 0, 0), PLANE_OK);
  EXPECT_EQ(s->floorheight, 8 * U);
}

TEST_F(PlaneTest, ARisingFloorStopsAtTheCeilingOnlyWithTheExtendedRules) {
  for (int tarv : {1, 0}) {
    tarvsupport = tarv;
    Sector* s = &sectors[0];
    s->floorheight = 0;
    int res = PLANE_OK;
    // The bound of 200 keeps a mover that never arrives from hanging the test; steps of 8 need 19
    // calls for 150 and 17 for the ceiling at 128.
    for (int i = 0; i < 200 && res != PLANE_PASTDEST; ++i) res = T_MovePlane(s, 8 * U, 150 * U, 0, 0, 1);
    EXPECT_EQ(res, PLANE_PASTDEST);
    EXPECT_EQ(s->floorheight, (tarv ? 128 : 150) * U) << "tarv " << tarv;
  }
}

TEST_F(PlaneTest, AnInstantSpeedNearTheTopDoesNotWrap) {
  Sector* s = &sectors[2];
  s->floorheight = 20000 * U;
  s->ceilingheight = 30000 * U;
  // The speed is almost 16384 units, and 30000 + 16384 lies beyond the 32767 that fixed point can
  // hold. A sum that wrapped would turn negative and seem to be short of the destination. The
  // floor below checks the same at the negative end.
  EXPECT_EQ(T_MovePlane(s, 0x3fffffff, 32000 * U, 0, 1, 1), PLANE_PASTDEST);
  EXPECT_EQ(s->ceilingheight, 32000 * U);
  s->floorheight = -30000 * U;
  EXPECT_EQ(T_MovePlane(s, 0x3fffffff, -32000 * U, 0, 0, -1), PLANE_PASTDEST);
  EXPECT_EQ(s->floorheight, -32000 * U);
}

TEST_F(PlaneTest, ACrushingCeilingKeepsItsHeightOverAThingAndAPlainOneBacksOff) {
  defineTestTypes();
  spawn(64, 64, T_SOLID);  // 56 units tall
  Sector* s = &sectors[0];
  s->ceilingheight = 60 * U;
  EXPECT_EQ(T_MovePlane(s, 8 * U, 0, 1, 1, -1), PLANE_CRUSHED);
  // The step from 60 to 52 leaves less than the thing's 56 units. Both calls report PLANE_CRUSHED,
  // so the height alone tells a crusher, which stays at 52, from a plain ceiling, which returns to
  // 60.
  EXPECT_EQ(s->ceilingheight, 52 * U);
  s->ceilingheight = 60 * U;
  EXPECT_EQ(T_MovePlane(s, 8 * U, 0, 0, 1, -1), PLANE_CRUSHED);
  EXPECT_EQ(s->ceilingheight, 60 * U);
}

TEST_F(PlaneTest, AFloorGoingDownReportsNoBlockWithoutThreeDFloors) {
  defineTestTypes();
  spawn(64, 64, T_SOLID);
  Sector* s = &sectors[0];
  s->ceilingheight = 56 * U;  // the thing just fits
  s->floorheight = 4 * U;
  for (int tarv : {0, 1}) {
    tarvsupport = tarv;
    // The gap of 52 units grows by one and is still under the thing's 56, yet a floor moving away
    // from the thing must not report a crush.
    EXPECT_EQ(T_MovePlane(s, 1 * U, -64 * U, 0, 0, -1), PLANE_OK);
  }
}

TEST_F(PlaneTest, ARisingFloorUnderAThingBacksOffUnlessClassicCrushing) {
  defineTestTypes();
  spawn(64, 64, T_SOLID);
  Sector* s = &sectors[0];
  for (auto [tarv, crush, stays] : {std::tuple{1, 1, false}, {1, 0, false}, {0, 0, false}, {0, 1, true}}) {
    tarvsupport = tarv;
    // Each pass sets the heights again, since the classic crushing case leaves the floor at 76.
    s->floorheight = 68 * U;
    s->ceilingheight = 128 * U;
    // First bring the thing up with the floor: 68 + 56 = 124 fits.
    P_CheckSector(s, false);
    // The step lifts the floor to 76, and 76 + 56 = 132 no longer fits under 128. The destination
    // of 120 is not reached, so the result comes from the thing. Just the classic rules with crush
    // set leave the floor at 76.
    EXPECT_EQ(T_MovePlane(s, 8 * U, 120 * U, crush, 0, 1), PLANE_CRUSHED) << tarv << crush;
    EXPECT_EQ(s->floorheight, (stays ? 76 : 68) * U) << "tarv " << tarv << " crush " << crush;
  }
}

}  // namespace
