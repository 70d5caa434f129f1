// Missiles from monsters and players: start height, momentum, explosions on
// walls and at the spawn point, auto-aim and the lead of predicted shots;
// item respawns and the map things that match no row.
#include <gtest/gtest.h>

#include "core/tables.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "harness.h"
#include "p_world.h"
#include "play/p_inter.h"
#include "render/r_point.h"

using namespace playworld;

namespace {

struct MissileTest : ::testing::Test {
  TableGuard guard;
  // The saved values are matched to these variables by index, so both arrays and both loops must
  // keep the same length.
  ConsoleVariable* vars[6] = {&cv_predictingmonsters, &cv_forceautoaim, &cv_allowautoaim,
                              &cv_respawnitem,        &cv_respawnitemtime, &cv_spawnmonsters};
  int32_t values[6];
  void SetUp() override {
    for (int i = 0; i < 6; ++i) values[i] = vars[i]->value;
    cv_predictingmonsters.value = cv_forceautoaim.value = cv_allowautoaim.value = 0;
    wadwriter::Map m;
    // One room 512 square with its floor at 0 and ceiling at 256: the east wall that the missile
    // tests rely on is at x = 512.
    m.addRect(m.addSector({0, 256}), 0, 0, 512, 512);
    load(m);
    defineTestTypes();
    // Equal head and tail mean an empty respawn queue, so nothing queued by an earlier test is
    // left to come back here.
    iquehead = iquetail = 0;
    leveltime = 0;
  }
  void TearDown() override {
    for (int i = 0; i < 6; ++i) vars[i]->value = values[i];
    // Drops the pointer to the body, which belongs to this test's level and must not be followed
    // from a later one.
    players[0] = Player{};
  }
};

std::vector<MapObject*> thingsOfType(int32_t type) {
  std::vector<MapObject*> out;
  for (Thinker* t : ring()) {
    auto* mo = reinterpret_cast<MapObject*>(t);
    // The ring also holds thinkers that are not map objects, so the function is compared before
    // the object's fields are read. Results keep the ring's order, with the newest object last.
    if (t->function == mobjThinkFunction() && !P_MobjRemoved(mo) && mo->type == type) out.push_back(mo);
  }
  return out;
}

}  // namespace

TEST_F(MissileTest, AMonsterMissileStartsAboveTheFeetAndFliesAtItsSpeed) {
  MapObject* source = spawn(100, 100, T_SOLID);
  MapObject* dest = spawn(300, 100, T_SOLID, 40 * U);
  const Fixed speed = mobjinfo[MT_TROOPSHOT].speed;
  MapObject* mo = P_SpawnMissile(source, dest, MT_TROOPSHOT);
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(mo->target, source);
  EXPECT_EQ(mo->angle, R_PointToAngle2(source->x, source->y, dest->x, dest->y));
  EXPECT_EQ(mo->momx, FixedMul(speed, finecosine[mo->angle >> ANGLETOFINESHIFT]));
  EXPECT_EQ(mo->momy, FixedMul(speed, finesine[mo->angle >> ANGLETOFINESHIFT]));
  // The climb is the height difference divided by the tics of flight. At a speed of 10 units, for
  // example, 200 units take 20 tics, and a rise of 40 gives 2 per tic.
  EXPECT_EQ(mo->momz, 40 * U / (200 * U / speed));
  // Half a step out already.
  EXPECT_EQ(mo->x, 100 * U + (mo->momx >> 1));
  EXPECT_EQ(mo->z, 32 * U + (mo->momz >> 1));
  EXPECT_GE(mo->tics, 1);

  // From feet in the water it starts 22 up.
  source->flags2 |= MF2_FEETCLIPPED;
  // The first missile's momz serves here too, because the climb depends on the heights of the two
  // things' feet and their distance, not on the height at which the missile starts.
  EXPECT_EQ(P_SpawnMissile(source, dest, MT_TROOPSHOT)->z, 22 * U + (mo->momz >> 1));

  // Nothing to fire at, or nobody firing: a warning and no missile.
  harness::ConsoleCapture console;
  EXPECT_EQ(P_SpawnMissile(source, nullptr, MT_TROOPSHOT), nullptr);
  EXPECT_NE(console.text().find("WARNING - P_SpawnMissile"), std::string::npos);
}

