// Player movement on generated levels: walking and turning by the tic
// command, thrust on the ground, in the air and in water, jumping, stairs,
// walls and ledges, the eye height, freezing, the chase camera, the death
// view, weapon slots and power timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/d_player.h"
#include "game/g_game.h"
#include "front/hu_stuff.h"
#include "play/p_movement.h"
#include "play/p_user.h"
#include "p_world.h"
#include "render/r_main.h"
#include "render/r_point.h"
#include "core/tables.h"

using namespace playworld;

namespace {

struct PlayerTest : ::testing::Test {
  TableGuard guard;
  int32_t saved[5] = {cv_gravity.value, cv_viewheight.value, cv_cam_dist.value, cv_cam_height.value,
                      cv_cam_speed.value};
  Player* p = &players[0];
  MapObject* body = nullptr;
  MapThing start{};

  void SetUp() override {
    // The defaults of the registered variables.
    cv_gravity.value = FRACUNIT;
    cv_viewheight.value = 41;
    cv_cam_dist.value = 128 * U;
    cv_cam_height.value = 20 * U;
    cv_cam_speed.value = FRACUNIT / 4;
    camera = Camera{};
    leveltime = 0;
  }
  void TearDown() override {
    cv_gravity.value = saved[0];
    cv_viewheight.value = saved[1];
    cv_cam_dist.value = saved[2];
    cv_cam_height.value = saved[3];
    cv_cam_speed.value = saved[4];
    camera = Camera{};
    playeringame[0] = 0;
  }

  // Loads the map and puts player 1 at x, y facing `angle` degrees.
  void enter(const wadwriter::Map& map, int x, int y, int angle = 0) {
    playeringame[0] = 0;
    load(map);
    players[0] = Player{};
    playeringame[0] = 1;
    start = MapThing{static_cast<int16_t>(x), static_cast<int16_t>(y), 0, static_cast<int16_t>(angle), 1, 7, nullptr};
    P_SpawnPlayer(&start);
    body = p->mo;
    ASSERT_NE(body, nullptr);
  }
  // One open room 0..1024 x 0..512, floor 0, ceiling 128.
  void enterRoom(int x = 512, int y = 256, int angle = 0) {
    wadwriter::Map m;
    m.addRect(m.addSector({0, 128}), 0, 0, 1024, 512);
    enter(m, x, y, angle);
  }
  void hold(int8_t forward, int8_t side, int16_t turn, int tics, uint16_t buttons = 0) {
    for (int i = 0; i < tics; ++i) {
      p->cmd = TicCommand{forward, side, turn, 0, buttons, 0, 0};
      P_Ticker();
    }
  }
  void letGo(int tics) { hold(0, 0, p->cmd.angleturn, tics); }
};

TEST_F(PlayerTest, WalksAndStrafesWhereTheCommandPoints) {
  struct Case {
    int8_t forward, side;
    int16_t turn;
    int dx, dy;  // expected direction
  } cases[] = {
      {50, 0, 0, 1, 0},  {50, 0, 0x4000, 0, 1}, {50, 0, -0x8000, -1, 0}, {50, 0, -0x4000, 0, -1},
      {-50, 0, 0, -1, 0}, {0, 40, 0, 0, -1},     {0, -40, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.forward} << " " << int{c.side} << " " << c.turn);
    enterRoom();
    hold(c.forward, c.side, c.turn, 10);
    EXPECT_EQ(body->angle, static_cast<Angle>(static_cast<uint16_t>(c.turn)) << 16);
    const double dx = (body->x - 512.0 * U) / U;
    const double dy = (body->y - 256.0 * U) / U;
    EXPECT_GT(dx * c.dx + dy * c.dy, 40.0);              // well along the direction
    EXPECT_LT(std::abs(dx * c.dy - dy * c.dx), 1.0);  // and not across it
    // Letting go stops the player within two seconds, running animation ended.
    letGo(70);
    EXPECT_EQ(body->momx, 0);
    EXPECT_EQ(body->momy, 0);
    EXPECT_EQ(body->state, &states[S_PLAY]);
  }
}

