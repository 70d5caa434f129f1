// Teleports on written maps: the classic one by a crossed line, with fog and
// the frozen player; back crossings, missiles and blocked exits; which
// destination wins; the silent one and the line-to-line one with their
// turns and kept heights.
#include <gtest/gtest.h>

#include "core/tables.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "p_world.h"
#include "play/p_specials.h"
#include "play/p_telept.h"
#include "render/r_point.h"

using namespace playworld;

namespace {

struct TeleportTest : ::testing::Test {
  TableGuard guard;
  Player* p = nullptr;
  // Room A 0..256 (sector 0), with a line across it at x = 128 between its
  // two halves (sector 1 east of it); room C 512..768 apart (sector 2, tag
  // 7, floor 32) and room D 1024..1280 apart (sector 3, tag 7, floor 0).
  void SetUp() override {
    wadwriter::Map m;
    const int west = m.addSector({0, 128});
    const int east = m.addSector({0, 128});
    wadwriter::MapSector c{32, 160};
    c.tag = 7;
    const int exitC = m.addSector(c);
    wadwriter::MapSector d{0, 128};
    d.tag = 7;
    const int exitD = m.addSector(d);
    m.addRect(west, 0, 0, 128, 256);
    m.addRect(east, 128, 0, 256, 256);
    m.addRect(exitC, 512, 0, 768, 256);
    m.addRect(exitD, 1024, 0, 1280, 256);
    load(m);
    defineTestTypes();
    playeringame[0] = 1;
    p = &players[0];
    *p = Player{};
    p->health = 100;
    p->viewheight = 41 * U;
  }
  void TearDown() override {
    *p = Player{};
    playeringame[0] = 0;
  }
  MapObject* playerAt(int x, int y) {
    MapObject* mo = spawn(x, y, MT_PLAYER);
    mo->player = p;
    P_SetTarget(&p->mo, mo);
    return mo;
  }
  Line* gate() { return &lines[lineAt(128, 0, 128, 256)]; }
  int fogs() const {
    int n = 0;
    for (Thinker* t : ring())
      if (t->function == mobjThinkFunction() && reinterpret_cast<MapObject*>(t)->type == MT_TFOG) ++n;
    return n;
  }
};

}  // namespace

TEST_F(TeleportTest, AFrontCrossingLandsOnTheDestinationFrozenWithFogAtBothEnds) {
  MapObject* dest = spawn(600, 100, MT_TELEPORTMAN);
  dest->angle = ANG90;
  Line* line = gate();
  line->special = 97;
  line->tag = 7;
  // Walk the player across the line from its front side.
  const int front = P_PointOnLineSide(100 * U, 128 * U, line);
  MapObject* mo = playerAt(front == 0 ? 100 : 156, 128);
  mo->momx = front == 0 ? 8 * U : -8 * U;
  localangle[0] = 0;
  consoleplayer[0] = 0;
  ASSERT_TRUE(P_TryMove(mo, mo->x + 5 * mo->momx, mo->y, false));
  EXPECT_EQ(mo->x, 600 * U);
  EXPECT_EQ(mo->y, 100 * U);
  EXPECT_EQ(mo->z, 32 * U);
  EXPECT_EQ(mo->floorz, 32 * U);
  EXPECT_EQ(mo->angle, ANG90);
  EXPECT_EQ(localangle[0], ANG90);
  EXPECT_EQ(mo->momx, 0);
  EXPECT_EQ(mo->momy, 0);
  EXPECT_EQ(mo->reactiontime, 18);
  EXPECT_EQ(p->viewz, 32 * U + 41 * U);
  EXPECT_EQ(fogs(), 2);

  // Back across from the other side: nothing happens.
  MapObject* other = spawn(front == 0 ? 156 : 100, 200, T_SOLID);
  EXPECT_EQ(EV_Teleport(line, 1, other), 0);
  EXPECT_EQ(fogs(), 2);
}

TEST_F(TeleportTest, MissilesFlaggedThingsAndBlockedExitsStay) {
  MapObject* dest = spawn(600, 100, MT_TELEPORTMAN);
  Line* line = gate();
  line->tag = 7;
  MapObject* missile = spawn(100, 100, T_MISSILE, 40 * U);
  EXPECT_EQ(EV_Teleport(line, 0, missile), 0);
  EXPECT_EQ(EV_SilentTeleport(line, 0, missile), 0);
  MapObject* walker = spawn(100, 60, T_SOLID);
  walker->flags2 |= MF2_NOTELEPORT;
  EXPECT_EQ(EV_Teleport(line, 0, walker), 0);
  walker->flags2 &= ~MF2_NOTELEPORT;
  // A monster does not telefrag: a shootable thing at the exit blocks it.
  MapObject* blocker = spawn(600, 100, T_SOLID);
  EXPECT_EQ(EV_Teleport(line, 0, walker), 0);
  EXPECT_EQ(walker->x, 100 * U);
  EXPECT_EQ(blocker->health, 100);
  EXPECT_EQ(fogs(), 0);
  (void)dest;

  // Moved by hand, a missile keeps its height above the floor and flies on
  // along its new heading.
  mobjinfo[T_MISSILE].speed = 10 * U;
  ASSERT_TRUE(P_Teleport(missile, 700 * U, 200 * U, ANG180));
  EXPECT_EQ(missile->z, 32 * U + 40 * U);
  EXPECT_EQ(missile->momx, FixedMul(10 * U, finecosine[ANG180 >> ANGLETOFINESHIFT]));
}