TEST_F(MissileTest, AMissileBornInsideAWallExplodesAtOnce) {
  MapObject* source = spawn(506, 100, T_SOLID);  // 6 from the east wall
  MapObject* dest = spawn(600, 100, T_SOLID);     // (beyond it)
  // Set by hand without relinking, just to give an aim due east through the wall. The half step
  // taken at spawning then carries the missile into the wall 6 units away.
  dest->x = 700 * U;
  for (const uint8_t version : {uint8_t{200}, uint8_t{130}}) {
    SCOPED_TRACE(int(version));
    demoversion = version;
    // The exploded shot of the first pass is still in the ring with the same type, so the count is
    // taken anew before each shot.
    const size_t before = thingsOfType(MT_TROOPSHOT).size();
    MapObject* mo = P_SpawnMissile(source, dest, MT_TROOPSHOT);
    const std::vector<MapObject*> shots = thingsOfType(MT_TROOPSHOT);
    ASSERT_EQ(shots.size(), before + 1);
    MapObject* shot = shots.back();
    // Later versions return null for a missile that exploded at birth, although its object exists
    // in the ring; version 130 returns the exploded object itself.
    EXPECT_EQ(mo, version > 130 ? nullptr : shot);
    EXPECT_FALSE(shot->flags & MF_MISSILE);
    EXPECT_EQ(shot->momx, 0);
    EXPECT_EQ(shot->state, &states[S_TBALLX1]);
  }
}

TEST_F(MissileTest, AMissileMeetingAWallTakesItsDeathState) {
  MapObject* source = spawn(300, 100, T_SOLID);
  MapObject* dest = spawn(490, 100, T_SOLID);
  MapObject* mo = P_SpawnMissile(source, dest, MT_BRUISERSHOT);
  ASSERT_NE(mo, nullptr);
  // The target stands at x = 490, between the shooter and the wall at 512, and would be hit first
  // if it stayed.
  P_RemoveMobj(dest);
  // Movement is stepped directly, without running whole tics. The limit of 20 ends the loop should
  // the missile never explode.
  for (int tic = 0; tic < 20 && (mo->flags & MF_MISSILE); ++tic) P_XYMovement(mo);
  EXPECT_FALSE(mo->flags & MF_MISSILE);
  EXPECT_EQ(mo->state, &states[mobjinfo[MT_BRUISERSHOT].deathstate]);
  EXPECT_EQ(mo->momx, 0);
  EXPECT_LT(mo->x, 512 * U);
}