TEST_F(PlayerTest, ThrustOnTheGroundInTheAirAndInWater) {
  enterRoom();
  const Fixed full = 25 * 2048;
  struct Case {
    const char* name;
    Fixed z;
    uint32_t eflags;
    int16_t special;
    Fixed expect;
  } cases[] = {
      {"ground", 0, 0, 0, full},
      {"air", 40 * U, 0, 0, full >> 3},
      {"wading", 0, MFE_UNDERWATER, 0, full * 3 / 4},
      {"swimming", 40 * U, MFE_UNDERWATER, 0, full / 2},
      {"slime", 0, 0, 15, full >> 2},
      {"in the air over slime", 40 * U, 0, 15, full >> 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sectors[0].special = c.special;
    body->z = c.z;
    body->momx = body->momy = body->momz = 0;
    body->eflags = (body->eflags & ~(MFE_UNDERWATER | MFE_SWIMMING)) | c.eflags;
    p->cmd = TicCommand{25, 0, 0, 0, 0, 0, 0};
    P_MovePlayer(p);
    EXPECT_EQ(body->momx, FixedMul(c.expect, finecosine[0]));
    EXPECT_EQ(body->momy, FixedMul(c.expect, finesine[0]));
    // Swimming forward with a level pitch does not rise or sink.
    EXPECT_EQ(body->momz, 0);
    EXPECT_EQ(body->eflags & MFE_SWIMMING, 0u);
  }
  sectors[0].special = 0;

  // Swimming forward looking 45 degrees up rises by the sine of the pitch.
  body->z = 40 * U;
  body->momx = body->momy = body->momz = 0;
  body->eflags |= MFE_UNDERWATER;
  p->cmd = TicCommand{25, 0, 0, 0x2000, 0, 0, 0};
  P_MovePlayer(p);
  EXPECT_EQ(body->momz, FixedMul(full / 2 * 50, finesine[FINEANGLES / 8] >> 5));
  EXPECT_GT(body->momz, 0);
  EXPECT_NE(body->eflags & MFE_SWIMMING, 0u);
}

TEST_F(PlayerTest, JumpsOncePerPressUnlessFlying) {
  enterRoom();
  auto tic = [&](bool button) {
    body->z = body->floorz;  // back on the ground every tic
    body->momz = 0;
    p->cmd = TicCommand{0, 0, 0, 0, static_cast<uint16_t>(button ? BT_JUMP : 0), 0, 0};
    P_MovePlayer(p);
    return body->momz;
  };
  EXPECT_EQ(tic(true), 6 * U);
  EXPECT_EQ(tic(true), 0);  // held: no second jump
  EXPECT_EQ(tic(false), 0);
  EXPECT_EQ(tic(true), 6 * U);  // pressed again
  p->cheats |= CF_FLYAROUND;
  tic(false);
  EXPECT_EQ(tic(true), 6 * U);
  EXPECT_EQ(tic(true), 6 * U);  // flying: every tic held rises
}

// Stairs of 16 units up to a landing at 48, east of a room at 0.
wadwriter::Map stairs() {
  wadwriter::Map m;
  const int low = m.addSector({0, 200});
  const int s1 = m.addSector({16, 200});
  const int s2 = m.addSector({32, 200});
  const int top = m.addSector({48, 200});
  m.addRect(low, 0, 0, 256, 256);
  m.addRect(s1, 256, 0, 288, 256);
  m.addRect(s2, 288, 0, 320, 256);
  m.addRect(top, 320, 0, 640, 256);
  return m;
}

TEST_F(PlayerTest, ClimbsStairsAndTheEyeCatchesUp) {
  enter(stairs(), 128, 128);
  Fixed lowestEye = MAXINT;
  for (int i = 0; i < 35; ++i) {
    hold(50, 0, 0, 1);
    if (body->x > 256 * U) lowestEye = std::min(lowestEye, p->viewz - body->z);
  }
  EXPECT_GT(body->x, 340 * U);
  EXPECT_EQ(body->z, 48 * U);
  EXPECT_EQ(body->floorz, 48 * U);
  // Each step up dips the eye below its height, at most by the step below
  // half the body (the eye is placed before the body climbs).
  EXPECT_LT(lowestEye, 41 * U);
  EXPECT_GE(lowestEye, (28 - 16) * U);
  letGo(70);
  EXPECT_NEAR(p->viewz, body->z + 41 * U, 1);
}

TEST_F(PlayerTest, AStepTooHighBlocksAndALedgeIsFallenFrom) {
  {
    wadwriter::Map m;
    m.addRect(m.addSector({0, 200}), 0, 0, 256, 256);
    m.addRect(m.addSector({32, 200}), 256, 0, 512, 256);
    enter(m, 128, 128);
    hold(50, 0, 0, 35);
    EXPECT_LE(body->x, 240 * U);
    EXPECT_EQ(body->z, 0);
  }
  {
    wadwriter::Map m;
    m.addRect(m.addSector({64, 200}), 0, 0, 256, 256);
    m.addRect(m.addSector({0, 200}), 256, 0, 768, 256);
    enter(m, 200, 128);
    bool inAir = false;
    for (int i = 0; i < 35; ++i) {
      hold(50, 0, 0, 1);
      if (body->z > body->floorz) {
        inAir = true;
        EXPECT_LE(body->momz, 0);
      }
    }
    EXPECT_TRUE(inAir);
    EXPECT_EQ(body->z, 0);
    EXPECT_GT(body->x, 300 * U);
  }
}

TEST_F(PlayerTest, WalkingIntoAWallAtAnAngleSlidesAlongIt) {
  enterRoom(200, 440);
  hold(50, 0, 0x2000, 35);  // north-east, into the north wall
  EXPECT_GT(body->x, 400 * U);
  EXPECT_GE(body->y, 440 * U);
  EXPECT_LE(body->y, (512 - 16) * U);
}

TEST_F(PlayerTest, WalkingBobsTheEyeWithinTheBody) {
  enterRoom(100, 256);
  EXPECT_EQ(p->viewz, body->z + 41 * U);
  Fixed lo = MAXINT, hi = MININT;
  for (int i = 0; i < 40; ++i) {
    hold(50, 0, 0, 1);
    if (i < 10) continue;
    lo = std::min(lo, p->viewz - body->z);
    hi = std::max(hi, p->viewz - body->z);
    EXPECT_LE(p->bob, 16 * U);
  }
  EXPECT_GT(hi - lo, 4 * U);  // it bobs visibly
  EXPECT_GE(lo, 28 * U);
  EXPECT_LE(hi, 70 * U);
}

TEST_F(PlayerTest, TheEyeMovesHalfwayToItsHeightWithinTheBody) {
  // A still body 56 high on the floor: the eye height 41 is the goal, and
  // the eye stays between 28 and 70 above the feet.
  enterRoom();
  struct Case {
    Fixed from, to;
  } cases[] = {
      {20 * U, 20 * U + 21 * U / 2}, {60 * U, 60 * U - 19 * U / 2}, {41 * U, 41 * U},
      {0, 28 * U},                    {120 * U, 70 * U},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from / double(U));
    p->viewz = body->z + c.from;
    P_CalcHeight(p);
    EXPECT_EQ(p->viewz - body->z, c.to);
  }
  // A dead player's eye is its view height over the body, whatever it was.
  p->playerstate = PST_DEAD;
  p->viewheight = 6 * U;
  P_CalcHeight(p);
  EXPECT_EQ(p->viewz, body->z + 6 * U);
  p->playerstate = PST_LIVE;
}

