// Object movement: split steps, clamping, friction, wind, gravity, floor and
// ceiling contact, missiles meeting walls and skies, and water contact.
#include <gtest/gtest.h>

#include "game/d_player.h"
#include "play/p_movement.h"
#include "p_world.h"
#include "render/r_main.h"

using namespace playworld;

// ---- Watching the real missile and splash code ----

namespace {
// A missile exploded when it lost its missile flag; the tests give missiles
// a death state that lasts, or one whose action ends the missile and the
// thing it hit.
bool exploded(const MapObject* mo) { return !(mo->flags & MF_MISSILE); }
MapObject* explosionKills = nullptr;
void endBoth(MapObject* mo) {
  if (explosionKills) P_RemoveMobj(explosionKills);
  P_RemoveMobj(mo);
}
constexpr int32_t ENDINGSTATE = S_TROO_STND2;
void giveMissilesADeath(bool ending) {
  mobjinfo[T_MISSILE].deathstate = ending ? ENDINGSTATE : TESTSTATE;
  states[ENDINGSTATE] = StateDef{SPR_TROO, 0, -1, {endBoth}, ENDINGSTATE};
}
// Splashes spawned in the level, with their heights.
std::vector<Fixed> splashHeights() {
  std::vector<Fixed> out;
  for (Thinker* t : ring()) {
    auto* mo = reinterpret_cast<MapObject*>(t);
    if (t->function == mobjThinkFunction() && mo->type == MT_SPLASH) out.push_back(mo->z);
  }
  return out;
}
}  // namespace