TEST_F(MissileTest, PlayerMissilesFollowTheAutoAimSwitchesAndThePitch) {
  playeringame[0] = 1;
  Player& p = players[0];
  p = Player{};
  MapObject* body = spawn(100, 100, MT_PLAYER);
  body->player = &p;
  p.mo = body;
  p.aiming = static_cast<int32_t>(ANG45 / 2);
  const Fixed speed = mobjinfo[MT_PLASMA].speed;
  // The pitch is stored signed. The cast to Angle before the shift keeps the table index from
  // going negative for a view below level.
  const Fixed pitchSine = finesine[static_cast<Angle>(p.aiming) >> ANGLETOFINESHIFT];
  const Fixed pitchCosine = finecosine[static_cast<Angle>(p.aiming) >> ANGLETOFINESHIFT];
  // Auto-aim counts when it is forced, or when it is both allowed and chosen by the player. With
  // no target found it then falls back to the pitch; otherwise the missile flies level.
  struct Case {
    const char* name;
    int force, allow, own;
    bool followsPitch;
  } cases[] = {
      {"forced auto-aim, no target: along the pitch", 1, 0, 0, true},
      {"the player's own auto-aim, allowed", 0, 1, 1, true},
      {"own auto-aim not allowed: level", 0, 0, 1, false},
      {"both off: level", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cv_forceautoaim.value = c.force;
    cv_allowautoaim.value = c.allow;
    p.autoaim = c.own;
    MapObject* mo = P_SPMAngle(body, MT_PLASMA, 0);
    ASSERT_NE(mo, nullptr);
    EXPECT_EQ(mo->momz, c.followsPitch ? FixedMul(speed, pitchSine) : 0);
    // The horizontal speed is scaled by the cosine of the pitch in each case, also where the
    // missile gets no vertical momentum.
    EXPECT_EQ(mo->momx, FixedMul(FixedMul(speed, finecosine[0]), pitchCosine));
  }
  // With a target in the window the missile climbs toward it.
  cv_forceautoaim.value = 1;
  // With a level pitch, upward momentum can come only from aiming at the target, whose feet are
  // 100 units up.
  p.aiming = 0;
  MapObject* high = spawn(400, 100, T_SOLID, 100 * U);
  MapObject* mo = P_SPMAngle(body, MT_PLASMA, 0);
  EXPECT_GT(mo->momz, 0);
  EXPECT_EQ(linetarget, high);
}

TEST_F(MissileTest, PredictedShotsLeadTheTargetWithinLimits) {
  cv_predictingmonsters.value = 1;
  MapObject* source = spawn(100, 100, T_SOLID);
  MapObject* dest = spawn(300, 100, T_SOLID);
  // The target is due east and walks north, so plain aim would give no northward momentum.
  dest->momy = 8 * U;
  MapObject* mo = P_SpawnMissile(source, dest, MT_TROOPSHOT);
  ASSERT_NE(mo, nullptr);
  EXPECT_GT(mo->momy, 0);  // aimed ahead of the walker

  // A missile patched to crawl, or not to move at all, and a target far
  // away that runs fast: the lead is capped and no division fails.
  for (const int32_t speed : {1, 0}) {
    // A speed of 1 is a single fixed-point step, not a map unit, so the flight time becomes
    // enormous; at 0 it cannot be computed by division at all.
    SCOPED_TRACE(speed);
    mobjinfo[MT_TROOPSHOT].speed = speed;
    dest->momx = 30 * U;
    dest->momy = 30 * U;
    EXPECT_NO_FATAL_FAILURE(P_SpawnMissile(source, dest, MT_TROOPSHOT));
  }
  cv_predictingmonsters.value = 0;
  // The speed is still 0 from the last pass of the loop, so this checks the unpredicted path with
  // a motionless missile.
  EXPECT_NE(P_SpawnMissile(source, dest, MT_TROOPSHOT), nullptr);
}

TEST_F(MissileTest, SeekersTurnTowardTheirTracerByAtMostTheirTurn) {
  MapObject* mo = spawn(100, 100, MT_TRACER);
  MapObject* prey = spawn(100, 300, T_SOLID);
  mo->angle = 0;
  // Without a tracer there is nothing to turn toward, and the result is false.
  EXPECT_FALSE(P_SeekerMissile(mo, ANG45 / 9, ANG45 / 3));
  P_SetTarget(&mo->tracer, prey);
  EXPECT_TRUE(P_SeekerMissile(mo, ANG45 / 9, ANG45 / 3));
  // The prey is due north, 90 degrees off, which exceeds the 5 degree threshold: half of it is 45,
  // and the limit cuts that to 15.
  EXPECT_EQ(mo->angle, ANG45 / 3);  // a quarter turn away: halved, then capped
  // Prey that can no longer be shot is given up: the call returns false and clears the tracer.
  prey->flags &= ~MF_SHOOTABLE;
  EXPECT_FALSE(P_SeekerMissile(mo, ANG45 / 9, ANG45 / 3));
  EXPECT_EQ(mo->tracer, nullptr);
}

// ---- Item respawn and map things ----------------------------------------------------

TEST_F(MissileTest, TakenItemsComeBackAfterTheirTimeWithAFog) {
  cv_respawnitem.value = 1;
  cv_respawnitemtime.value = 2;
  MapThing spot{};
  spot.x = 200;
  spot.y = 200;
  spot.type = 2011;  // stimpack
  spot.angle = 100;
  MapObject* item = spawn(200, 200, MT_MISC10);
  item->spawnpoint = &spot;
  // Set before the removal, because the removal queues the item with the current level time.
  leveltime = 10;
  P_RemoveMobj(item);
  ASSERT_NE(iquehead, iquetail);
  // Two seconds are 70 tics. The last call in the loop, at 79, is 69 tics after the removal; the
  // loop leaves leveltime at 80, where the item is due.
  for (leveltime = 10; leveltime < 10 + 70; ++leveltime) P_RespawnSpecials();
  EXPECT_TRUE(thingsOfType(MT_MISC10).empty());
  P_RespawnSpecials();
  const std::vector<MapObject*> back = thingsOfType(MT_MISC10);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->spawnpoint, &spot);
  // The angle is cut to whole steps of 45 degrees: 100 / 45 gives 2.
  EXPECT_EQ(back[0]->angle, ANG45 * 2);
  EXPECT_EQ(thingsOfType(MT_IFOG).size(), 1u);
  EXPECT_EQ(iquehead, iquetail);

  // A time too long to count in 32 bits never comes; an empty entry passes
  // with a warning.
  cv_respawnitemtime.value = 999999999;
  itemrespawnque[iquehead] = &spot;
  itemrespawntime[iquehead] = 0;
  iquehead = (iquehead + 1) % ITEMQUESIZE;
  leveltime = 100000000;
  P_RespawnSpecials();
  EXPECT_NE(iquehead, iquetail);
  // With a time of 0 the waiting entry is due at once. Its pointer is replaced by null, and the
  // entry must still be taken off the queue so that it cannot block those behind it.
  cv_respawnitemtime.value = 0;
  itemrespawnque[iquetail] = nullptr;
  harness::ConsoleCapture console;
  P_RespawnSpecials();
  EXPECT_NE(console.text().find("couldn't respawn a thing"), std::string::npos);
  EXPECT_EQ(iquehead, iquetail);
}