TEST_F(PlayerTest, TheNoClippingCheatAndTheChainsawLunge) {
  enterRoom();
  p->cheats |= CF_NOCLIP;
  hold(0, 0, 0, 1);
  EXPECT_NE(body->flags & MF_NOCLIP, 0u);
  p->cheats &= ~CF_NOCLIP;
  body->flags |= MF_JUSTATTACKED;
  hold(0, 20, 0, 1);  // the lunge overrides the command
  EXPECT_EQ(body->flags & (MF_NOCLIP | MF_JUSTATTACKED), 0u);
  EXPECT_EQ(p->cmd.forwardmove, 100);
  EXPECT_EQ(p->cmd.sidemove, 0);
  EXPECT_GT(body->x, 512 * U);
  EXPECT_NEAR(body->y, 256 * U, U / 16);  // the table sines are not exact
}

TEST_F(PlayerTest, TheBobOfAFlungBodyEndsAtItsLimit) {
  // Squares of these speeds do not fit 32 bits.
  enterRoom();
  for (const Fixed mom : {200 * U, -200 * U, 1000 * U}) {
    SCOPED_TRACE(mom / U);
    body->momx = mom;
    body->momy = mom / 2;
    P_CalcHeight(p);
    EXPECT_EQ(p->bob, 16 * U);
  }
}

TEST_F(PlayerTest, TheEyeStaysUnderALowCeiling) {
  cv_viewheight.value = 56;
  wadwriter::Map m;
  m.addRect(m.addSector({0, 58}), 0, 0, 256, 256);
  enter(m, 128, 128);
  letGo(10);
  EXPECT_EQ(p->viewz, 54 * U);
}

TEST_F(PlayerTest, AFrozenPlayerDoesNotMoveButItsViewGoesOn) {
  enterRoom();
  body->reactiontime = 5;
  p->viewz = body->z + 20 * U;
  hold(50, 0, 0x4000, 5);
  EXPECT_EQ(body->x, 512 * U);
  EXPECT_EQ(body->y, 256 * U);
  EXPECT_EQ(body->angle, 0u);
  EXPECT_EQ(body->reactiontime, 0);
  EXPECT_GT(p->viewz, body->z + 38 * U);
  hold(50, 0, 0x4000, 1);
  EXPECT_GT(body->momy, 0);
}

