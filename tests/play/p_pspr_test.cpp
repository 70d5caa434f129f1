// Weapon sprites: raising after spawn, firing with held and released
// buttons, accuracy of the first shot, running dry into the next weapon by
// either switch order, infinite ammunition, the chaingun's sound without
// bullets and the guards of the state machine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "harness.h"
#include "p_world.h"
#include "play/p_enemy.h"
#include "play/p_inter.h"
#include "play/p_pspr.h"
#include "render/r_main.h"

using namespace playworld;

namespace {

struct WeaponTest : ::testing::Test {
  TableGuard guard;
  int32_t infinite = cv_infiniteammo.value, force = cv_forceautoaim.value, mode = gamemode;
  Player* p = nullptr;
  void SetUp() override {
    wadwriter::Map m;
    m.addRect(m.addSector({0, 256}), 0, 0, 1024, 256);
    load(m);
    defineTestTypes();
    cv_infiniteammo.value = 0;
    cv_forceautoaim.value = 0;
    leveltime = 0;
    playeringame[0] = 1;
    p = &players[0];
    *p = Player{};
    p->health = 100;
    p->playerstate = PST_LIVE;
    p->readyweapon = 1;
    p->pendingweapon = WP_NOCHANGE;
    p->weaponowned[0] = p->weaponowned[1] = 1;
    p->ammo[0] = 50;
    for (int i = 0; i < NUMAMMO; ++i) p->maxammo[i] = maxammo[i];
    for (int w = 0; w < NUMWEAPONS; ++w) p->weaponpriority[w] = static_cast<int8_t>(w);
    p->weaponinfo = wpnlev1info;
    MapObject* mo = spawn(64, 128, MT_PLAYER);
    mo->player = p;
    mo->health = 100;
    p->mo = mo;
  }
  void TearDown() override {
    cv_infiniteammo.value = infinite;
    cv_forceautoaim.value = force;
    gamemode = mode;
    *p = Player{};
    playeringame[0] = 0;
  }
  void tics(int n) {
    for (int i = 0; i < n; ++i) {
      P_MovePsprites(p);
      ++leveltime;
    }
  }
  // Brings the ready weapon up to its ready frame.
  void ready() {
    P_SetupPsprites(p);
    tics(20);
    ASSERT_EQ(p->psprites[ps_weapon].state, &states[wpnlev1info[p->readyweapon].readystate]);
  }
  int puffs() const {
    int n = 0;
    for (Thinker* t : ring())
      if (t->function == mobjThinkFunction() && reinterpret_cast<MapObject*>(t)->type == MT_PUFF) ++n;
    return n;
  }
  std::vector<MapObject*> ofType(int32_t type) const {
    std::vector<MapObject*> out;
    for (Thinker* t : ring()) {
      auto* mo = reinterpret_cast<MapObject*>(t);
      if (t->function == mobjThinkFunction() && mo->type == type && !P_MobjRemoved(mo)) out.push_back(mo);
    }
    return out;
  }
};

}  // namespace

TEST_F(WeaponTest, AfterSpawnThePistolRisesFromTheBottomInSixteenSteps) {
  P_SetupPsprites(p);
  WeaponSprite& w = p->psprites[ps_weapon];
  EXPECT_EQ(w.sy, WEAPONBOTTOM - 6 * U);  // the first step is taken at once
  EXPECT_EQ(p->psprites[ps_flash].state, nullptr);
  for (int tic = 1; tic < 16; ++tic) {
    tics(1);
    if (tic < 15) {
      EXPECT_EQ(w.state, &states[S_PISTOLUP]) << tic;
    }
  }
  EXPECT_EQ(w.sy, WEAPONTOP);
  EXPECT_EQ(w.state, &states[S_PISTOL]);
  EXPECT_EQ(p->pendingweapon, WP_NOCHANGE);
}