TEST_F(TeleportTest, TheLowerNumberedSectorHoldsTheDestination) {
  // Sector 3 has the earlier marker in the ring, sector 2 the lower number.
  MapObject* inD = spawn(1100, 100, MT_TELEPORTMAN);
  MapObject* inC = spawn(700, 100, MT_TELEPORTMAN);
  MapObject* laterInC = spawn(600, 200, MT_TELEPORTMAN);
  Line* line = gate();
  line->tag = 7;
  MapObject* walker = spawn(60, 60, T_SOLID);
  ASSERT_EQ(EV_Teleport(line, 0, walker), 1);
  EXPECT_EQ(walker->x, inC->x);
  EXPECT_EQ(walker->y, inC->y);
  (void)inD;
  (void)laterInC;
}

TEST_F(TeleportTest, TheSilentTeleportKeepsTheHeightAndTurnsWithTheDestination) {
  // The line at x = 128 runs one way or the other; crossing it from its
  // front, a thing heads a quarter turn from the line's direction and
  // leaves the way the destination faces, still moving as fast.
  MapObject* dest = spawn(1100, 100, MT_TELEPORTMAN);
  dest->angle = ANG180;
  Line* line = gate();
  line->tag = 7;
  const Angle lineAngle = R_PointToAngle2(0, 0, line->dx, line->dy);
  const Angle heading = lineAngle + ANG90;  // from the front side across
  MapObject* mo = playerAt(P_PointOnLineSide(100 * U, 128 * U, line) == 0 ? 100 : 156, 128);
  mo->z = 8 * U;  // above the floor, on a step say
  mo->angle = heading;
  mo->momx = FixedMul(12 * U, finecosine[heading >> ANGLETOFINESHIFT]);
  mo->momy = FixedMul(12 * U, finesine[heading >> ANGLETOFINESHIFT]);
  p->deltaviewheight = 3 * U;
  ASSERT_EQ(EV_SilentTeleport(line, 0, mo), 1);
  EXPECT_EQ(mo->x, 1100 * U);
  EXPECT_EQ(mo->z, 8 * U);
  EXPECT_EQ(mo->angle, ANG180);
  EXPECT_NEAR(mo->momx, -12 * U, U / 32);
  EXPECT_NEAR(mo->momy, 0, U / 32);
  EXPECT_EQ(p->deltaviewheight, 3 * U);
  EXPECT_EQ(fogs(), 0);
  EXPECT_EQ(EV_SilentTeleport(line, 1, mo), 0);
}

TEST(TeleportLines, LineToLineKeepsTheSpotTheHeightAndTurnsTheMomentum) {
  TableGuard guard;
  // Room A 0..256 with a two-sided line at x = 128 (tag 9); room B
  // 512..768 with a two-sided line at y = 128 (tag 9), its two halves at
  // floors 16 and 16.
  wadwriter::Map m;
  const int aw = m.addSector({0, 128});
  const int ae = m.addSector({0, 128});
  const int bs = m.addSector({16, 144});
  const int bn = m.addSector({16, 144});
  m.addRect(aw, 0, 0, 128, 256);
  m.addRect(ae, 128, 0, 256, 256);
  m.addRect(bs, 512, 0, 768, 128);
  m.addRect(bn, 512, 128, 768, 256);
  load(m);
  defineTestTypes();
  Line* entry = &lines[lineAt(128, 0, 128, 256)];
  Line* exit = &lines[lineAt(512, 128, 768, 128)];
  entry->tag = exit->tag = 9;
  P_InitTagLists();
  for (const int reverse : {0, 1}) {
    SCOPED_TRACE(reverse);
    const Fixed y = 64 * U;
    const Fixed x = P_PointOnLineSide(120 * U, y, entry) == 0 ? 120 * U : 136 * U;
    MapObject* mo = P_SpawnMobj(x, y, 4 * U, T_SOLID);
    mo->momx = 0;
    mo->momy = 10 * U;
    const Angle turn = R_PointToAngle2(0, 0, exit->dx, exit->dy) - R_PointToAngle2(0, 0, entry->dx, entry->dy) +
                       (reverse ? 0 : ANG180);
    // The fraction along the entry line, mirrored onto the exit line.
    const Fixed pos = static_cast<Fixed>((static_cast<int64_t>(y) - entry->v1->y) * 65536 / entry->dy);
    const Fixed along = reverse ? FRACUNIT - pos : pos;
    ASSERT_EQ(EV_SilentLineTeleport(entry, 0, mo, reverse), 1);
    EXPECT_NEAR(mo->x, exit->v2->x - FixedMul(along, exit->dx), 2);
    EXPECT_NEAR(mo->y, 128 * U, 11);
    EXPECT_EQ(P_PointOnLineSide(mo->x, mo->y, exit), reverse);
    EXPECT_EQ(mo->z, 16 * U + 4 * U);
    EXPECT_EQ(mo->angle, turn);
    EXPECT_EQ(mo->momx, -FixedMul(10 * U, finesine[turn >> ANGLETOFINESHIFT]));
    EXPECT_EQ(mo->momy, FixedMul(10 * U, finecosine[turn >> ANGLETOFINESHIFT]));
    P_RemoveMobj(mo);
  }
}