TEST_F(PlayerTest, TheChaseCameraFollowsBehindAndLeavesTheEyeAlone) {
  enterRoom(300, 256);
  P_ResetCamera(p);
  ASSERT_NE(camera.mo, nullptr);
  EXPECT_EQ(camera.chase, 1);
  EXPECT_EQ(camera.mo->type, MT_CHASECAM);
  EXPECT_EQ(camera.mo->z, body->z + 41 * U);
  MapObject* const cam = camera.mo;
  p->viewz = 12345;
  hold(20, 0, 0, 35);
  letGo(70);
  EXPECT_EQ(p->viewz, 12345);
  EXPECT_EQ(camera.mo, cam);  // the same object all along
  // It settles about cam_dist behind and cam_height above the eye, looking ahead.
  EXPECT_NEAR((body->x - cam->x) / double(U), 128, 4);
  EXPECT_NEAR((body->y - cam->y) / double(U), 0, 1);
  EXPECT_NEAR((cam->z - body->z) / double(U), 61, 2);
  EXPECT_LT(std::abs(static_cast<int32_t>(cam->angle)), static_cast<int32_t>(ANG90 / 90));  // within a degree of east
  // Tilted down at the body's middle 64 units ahead: about 33 down over 192.
  const double pitch = static_cast<int32_t>(camera.aiming) * 360.0 / 4294967296.0;
  EXPECT_NEAR(pitch, -std::atan2(33.0, 192.0) * 180 / M_PI, 1.0);

  // Putting the camera back at the player reuses the object.
  P_ResetCamera(p);
  EXPECT_EQ(camera.mo, cam);
  EXPECT_EQ(cam->x, body->x);
}

TEST_F(PlayerTest, TheChaseCameraKeepsUnderCeilingsAndInsideWalls) {
  // A ceiling at 72: the camera's own height (16) and 11 units more under
  // it, 45 instead of the 61 it would take.
  wadwriter::Map m;
  m.addRect(m.addSector({0, 72}), 0, 0, 1024, 512);
  enter(m, 60, 256);  // backed against the west wall
  P_ResetCamera(p);
  letGo(70);
  MapObject* const cam = camera.mo;
  EXPECT_NEAR(cam->z / double(U), 45, 1);
  // Walls stop it: it stays in the room instead of 128 units behind.
  EXPECT_GE(cam->x, 20 * U);
}

TEST_F(PlayerTest, TheChaseCameraIsReplacedWhenItsObjectIsGone) {
  enterRoom(300, 256);
  defineTestTypes();
  // A pointer left from an earlier level whose memory now holds a monster.
  MapObject* const monster = spawn(700, 256, T_SOLID);
  camera.mo = monster;
  P_ResetCamera(p);
  ASSERT_NE(camera.mo, monster);
  EXPECT_EQ(camera.mo->type, MT_CHASECAM);
  EXPECT_EQ(monster->x, 700 * U);

  // A camera removed in play is replaced on the next tic.
  MapObject* const old = camera.mo;
  P_RemoveMobj(old);
  hold(0, 0, 0, 1);
  ASSERT_NE(camera.mo, old);
  EXPECT_FALSE(P_MobjRemoved(camera.mo));
  EXPECT_EQ(camera.mo->type, MT_CHASECAM);
}

TEST_F(PlayerTest, ADeadPlayerSinksFacesItsKillerAndRisesOnUse) {
  enterRoom();
  defineTestTypes();
  p->playerstate = PST_DEAD;
  p->damagecount = 10;
  p->attacker = spawn(512 + 200, 256 + 10, T_SOLID, 64 * U);  // about 3 degrees to the left, above
  p->attacker->flags |= MF_NOGRAVITY;
  hold(0, 0, 0, 1);
  EXPECT_EQ(body->angle, R_PointToAngle2(body->x, body->y, p->attacker->x, p->attacker->y));
  EXPECT_EQ(p->damagecount, 9);
  EXPECT_EQ(p->aiming, (64 * U) >> 17);  // looks up at it
  EXPECT_EQ(playerdeadview, 1);

  p->attacker->y = (256 + 200) * U;  // far to the left now: turn 5 degrees a tic
  const Angle before = body->angle;
  hold(0, 0, 0, 1);
  EXPECT_EQ(body->angle - before, 0x38E38E3u);
  EXPECT_EQ(p->damagecount, 9);

  hold(0, 0, 0, 40);
  EXPECT_EQ(p->viewheight, 6 * U);
  EXPECT_EQ(p->viewz, body->z + 6 * U);
  EXPECT_EQ(p->playerstate, PST_DEAD);
  hold(0, 0, 0, 1, BT_USE);
  EXPECT_EQ(p->playerstate, PST_REBORN);
  EXPECT_EQ(body->special2, 666);
}