TEST_F(WeaponTest, HeldFireRepeatsWithTheFirstShotAccurateAndLaterOnesSpread) {
  ready();
  p->cmd.buttons = BT_ATTACK;
  // Each shot leaves one puff on the far wall, 960 units away; its side
  // offset shows the spread.
  std::vector<Fixed> offsets;
  for (int tic = 0; tic < 200 && offsets.size() < 8; ++tic) {
    const int before = puffs();
    tics(1);
    if (puffs() > before) offsets.push_back(ofType(MT_PUFF).back()->y - 128 * U);
  }
  ASSERT_EQ(offsets.size(), 8u);
  EXPECT_LT(std::abs(offsets[0]), 2 * U);
  int spread = 0;
  for (size_t i = 1; i < offsets.size(); ++i)
    if (std::abs(offsets[i]) > 2 * U) ++spread;
  EXPECT_GE(spread, 4);
  EXPECT_EQ(p->ammo[0], 50 - 8);
  EXPECT_GT(p->refire, 0);

  // Released, the refire count starts again.
  p->cmd.buttons = 0;
  tics(30);
  EXPECT_EQ(p->refire, 0);
}

TEST_F(WeaponTest, LaunchersFireOncePerPress) {
  p->weaponowned[4] = 1;
  p->ammo[3] = 20;
  p->readyweapon = 4;
  ready();
  p->cmd.buttons = BT_ATTACK;
  tics(120);
  EXPECT_EQ(ofType(MT_ROCKET).size() + 0u, 1u);
  EXPECT_EQ(p->ammo[3], 19);
  p->cmd.buttons = 0;
  tics(2);
  p->cmd.buttons = BT_ATTACK;
  tics(12);
  EXPECT_EQ(p->ammo[3], 18);  // a new press fires again

  // A launcher raised while the button is held waits for a new press too.
  p->attackdown = 1;
  p->readyweapon = 6;
  p->weaponowned[6] = 1;
  p->ammo[2] = 100;
  ready();
  EXPECT_EQ(p->ammo[2], 100);
}

TEST_F(WeaponTest, RunningDryBringsUpTheNextWeaponByEitherOrder) {
  struct Case {
    const char* name;
    bool classic;
    int dry;  // the weapon in hand, out of its ammunition
    std::vector<int> owned;
    int32_t ammo[4];
    int expect;
  } cases[] = {
      {"priority: the highest that can fire", false, 1, {2, 3, 5}, {0, 10, 0, 0}, 2},
      {"priority: nothing else, the fist", false, 1, {}, {0, 0, 0, 0}, 0},
      {"classic: plasma before the chaingun", true, 2, {2, 3, 5}, {20, 0, 40, 0}, 5},
      {"classic: chaingun before the shotgun", true, 4, {2, 3, 4}, {20, 10, 0, 0}, 3},
      {"classic: the chainsaw before the launcher", true, 1, {4, 7}, {0, 0, 0, 10}, 7},
      {"classic: the launcher when it is all", true, 1, {4}, {0, 0, 0, 10}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int w = 2; w < NUMWEAPONS; ++w) p->weaponowned[w] = 0;
    for (const int w : c.owned) p->weaponowned[w] = 1;
    p->classicswitch = c.classic;
    p->readyweapon = c.dry;
    p->pendingweapon = WP_NOCHANGE;
    for (int i = 0; i < 4; ++i) p->ammo[i] = 1;
    ready();
    for (int i = 0; i < 4; ++i) p->ammo[i] = c.ammo[i];
    p->cmd.buttons = BT_ATTACK;
    tics(1);
    EXPECT_EQ(p->pendingweapon, c.expect);
    p->cmd.buttons = 0;
    tics(60);
    EXPECT_EQ(p->readyweapon, c.expect);
    EXPECT_EQ(p->psprites[ps_weapon].state->action.acp2, A_WeaponReady);
    EXPECT_EQ(p->psprites[ps_weapon].sy, WEAPONTOP);
  }
}

TEST_F(WeaponTest, InfiniteAmmunitionKeepsTheCounts) {
  cv_infiniteammo.value = 1;
  p->ammo[0] = 0;
  ready();
  p->cmd.buttons = BT_ATTACK;
  tics(60);
  EXPECT_EQ(p->ammo[0], 0);
  EXPECT_EQ(p->readyweapon, 1);
  EXPECT_GT(puffs(), 2);
}