TEST_F(MissileTest, WeaponsComeBackAtOnceWhenDeathmatchStarts) {
  MapThing shotgun{}, clip{};
  shotgun.x = 100;
  shotgun.y = 100;
  shotgun.type = 2001;
  clip.x = 200;
  clip.y = 100;
  clip.type = 2007;
  // The shotgun sits between two clips, so taking it out has to close a gap in the middle of the
  // queue.
  for (MapThing* t : {&clip, &shotgun, &clip}) {
    itemrespawnque[iquehead] = t;
    itemrespawntime[iquehead] = 5;
    iquehead = (iquehead + 1) % ITEMQUESIZE;
  }
  P_RespawnWeapons();
  EXPECT_EQ(thingsOfType(MT_SHOTGUN).size(), 1u);
  EXPECT_TRUE(thingsOfType(MT_CLIP).empty());
  // Adding the size before the remainder keeps the count right when the head has wrapped round
  // below the tail.
  ASSERT_EQ((iquehead - iquetail + ITEMQUESIZE) % ITEMQUESIZE, 2);
  EXPECT_EQ(itemrespawnque[iquetail], &clip);
  EXPECT_EQ(itemrespawnque[(iquetail + 1) % ITEMQUESIZE], &clip);
}

TEST_F(MissileTest, MapThingsOfNoRowSpawnNothing) {
  for (const int16_t type : {int16_t{-1}, int16_t{-200}, int16_t{31999}}) {
    SCOPED_TRACE(type);
    MapThing thing{};
    thing.x = 100;
    thing.y = 100;
    thing.type = type;
    thing.options = 7;
    const size_t before = ring().size();
    harness::ConsoleCapture console;
    P_SpawnMapThing(&thing);
    // The ring counts thinkers of every kind, so an unchanged size shows that no object was
    // created, whatever its type.
    EXPECT_EQ(ring().size(), before);
    EXPECT_NE(console.text().find("P_SpawnMapThing: Unknown type"), std::string::npos);
  }
}