TEST_F(PlayerTest, AMissingBodyOrAWaitingRebirthIsFatal) {
  enterRoom();
  harness::FatalTrap trap;
  p->playerstate = PST_REBORN;
  try {
    P_PlayerThink(p);
    ADD_FAILURE() << "no fatal error";
  } catch (const harness::FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("player 0 is in PST_REBORN"), std::string::npos) << e.what();
  }
  players[3] = Player{};
  try {
    P_PlayerThink(&players[3]);
    ADD_FAILURE() << "no fatal error";
  } catch (const harness::FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("p_playerthink : players[3].mo == NULL"), std::string::npos) << e.what();
  }
}

TEST_F(PlayerTest, WeaponSlotsPickTheNextOwnedWeaponOfTheirGroup) {
  enterRoom();
  auto request = [&](int ready, std::initializer_list<int> owned, uint16_t buttons) {
    std::fill(std::begin(p->weaponowned), std::end(p->weaponowned), 0);
    for (int w : owned) p->weaponowned[w] = 1;
    p->readyweapon = ready;
    p->pendingweapon = WP_NOCHANGE;
    p->cmd = TicCommand{0, 0, 0, 0, static_cast<uint16_t>(BT_CHANGE | buttons), 0, 0};
    body->reactiontime = 1;  // keep it still
    P_PlayerThink(p);
    return p->pendingweapon;
  };
  auto group = [](int g) { return static_cast<uint16_t>(BT_SLOTREQUEST | (g << BT_SLOTSHIFT)); };
  EXPECT_EQ(request(1, {0, 1, 7}, group(0)), 7);        // fist group: the chainsaw first
  EXPECT_EQ(request(7, {0, 1, 7}, group(0)), 0);        // then round to the fist
  EXPECT_EQ(request(2, {1, 2, 8}, group(2)), 8);        // shotgun to super shotgun
  EXPECT_EQ(request(8, {1, 2, 8}, group(2)), 2);        // and back
  EXPECT_EQ(request(1, {1, 2}, group(2)), 2);
  EXPECT_EQ(request(1, {1}, group(3)), WP_NOCHANGE);    // not owned: nothing
  EXPECT_EQ(request(1, {1, 4}, 4 << BT_WEAPONSHIFT), 4);  // a weapon named directly
  EXPECT_EQ(request(1, {1}, 15 << BT_WEAPONSHIFT), WP_NOCHANGE);  // beyond the table

  // Older rules: slot 1 (number 0) prefers the chainsaw unless it is ready
  // with strength on; slot 3 (number 2) the super shotgun unless ready.
  demoversion = 127;
  EXPECT_EQ(request(1, {0, 1, 7}, 0), 7);
  p->powers[pw_strength] = 1;
  EXPECT_EQ(request(7, {0, 1, 7}, 0), 0);
  p->powers[pw_strength] = 0;
  EXPECT_EQ(request(1, {1, 2, 8}, 2 << BT_WEAPONSHIFT), 8);
  EXPECT_EQ(request(8, {1, 2, 8}, 2 << BT_WEAPONSHIFT), 2);
  EXPECT_EQ(request(1, {1, 2}, 2 << BT_WEAPONSHIFT), 2);
}

TEST_F(PlayerTest, PowersRunDownAndChooseTheColourMap) {
  enterRoom();
  struct Case {
    int power, left, colormap;
  } cases[] = {
      {pw_invulnerability, 200, 32}, {pw_invulnerability, 101, 0}, {pw_invulnerability, 105, 32},
      {pw_infrared, 200, 1},         {pw_infrared, 101, 0},        {pw_ironfeet, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.power << " " << c.left);
    std::fill(std::begin(p->powers), std::end(p->powers), 0);
    p->powers[c.power] = c.left + 1;
    hold(0, 0, 0, 1);
    EXPECT_EQ(p->powers[c.power], c.left);
    EXPECT_EQ(p->fixedcolormap, c.colormap);
  }
  std::fill(std::begin(p->powers), std::end(p->powers), 0);
  p->powers[pw_invisibility] = 1;
  p->powers[pw_strength] = 1;
  body->flags |= MF_SHADOW;
  hold(0, 0, 0, 1);
  EXPECT_EQ(body->flags & MF_SHADOW, 0u);
  EXPECT_EQ(p->powers[pw_strength], 2);
}

}  // namespace