TEST_F(WeaponTest, TheChaingunPlaysButDoesNotShootWithoutBullets) {
  p->weaponowned[3] = 1;
  p->readyweapon = 3;
  p->ammo[0] = 1;
  ready();
  // Fire with the last bullet: the first frame shoots, the second finds none.
  p->cmd.buttons = BT_ATTACK;
  tics(10);
  EXPECT_EQ(p->ammo[0], 0);
  EXPECT_EQ(puffs(), 1);
}

TEST_F(WeaponTest, FistsAndSawsTurnTowardWhatTheyHit) {
  MapObject* target = spawn(110, 160, T_SOLID);
  mobjinfo[T_SOLID].painchance = 0;
  p->readyweapon = 0;
  ready();
  p->mo->angle = R_PointToAngle2(p->mo->x, p->mo->y, target->x, target->y) - ANG45 / 8;
  A_Punch(p, &p->psprites[ps_weapon]);
  EXPECT_LT(target->health, 100);
  EXPECT_EQ(p->mo->angle, R_PointToAngle2(p->mo->x, p->mo->y, target->x, target->y));
  EXPECT_EQ(localangle[0], p->mo->angle);

  // The saw pulls toward the target by a twentieth of a quarter turn at most.
  const Angle toward = R_PointToAngle2(p->mo->x, p->mo->y, target->x, target->y);
  p->mo->angle = toward - ANG90 / 40;
  A_Saw(p, &p->psprites[ps_weapon]);
  EXPECT_EQ(p->mo->angle, toward - ANG90 / 40 + ANG90 / 20);
  EXPECT_TRUE(p->mo->flags & MF_JUSTATTACKED);
}

TEST_F(WeaponTest, TheStateMachineRefusesBadStatesAndCycles) {
  ready();
  WeaponSprite& w = p->psprites[ps_weapon];
  StateDef* const before = w.state;
  for (const int32_t bad : {int32_t{NUMSTATES}, int32_t{-1}, int32_t{100000}}) {
    SCOPED_TRACE(bad);
    harness::ConsoleCapture console;
    P_SetPsprite(p, ps_weapon, bad);
    EXPECT_EQ(w.state, before);
    EXPECT_NE(console.text().find("WARNING - P_SetPsprite: State"), std::string::npos);
  }
  // Two frames of no duration pointing at each other.
  states[950] = StateDef{SPR_PISG, 0, 0, {}, 951};
  states[951] = StateDef{SPR_PISG, 0, 0, {}, 950};
  harness::ConsoleCapture console;
  P_SetPsprite(p, ps_weapon, 950);
  EXPECT_NE(console.text().find("State Cycle"), std::string::npos);
  // An object action on a weapon frame is skipped, not called with a player.
  states[952] = StateDef{SPR_PISG, 0, 5, {A_Explode}, 952};
  P_SetPsprite(p, ps_weapon, 952);
  EXPECT_EQ(w.state, &states[952]);

  // Pending numbers outside the table are refused; the weapon in hand
  // comes up again.
  p->pendingweapon = -3;
  P_BringUpWeapon(p);
  EXPECT_EQ(p->pendingweapon, -3);
  P_SetPsprite(p, ps_weapon, wpnlev1info[1].downstate);
  tics(40);
  EXPECT_EQ(p->readyweapon, 1);
  EXPECT_EQ(w.state, &states[S_PISTOL]);
}

TEST_F(WeaponTest, TheSprayHitsWhatItsFirerSeesAndNothingWithoutAFirer) {
  MapObject* big = spawn(400, 128, T_SOLID);
  mobjinfo[T_SOLID].painchance = 0;
  big->health = 100000;
  MapObject* ball = spawn(300, 128, MT_BFG, 32 * U);
  ball->angle = 0;
  A_BFGSpray(ball);  // nobody fired it
  EXPECT_EQ(big->health, 100000);
  P_SetTarget(&ball->target, p->mo);
  A_BFGSpray(ball);
  EXPECT_LT(big->health, 100000);
  EXPECT_FALSE(ofType(MT_EXTRABFG).empty());
  EXPECT_GT(big->momx, 0);  // pushed away from the one who fired
}