namespace {

struct MovementTest : ::testing::Test {
  TableGuard guard;
  int32_t gravity = cv_gravity.value;
  int32_t eye = cv_viewheight.value;
  void SetUp() override {
    cv_gravity.value = FRACUNIT;  // the defaults of the registered variables
    cv_viewheight.value = 41;
    explosionKills = nullptr;
    leveltime = 0;
  }
  void TearDown() override {
    cv_gravity.value = gravity;
    cv_viewheight.value = eye;
  }
  // One room 0..512 x 0..256, floor 0, ceiling 128.
  void loadRoom() {
    wadwriter::Map m;
    m.addRect(m.addSector({0, 128}), 0, 0, 512, 256);
    load(m);
    defineTestTypes();
  }
};

TEST_F(MovementTest, StepsAboveFifteenUnitsAreSplitInEitherDirection) {
  // A ridge 2 units wide and 64 high at x 100..102: a thing of radius 2 that
  // moves in one step jumps over it; one whose step is split lands on it
  // halfway and is stopped.
  wadwriter::Map m;
  const int floor = m.addSector({0, 128});
  const int ridge = m.addSector({64, 128});
  m.addRect(floor, 0, 0, 100, 256);
  m.addRect(ridge, 100, 0, 102, 256);
  m.addRect(floor, 102, 0, 256, 256);
  load(m);
  defineType(T_SOLID, 2, 16, MF_SOLID | MF_NOGRAVITY);

  struct Case {
    int startx;
    Fixed momx;
    Fixed endx;
  } cases[] = {
      {94, 15 * U, 109 * U},           // exactly fifteen units: one step over the ridge
      {94, 15 * U + 1, 94 * U},        // a bit more: two steps, the first blocked
      {108, -15 * U, 93 * U},          // westward, exactly fifteen units: one step over
      {108, -15 * U - 1, 108 * U},     // westward, a bit more: split too, the first blocked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.momx);
    MapObject* mo = spawn(c.startx, 128, T_SOLID);
    mo->z = mo->floorz = 0;
    mo->momx = c.momx;
    P_XYMovement(mo);
    EXPECT_EQ(mo->x, c.endx);
    P_RemoveMobj(mo);
  }
}

TEST_F(MovementTest, ClampingAndFrictionByPlace) {
  loadRoom();
  struct Case {
    const char* name;
    Fixed momx;
    Fixed z;  // above the floor
    uint32_t flags, flags2;
    uint32_t eflags;
    Fixed friction;
    uint8_t version;
    Fixed expect;
    Fixed frictionAfter;
  } cases[] = {
      {"floor", 10 * U, 0, 0, 0, 0, FRICTION, 200, FixedMul(10 * U, FRICTION), FRICTION},
      {"clamped", 100 * U, 0, 0, 0, 0, FRICTION, 200, FixedMul(30 * U, FRICTION), FRICTION},
      {"ice", 10 * U, 0, 0, 0, 0, 0xF000, 200, FixedMul(10 * U, 0xF000), FRICTION},
      {"ice, old rules", 10 * U, 0, 0, 0, 0, 0xF000, 131, FixedMul(10 * U, FRICTION), 0xF000},
      {"air", 10 * U, 40 * U, 0, 0, 0, FRICTION, 200, 10 * U, FRICTION},
      {"on a thing", 10 * U, 40 * U, 0, MF2_ONTHING, 0, FRICTION, 200, FixedMul(10 * U, FRICTION), FRICTION},
      {"under water", 10 * U, 40 * U, 0, 0, MFE_UNDERWATER, FRICTION, 200, FixedMul(10 * U, WATERFRICTION), FRICTION},
      {"missile", 10 * U, 0, MF_MISSILE, 0, 0, FRICTION, 200, 10 * U, FRICTION},
      {"all but still", 0xFFF, 0, 0, 0, 0, FRICTION, 200, 0, FRICTION},
      // A fast corpse slides on until it rests on its own floor.
      {"corpse on a thing", 10 * U, 40 * U, MF_CORPSE, MF2_ONTHING, 0, FRICTION, 200, 10 * U, FRICTION},
      {"slow corpse on a thing", 0x3000, 40 * U, MF_CORPSE, MF2_ONTHING, 0, FRICTION, 200, FixedMul(0x3000, FRICTION),
       FRICTION},
      {"corpse on its floor", 10 * U, 0, MF_CORPSE, 0, 0, FRICTION, 200, FixedMul(10 * U, FRICTION), FRICTION},
      {"corpse on a thing, old rules", 10 * U, 40 * U, MF_CORPSE, MF2_ONTHING, 0, FRICTION, 131,
       FixedMul(10 * U, FRICTION), FRICTION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    demoversion = c.version;
    MapObject* mo = spawn(200, 128, T_SOLID);
    mo->flags |= c.flags | MF_NOGRAVITY;
    mo->flags2 |= c.flags2;
    mo->eflags |= c.eflags;
    mo->z = c.z;
    mo->friction = c.friction;
    mo->momx = c.momx;
    P_XYMovement(mo);
    EXPECT_EQ(mo->momx, c.expect);
    EXPECT_EQ(mo->friction, c.frictionAfter);
    P_RemoveMobj(mo);
  }
}

TEST_F(MovementTest, AThingThatDidNotMoveGetsNormalFrictionEvenOnIce) {
  loadRoom();
  MapObject* mo = spawn(200, 128, T_SOLID);
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved);
    mo->friction = 0xF000;
    mo->momx = 10 * U;
    P_XYFriction(mo, mo->x - (moved ? U : 0), mo->y, false);
    EXPECT_EQ(mo->momx, FixedMul(10 * U, moved ? 0xF000 : FRICTION));
    EXPECT_EQ(mo->friction, FRICTION);
  }
}

TEST_F(MovementTest, AMissileEndedByItsExplosionIsNotMovedOn) {
  // A thirty-unit step is split; the first half hits a thing, the explosion
  // ends both; the second half would be free, but the missile is gone.
  loadRoom();
  MapObject* target = spawn(300, 128, T_SOLID);
  giveMissilesADeath(true);
  MapObject* mo = spawn(262, 128, T_MISSILE, 20 * U);
  mo->momx = 30 * U;
  explosionKills = target;
  P_XYMovement(mo);
  ASSERT_TRUE(exploded(mo));
  EXPECT_TRUE(P_MobjRemoved(mo));
  EXPECT_EQ(mo->x, 262 * U);
  for (MapObject* left : sectorThings(&sectors[0])) EXPECT_EQ(left->type, MT_BLOOD);  // only the hit's blood
}

TEST_F(MovementTest, FloatersRiseAndSinkTowardTheirTarget) {
  loadRoom();
  struct Case {
    const char* name;
    Fixed z;
    int targetx;
    Fixed targetz;
    uint32_t flags;
    Fixed expectZ;
  } cases[] = {
      {"rises when near enough", 0, 300, 64 * U, 0, 4 * U},    // 92 up, 200 away
      {"level when far", 0, 400, 64 * U, 0, 0},                // 92 up, 300 away
      {"sinks", 60 * U, 180, 0, 0, 56 * U},                    // 32 down, 80 away
      {"level when far below", 60 * U, 200, 0, 0, 60 * U},     // 32 down, 100 away
      {"not while it floats already", 0, 300, 64 * U, MF_INFLOAT, 0},
      {"not while charging", 0, 300, 64 * U, MF_SKULLFLY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapObject* target = spawn(c.targetx, 128, T_SOLID, c.targetz);
    MapObject* mo = spawn(100, 128, T_SOLID, c.z);
    mo->flags |= MF_FLOAT | MF_NOGRAVITY | c.flags;
    P_SetTarget(&mo->target, target);
    P_ZMovement(mo);
    EXPECT_EQ(mo->z, c.expectZ);
    P_RemoveMobj(mo);
    P_RemoveMobj(target);
  }
}

TEST_F(MovementTest, APlayerThatLetsGoStopsAndStandsButNotWhileItPushes) {
  loadRoom();
  Player player{};
  MapObject* mo = spawn(200, 128, T_SOLID);
  mo->player = &player;
  P_SetMobjStateNF(mo, S_PLAY_RUN3);
  mo->momx = 0x800;
  mo->momy = -0x800;
  player.cmd.forwardmove = 10;
  P_XYMovement(mo);
  EXPECT_NE(mo->momx, 0);
  EXPECT_EQ(mo->state, &states[S_PLAY_RUN3]);

  player.cmd.forwardmove = 0;
  P_XYMovement(mo);
  EXPECT_EQ(mo->momx, 0);
  EXPECT_EQ(mo->momy, 0);
  EXPECT_EQ(mo->state, &states[S_PLAY]);
}

TEST_F(MovementTest, WindSectorsPushByDirectionAndStrength) {
  loadRoom();
  struct Case {
    int special;
    int dx, dy;  // direction of the push
    Fixed strength;
  } cases[] = {
      {40, 1, 0, 0x2800}, {42, 1, 0, 0xC800}, {43, 0, 1, 0x2800},  {45, 0, 1, 0xC800},
      {47, 0, -1, 0x5000}, {49, -1, 0, 0x2800}, {51, -1, 0, 0xC800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.special);
    sectors[0].special = static_cast<int16_t>(c.special);
    MapObject* mo = spawn(256, 128, T_SOLID);
    mo->flags2 |= MF2_WINDTHRUST;
    mo->momx = 1;  // wind only moves things already in motion
    const Fixed x0 = mo->x, y0 = mo->y;
    P_XYMovement(mo);
    EXPECT_NEAR(mo->x - x0 - 1, c.dx * c.strength, 64);  // the table sines are not exact
    EXPECT_NEAR(mo->y - y0, c.dy * c.strength, 64);
    P_RemoveMobj(mo);
  }
  sectors[0].special = 0;
  MapObject* calm = spawn(256, 128, T_SOLID);
  calm->flags2 |= MF2_WINDTHRUST;
  calm->momx = 1;
  P_XYMovement(calm);
  EXPECT_EQ(calm->y, 128 * U);
}

TEST_F(MovementTest, GravityFloorAndCeilingContact) {
  loadRoom();
  const Fixed g = cv_gravity.value;
  ASSERT_EQ(g, FRACUNIT);
  struct Case {
    const char* name;
    Fixed z, momz;
    uint32_t flags, flags2, eflags;
    Fixed expectZ, expectMomz;
  } cases[] = {
      {"starts to fall", 64 * U, 0, 0, 0, 0, 64 * U, -2 * g},
      {"keeps falling", 64 * U, -2 * g, 0, 0, 0, 62 * U, -3 * g},
      {"low gravity", 64 * U, 0, 0, MF2_LOWGRAVITY, 0, 64 * U, -2 * (g >> 3)},
      {"no gravity", 64 * U, 0, MF_NOGRAVITY, 0, 0, 64 * U, 0},
      {"sinks in deep water", 64 * U, 0, 0, 0, MFE_UNDERWATER, 64 * U, FixedMul(-(g >> 2), WATERFRICTION)},
      {"swimmer holds", 64 * U, 0, 0, 0, MFE_UNDERWATER | MFE_SWIMMING, 64 * U, 0},
      {"lands", 4 * U, -10 * U, 0, 0, 0, 0, 0},
      {"a charge bounces off the floor", 4 * U, -10 * U, MF_SKULLFLY, 0, 0, 0, 10 * U},
      {"head hits the ceiling", 100 * U, 5 * U, 0, 0, 0, 72 * U, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapObject* mo = spawn(200, 128, T_SOLID);  // 56 high
    mo->z = c.z;
    mo->momz = c.momz;
    mo->flags |= c.flags;
    mo->flags2 |= c.flags2;
    mo->eflags |= c.eflags;
    P_ZMovement(mo);
    EXPECT_EQ(mo->z, c.expectZ);
    EXPECT_EQ(mo->momz, c.expectMomz);
    P_RemoveMobj(mo);
  }
}

TEST_F(MovementTest, AChargeStoppedDeadEnds) {
  loadRoom();
  MapObject* mo = spawn(200, 128, T_SOLID);
  mo->flags |= MF_SKULLFLY;
  P_SetMobjStateNF(mo, S_PLAY);
  mo->momx = 5 * U;
  P_XYMovement(mo);
  EXPECT_NE(mo->flags & MF_SKULLFLY, 0u);  // still moving: still charging

  mo->momx = 0;
  mo->momz = 3 * U;
  P_XYMovement(mo);
  EXPECT_EQ(mo->flags & MF_SKULLFLY, 0u);
  EXPECT_EQ(mo->momz, 0);
  EXPECT_EQ(mo->state, &states[TESTSTATE]);
}

TEST_F(MovementTest, MissilesMeetingFloorsAndCeilings) {
  struct Case {
    const char* name;
    bool sky;
    Fixed z, momz;
    uint32_t flags, flags2;
    uint8_t version;
    bool explodes, removed;
    Fixed expectMomz;
  } cases[] = {
      {"into the floor", false, 4 * U, -10 * U, 0, 0, 200, true, false, 0},
      {"through the floor", false, 4 * U, -10 * U, MF_NOCLIP, 0, 200, false, false, 0},
      {"bouncing off the floor", false, 4 * U, -10 * U, 0, MF2_FLOORBOUNCE, 200, false, false, 10 * U},
      {"into the ceiling", false, 110 * U, 20 * U, 0, 0, 200, true, false, 0},
      {"into the sky", true, 110 * U, 20 * U, 0, 0, 200, false, true, 0},
      {"into the sky, old rules", true, 110 * U, 20 * U, 0, 0, 128, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wadwriter::Map m;
    m.addRect(m.addSector({0, 128, "FLOOR", c.sky ? "F_SKY1" : "CEIL"}), 0, 0, 512, 256);
    load(m);
    defineTestTypes();
    giveMissilesADeath(false);
    demoversion = c.version;
    MapObject* mo = spawn(200, 128, T_MISSILE, c.z);
    mo->flags |= c.flags;
    mo->flags2 |= c.flags2;
    mo->momz = c.momz;
    P_ZMovement(mo);
    EXPECT_EQ(!c.removed && exploded(mo), c.explodes);
    EXPECT_EQ(P_MobjRemoved(mo), c.removed);
    if (!c.removed) {
      EXPECT_EQ(mo->momz, c.expectMomz);
    }
    if (c.momz < 0) {
      EXPECT_EQ(mo->z, 0);
    }
  }
}

TEST_F(MovementTest, APlayersEyeDipsOnHardLandingsAndStepsUp) {
  loadRoom();
  Player player{};
  MapObject* mo = spawn(200, 128, T_SOLID);
  mo->player = &player;
  player.viewheight = 41 * U;

  mo->z = 12 * U;
  mo->momz = -16 * U;
  P_ZMovement(mo);
  EXPECT_EQ(mo->z, 0);
  EXPECT_EQ(player.deltaviewheight, -2 * U);

  // A soft landing leaves the eye alone.
  player.deltaviewheight = 0;
  mo->z = 4 * U;
  mo->momz = -6 * U;
  P_ZMovement(mo);
  EXPECT_EQ(player.deltaviewheight, 0);

  // The floor rose under the body (a step): the eye starts lower and rises back.
  mo->floorz = 16 * U;
  P_ZMovement(mo);
  EXPECT_EQ(mo->z, 16 * U);
  EXPECT_EQ(player.viewheight, 25 * U);
  EXPECT_EQ(player.deltaviewheight, 2 * U);
}

TEST_F(MovementTest, MissilesVanishIntoOpenSkyAndExplodeElsewhere) {
  // Room A with a sky ceiling at 128 beside room B with a ceiling at 64,
  // under the sky or not.
  for (const bool skyB : {true, false}) {
    SCOPED_TRACE(skyB);
    wadwriter::Map m;
    const int a = m.addSector({0, 128, "FLOOR", "F_SKY1"});
    const int b = m.addSector({0, 64, "FLOOR", skyB ? "F_SKY1" : "CEIL"});
    m.addRect(a, 0, 0, 256, 256);
    m.addRect(b, 256, 0, 512, 256);
    load(m);
    defineTestTypes();
    giveMissilesADeath(false);
    MapObject* mo = spawn(230, 128, T_MISSILE, 100 * U);
    mo->momx = 20 * U;
    P_XYMovement(mo);
    EXPECT_EQ(P_MobjRemoved(mo), skyB);
    EXPECT_EQ(exploded(mo), !skyB);
  }
  // A plain wall: the missile explodes where it is.
  loadRoom();
  giveMissilesADeath(false);
  MapObject* mo = spawn(500, 128, T_MISSILE, 40 * U);
  mo->momx = 20 * U;
  P_XYMovement(mo);
  EXPECT_FALSE(P_MobjRemoved(mo));
  ASSERT_TRUE(exploded(mo));
  EXPECT_LE(mo->x, 504 * U);
}

TEST_F(MovementTest, WaterBitsFollowTheSurfaceAndSplashOnEntry) {
  // Room A holds the thing; room B serves as the height-transfer control
  // sector whose floor is the water surface.
  wadwriter::Map m;
  m.addRect(m.addSector({0, 128}), 0, 0, 256, 256);
  m.addRect(m.addSector({0, 128}), 256, 0, 512, 256);
  load(m);
  defineTestTypes();
  struct Case {
    const char* name;
    int16_t floortype;
    int32_t heightsec, mode;
    Fixed surface;  // floor of the control sector
    uint32_t expect;
  } cases[] = {
      {"dry", FLOOR_SOLID, -1, 0, 0, 0},
      {"water floor", FLOOR_WATER, -1, 0, 0, MFE_TOUCHWATER},
      {"waist deep", FLOOR_SOLID, 1, 1, 20 * U, MFE_TOUCHWATER},
      {"over the head", FLOOR_SOLID, 1, 1, 64 * U, MFE_UNDERWATER},
      {"chest deep", FLOOR_SOLID, 1, 1, 40 * U, MFE_TOUCHWATER | MFE_UNDERWATER},
      {"other transfer mode", FLOOR_SOLID, 1, 2, 64 * U, 0},
  };
  for (const uint8_t version : {uint8_t{200}, uint8_t{131}}) {
    demoversion = version;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " version " + std::to_string(version));
      sectors[0].floortype = c.floortype;
      sectors[0].heightsec = c.heightsec;
      sectors[0].altheightsec = c.mode;
      sectors[1].floorheight = c.surface;
      MapObject* mo = spawn(128, 128, T_SOLID);  // 56 high, on the floor
      mo->eflags |= MFE_TOUCHWATER | MFE_UNDERWATER;  // left over: must be recomputed
      P_MobjCheckWater(mo);
      EXPECT_EQ(mo->eflags & (MFE_TOUCHWATER | MFE_UNDERWATER), c.expect);
      EXPECT_TRUE(splashHeights().empty());  // it was in the water already

      mo->eflags &= ~(MFE_TOUCHWATER | MFE_UNDERWATER);
      P_MobjCheckWater(mo);
      // The splash shows where the surface meets the body (56 high).
      const Fixed surface = c.floortype == FLOOR_WATER ? 0x4000 : c.surface;
      const bool splash = c.expect && version <= 131 && surface <= 56 * U;
      const std::vector<Fixed> heights = splashHeights();
      ASSERT_EQ(heights.size(), splash ? 1u : 0u);
      if (splash) {
        EXPECT_EQ(heights[0], surface);
      }
      P_RemoveMobj(mo);
      for (Thinker* t : ring()) {
        auto* other = reinterpret_cast<MapObject*>(t);
        if (t->function == mobjThinkFunction() && other->type == MT_SPLASH) P_RemoveMobj(other);
      }
    }
  }
  sectors[0].heightsec = -1;
}

TEST_F(MovementTest, SolidThreeDFloorsBoundThingsAndWaterOnesWetThem) {
  loadRoom();
  Fixed top = 64 * U, bottom = 48 * U;
  FakeFloor ff{};
  ff.topheight = &top;
  ff.bottomheight = &bottom;
  ff.flags = FF_EXISTS | FF_SOLID;
  sectors[0].ffloors = &ff;

  // Middle (28 units up) above the floor's middle (56): it lands on the top.
  MapObject* above = spawn(200, 128, T_SOLID, 70 * U);
  above->momz = -10 * U;
  P_ZMovement(above);
  EXPECT_EQ(above->floorz, 64 * U);
  EXPECT_EQ(above->z, 64 * U);
  // Below it the bottom is the ceiling.
  MapObject* below = spawn(300, 128, T_SOLID, 0);
  below->momz = 10 * U;
  P_ZMovement(below);
  EXPECT_EQ(below->ceilingz, 48 * U);
  EXPECT_EQ(below->z, 48 * U - below->height);
  EXPECT_EQ(below->momz, 0);

  // A swimmable one from 0 to 100: the type's height (56) decides.
  ff.flags = FF_EXISTS | 0x10;
  top = 100 * U;
  bottom = 0;
  demoversion = 200;
  struct Case {
    Fixed z;
    uint32_t expect;
  } cases[] = {
      {0, MFE_UNDERWATER},                        // wholly in it
      {60 * U, MFE_TOUCHWATER | MFE_UNDERWATER},  // head out, middle in
      {80 * U, MFE_TOUCHWATER},                   // middle out
      {100 * U, 0},                               // on its surface
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    MapObject* mo = spawn(400, 128, T_SOLID, c.z);
    P_MobjCheckWater(mo);
    EXPECT_EQ(mo->eflags & (MFE_TOUCHWATER | MFE_UNDERWATER), c.expect);
    P_RemoveMobj(mo);
  }
  sectors[0].ffloors = nullptr;
}

}  // namespace
