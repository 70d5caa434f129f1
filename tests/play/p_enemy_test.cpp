// Monsters: waking by sight and sound, melee reach, stepping and door use,
// chasing, the attacks and their damage, raising corpses, charges, the
// boss-death rules, the boss brain and the fast-monster switch.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/m_random.h"
#include "core/tables.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "play/p_enemy.h"
#include "play/p_sight.h"
#include "game/d_clisrv.h"
#include "render/r_point.h"
#include "p_world.h"

using namespace playworld;

namespace {

// What the actions asked of the attack, damage, line and mover code.
struct Shot {
  Angle angle;
  Fixed distance;
  int32_t damage;
  int32_t puff;
};
struct Calls {
  std::vector<Shot> shots;
  std::vector<int32_t> missiles;
  std::vector<std::pair<MapObject*, int32_t>> damage;
  std::vector<int> usedLines;
  int useAnswer = 1;
  std::vector<std::pair<int, int>> floors;  // tag, kind
  std::vector<std::pair<int, int>> doors;   // tag, kind
  int exits = 0;
  std::vector<std::pair<MapObject*, int32_t>> blasts;  // spot, damage
};
Calls* calls = nullptr;

EnemyCalls recordingCalls() {
  EnemyCalls c = P_DefaultEnemyCalls();
  c.aimLineAttack = [](MapObject*, Angle, Fixed) -> Fixed { return 0; };
  c.lineAttack = [](MapObject*, Angle angle, Fixed distance, Fixed, int32_t damage) {
    calls->shots.push_back({angle, distance, damage, PuffType});
  };
  c.spawnMissile = [](MapObject*, MapObject*, int32_t type) -> MapObject* {
    calls->missiles.push_back(type);
    return nullptr;
  };
  c.damageMobj = [](MapObject* target, MapObject*, MapObject*, int32_t damage) {
    calls->damage.push_back({target, damage});
    return 1;
  };
  c.radiusAttack = [](MapObject* spot, MapObject*, int32_t damage) { calls->blasts.push_back({spot, damage}); };
  c.useSpecialLine = [](MapObject*, Line* line, int) {
    calls->usedLines.push_back(static_cast<int>(line - lines));
    return calls->useAnswer;
  };
  c.doFloor = [](Line* line, int32_t kind) {
    calls->floors.push_back({line->tag, kind});
    return 1;
  };
  c.doDoor = [](Line* line, int32_t kind, Fixed) {
    calls->doors.push_back({line->tag, kind});
    return 1;
  };
  c.exitLevel = [] { ++calls->exits; };
  return c;
}

struct EnemyTest : ::testing::Test {
  TableGuard guard;
  Calls recorded;
  int32_t savedVars[4] = {cv_classicmeleerange.value, cv_classicmonsterlogic.value, cv_fastmonsters.value,
                          cv_predictingmonsters.value};
  uint8_t savedMode[3] = {static_cast<uint8_t>(gamemode), gameepisode, gamemap};
  MapThing start{};
  MapObject* player = nullptr;

  void SetUp() override {
    calls = &recorded;
    enemycalls = recordingCalls();
    cv_classicmeleerange.value = 0;
    cv_classicmonsterlogic.value = 0;
    cv_predictingmonsters.value = 0;
  }
  void TearDown() override {
    enemycalls = P_DefaultEnemyCalls();
    calls = nullptr;
    for (int i = 0; i < MAXPLAYERS; ++i) playeringame[i] = 0;
    cv_classicmeleerange.value = savedVars[0];
    cv_classicmonsterlogic.value = savedVars[1];
    cv_predictingmonsters.value = savedVars[3];
    if (cv_fastmonsters.value != savedVars[2]) {
      cv_fastmonsters.value = savedVars[2];
      FastMonster_OnChange();
    }
    gamemode = savedMode[0];
    gameepisode = savedMode[1];
    gamemap = savedMode[2];
  }

  // Loads the map; with a player position, player 1 stands there.
  void enter(const wadwriter::Map& map, int px = -1, int py = 0, int angle = 0) {
    for (int i = 0; i < MAXPLAYERS; ++i) playeringame[i] = 0;
    load(map);
    player = nullptr;
    if (px < 0) return;
    players[0] = Player{};
    playeringame[0] = 1;
    start = MapThing{static_cast<int16_t>(px), static_cast<int16_t>(py), 0, static_cast<int16_t>(angle), 1, 7, nullptr};
    P_SpawnPlayer(&start);
    player = players[0].mo;
    ASSERT_NE(player, nullptr);
    players[0].health = player->health = 100;
  }

  MapObject* monster(int x, int y, int32_t type, Angle angle = 0) {
    MapObject* mo = spawn(x, y, type);
    mo->angle = angle;
    return mo;
  }
  void aim(MapObject* mo, MapObject* at) { P_SetTarget(&mo->target, at); }
  void relinkTo(MapObject* mo, int x, int y) {
    P_UnsetThingPosition(mo);
    mo->x = x * U;
    mo->y = y * U;
    P_SetThingPosition(mo);
  }
  MapThing extra[MAXPLAYERS]{};
};

// Rooms 0..4 in a row along x, 256 units each, joined by open lines.
wadwriter::Map rowOfRooms(int rooms = 5, bool pillarInRoom3 = false) {
  wadwriter::Map m;
  for (int i = 0; i < rooms; ++i) {
    const int s = m.addSector({0, 128});
    m.addRect(s, i * 256, 0, i * 256 + 256, 256);
    if (pillarInRoom3 && i == 3) m.addHole(s, {{800, 40}, {800, 216}, {830, 216}, {830, 40}});
  }
  return m;
}

int lineBetween(int room) { return lineAt(room * 256 + 256, 0, room * 256 + 256, 256); }

wadwriter::Map openRoom() {
  wadwriter::Map m;
  m.addRect(m.addSector({0, 128}), 0, 0, 1024, 512);
  return m;
}

}  // namespace

// ---- Hearing -------------------------------------------------------------------------

TEST_F(EnemyTest, NoiseSpreadsThroughOpenLinesAndStopsAtTheSecondSoundBlock) {
  struct Case {
    std::vector<int> blockers;  // lines after these rooms block sound
    int closedRoom;             // a room shut like a closed door, -1 none
    std::vector<int> heard;     // soundtraversed per room, 0 not reached
  };
  const Case cases[] = {
      {{}, -1, {1, 1, 1, 1, 1}},
      {{1}, -1, {1, 1, 2, 2, 2}},
      {{1, 3}, -1, {1, 1, 2, 2, 0}},
      {{0, 1}, -1, {1, 2, 0, 0, 0}},
      {{}, 2, {1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    enter(rowOfRooms(), 64, 128);
    for (int b : c.blockers) lines[lineBetween(b)].flags |= ML_SOUNDBLOCK;
    if (c.closedRoom >= 0) sectors[c.closedRoom].ceilingheight = sectors[c.closedRoom].floorheight;
    P_NoiseAlert(player, player);
    for (int r = 0; r < 5; ++r) {
      const bool reached = sectors[r].validcount == validcount;
      EXPECT_EQ(reached ? sectors[r].soundtraversed : 0, c.heard[r]) << "room " << r;
      EXPECT_EQ(sectors[r].soundtarget, reached ? player : nullptr) << "room " << r;
    }
  }
}

TEST_F(EnemyTest, AHeardNoiseWakesAMonsterUnlessItLiesInAmbushOutOfSight) {
  // The player is in room 0; both monsters are in room 3 behind a pillar
  // that hides them from the player.
  enter(rowOfRooms(5, true), 64, 128);
  MapObject* plain = monster(900, 128, MT_TROOP);
  MapObject* ambush = monster(900, 200, MT_TROOP);
  ambush->flags |= MF_AMBUSH;
  ASSERT_FALSE(P_CheckSight(plain, player));
  ASSERT_FALSE(P_CheckSight(ambush, player));

  A_Look(plain);
  A_Look(ambush);
  EXPECT_EQ(plain->target, nullptr);  // nothing heard, nothing seen

  P_NoiseAlert(player, player);
  A_Look(plain);
  A_Look(ambush);
  EXPECT_EQ(plain->target, player);
  EXPECT_NE(plain->state, &states[mobjinfo[MT_TROOP].spawnstate]);
  EXPECT_EQ(ambush->state, &states[mobjinfo[MT_TROOP].spawnstate]);
  EXPECT_TRUE(ambush->flags & MF_AMBUSH);

  // A removed noise maker is no noise: the sector's reference does not wake.
  MapObject* other = monster(900, 60, MT_TROOP);
  P_RemoveMobj(player);
  P_SetTarget(&players[0].mo, nullptr);
  A_Look(other);
  EXPECT_EQ(other->target, nullptr);
  EXPECT_EQ(other->state, &states[mobjinfo[MT_TROOP].spawnstate]);
}

TEST_F(EnemyTest, SoundTargetsAreCountedReferences) {
  enter(rowOfRooms(2), 64, 128);
  const int32_t before = player->thinker.references;
  P_NoiseAlert(player, player);
  EXPECT_EQ(player->thinker.references, before + 2);  // both rooms hold it
  MapObject* other = spawn(300, 128, T_SOLID);
  P_NoiseAlert(other, other);
  EXPECT_EQ(player->thinker.references, before);
}

// ---- Looking ------------------------------------------------------------------------

TEST_F(EnemyTest, AMonsterFacingAwaySeesOnlyAPlayerWithin64Units) {
  struct Case {
    int dx;         // monster east of the player by dx
    Angle facing;   // the monster's angle
    bool allround;  // look all around
    bool found;
  };
  const Case cases[] = {
      {400, ANG180, false, true},  // facing the player
      {400, 0, false, false},      // facing away
      {64, 0, false, true},        // facing away but close
      {65, 0, false, false},
      {400, 0, true, true},  // all around
      {400, ANG90, false, true},  // the player exactly at its side
  };
  for (const Case& c : cases) {
    enter(openRoom(), 200, 256);
    MapObject* mo = monster(200 + c.dx, 256, MT_TROOP, c.facing);
    mo->lastlook = 0;
    EXPECT_EQ(P_LookForPlayers(mo, c.allround), c.found ? 1 : 0) << c.dx << " " << c.facing;
    EXPECT_EQ(mo->target, c.found ? player : nullptr);
  }
}

TEST_F(EnemyTest, ASearchExaminesTwoInGamePlayersAndKeepsTheSlotFound) {
  enter(openRoom(), 100, 100);
  // Slots 0, 5 and 9 in the game; only the body of slot 9 is alive.
  players[0].health = 0;
  for (int slot : {5, 9}) {
    players[slot] = Player{};
    playeringame[slot] = 1;
    extra[slot] = MapThing{static_cast<int16_t>(300 + slot * 20), 300, 0, 0, static_cast<int16_t>(slot + 1), 7, nullptr};
    P_SpawnPlayer(&extra[slot]);
    ASSERT_NE(players[slot].mo, nullptr);
    players[slot].health = slot == 9 ? 100 : 0;
  }
  MapObject* mo = monster(500, 300, MT_TROOP);
  mo->lastlook = 0;
  EXPECT_EQ(P_LookForPlayers(mo, 1), 0);  // 0 and 5 examined, both dead
  EXPECT_EQ(mo->lastlook, 9);
  EXPECT_EQ(P_LookForPlayers(mo, 1), 1);
  EXPECT_EQ(mo->target, players[9].mo);
  EXPECT_EQ(mo->lastlook, 9);

  // The slot before the start is never examined.
  mo->lastlook = 10;
  players[9].health = 100;
  P_SetTarget(&mo->target, nullptr);
  for (int slot : {0, 5}) playeringame[slot] = 0;
  EXPECT_EQ(P_LookForPlayers(mo, 1), 0);
  EXPECT_EQ(mo->target, nullptr);
}

// ---- Melee reach ----------------------------------------------------------------

TEST_F(EnemyTest, MeleeReachNeedsNearnessAndHeightOverlapUnlessClassic) {
  // A ledge 0..128 x 256..512 at floor 64 beside the floor-0 room.
  wadwriter::Map m;
  const int low = m.addSector({0, 256});
  const int ledge = m.addSector({64, 256});
  m.addRect(low, 0, 0, 512, 256);
  m.addRect(ledge, 0, 256, 512, 512);
  enter(m, 200, 262);  // the player at the ledge's edge
  ASSERT_EQ(player->z, 64 * U);
  MapObject* mo = monster(200, 240, MT_TROOP);
  aim(mo, player);
  EXPECT_EQ(P_CheckMeleeRange(mo), 0);
  cv_classicmeleerange.value = 1;
  EXPECT_EQ(P_CheckMeleeRange(mo), 1);
  cv_classicmeleerange.value = 0;

  // On one floor: reach ends at the target's radius plus 44.
  struct Case {
    int dx;
    int hit;
  };
  relinkTo(player, 200, 100);
  player->z = 0;
  for (const Case c : {Case{59, 1}, Case{60, 0}, Case{0, 1}}) {
    relinkTo(mo, 200 + c.dx, 100);
    EXPECT_EQ(P_CheckMeleeRange(mo), c.hit) << c.dx;
  }
  P_SetTarget(&mo->target, nullptr);
  EXPECT_EQ(P_CheckMeleeRange(mo), 0);
}

// ---- Stepping -----------------------------------------------------------------------

TEST_F(EnemyTest, AMonsterBlockedAtADoorLineUsesItAndDropsItsDirection) {
  // Room 0..256, a shut door sector 256..272 with a door special on its
  // west line, room 272..528.
  wadwriter::Map m;
  const int a = m.addSector({0, 128});
  const int door = m.addSector({0, 0});
  const int b = m.addSector({0, 128});
  m.addRect(a, 0, 0, 256, 256);
  m.addRect(door, 256, 0, 272, 256);
  m.addRect(b, 272, 0, 528, 256);
  enter(m);
  const int doorline = lineAt(256, 0, 256, 256);
  lines[doorline].special = 1;
  for (int answer : {1, 0}) {
    recorded.usedLines.clear();
    recorded.useAnswer = answer;
    MapObject* mo = monster(230, 128, MT_TROOP);
    mo->movedir = 0;  // east, into the door
    EXPECT_EQ(P_Move(mo), answer);
    EXPECT_EQ(mo->movedir, 8);
    EXPECT_EQ(recorded.usedLines, std::vector<int>{doorline});
    EXPECT_EQ(mo->x, 230 * U);
    P_RemoveMobj(mo);
  }
  // A free step moves by speed along the direction.
  MapObject* mo = monster(100, 100, MT_TROOP);
  mo->movedir = 1;  // north-east
  EXPECT_EQ(P_Move(mo), 1);
  EXPECT_EQ(mo->x, 100 * U + 8 * 47000);
  EXPECT_EQ(mo->y, 100 * U + 8 * 47000);
  mo->movedir = 9;
  harness::FatalTrap trap;
  EXPECT_THROW(P_Move(mo), harness::FatalError);
}

TEST_F(EnemyTest, AFloatingMonsterBlockedByAStepFloatsTowardItsFloor) {
  // A raised floor (80) east of the room: too high to step onto.
  wadwriter::Map m;
  const int low = m.addSector({0, 256});
  const int high = m.addSector({80, 256});
  m.addRect(low, 0, 0, 256, 256);
  m.addRect(high, 256, 0, 512, 256);
  enter(m);
  MapObject* mo = monster(236, 128, MT_HEAD);
  mo->z = 10 * U;
  mo->movedir = 0;
  EXPECT_EQ(P_Move(mo), 1);
  EXPECT_EQ(mo->z, 14 * U);
  EXPECT_TRUE(mo->flags & MF_INFLOAT);
  EXPECT_EQ(mo->x, 236 * U);
}

TEST_F(EnemyTest, ChaseDirectionHeadsForTheTargetAndWithoutOneIsFatal) {
  enter(openRoom(), 800, 400);
  MapObject* mo = monster(200, 100, MT_TROOP);
  mo->movedir = 8;
  aim(mo, player);
  P_NewChaseDir(mo);
  EXPECT_EQ(mo->movedir, 1);  // north-east, toward the player
  EXPECT_GT(mo->x, 200 * U);
  EXPECT_GT(mo->y, 100 * U);
  P_SetTarget(&mo->target, nullptr);
  harness::FatalTrap trap;
  EXPECT_THROW(P_NewChaseDir(mo), harness::FatalError);
}

// ---- Chasing -------------------------------------------------------------------------

TEST_F(EnemyTest, AHurtMonsterKeepsItsAttackerUntilItDiesUnderTheNewLogic) {
  enter(openRoom(), 900, 400);
  MapObject* attacker = monster(100, 100, MT_SERGEANT);
  MapObject* mo = monster(120, 400, MT_SERGEANT);
  P_SetMobjStateNF(mo, S_SARG_RUN1);
  aim(mo, attacker);
  struct Case {
    int classic;
    int attackerHealth;
    int threshold;
  };
  const Case cases[] = {{0, 100, 100}, {1, 100, 99}, {0, 0, 0}, {1, 0, 0}};
  for (const Case& c : cases) {
    cv_classicmonsterlogic.value = c.classic;
    attacker->health = c.attackerHealth;
    mo->threshold = 100;
    mo->reactiontime = 5;
    A_Chase(mo);
    EXPECT_EQ(mo->threshold, c.threshold) << c.classic << " " << c.attackerHealth;
    EXPECT_EQ(mo->reactiontime, 4);
  }
  // A target that is not shootable (a corpse): the monster looks all around
  // and finds the player.
  attacker->flags &= ~MF_SHOOTABLE;
  A_Chase(mo);
  EXPECT_EQ(mo->target, player);
}

TEST_F(EnemyTest, AMonsterBesideItsTargetBitesAndAFarOneShootsWhenItMay) {
  enter(openRoom(), 500, 256);
  MapObject* biter = monster(530, 256, MT_SERGEANT);
  aim(biter, player);
  A_Chase(biter);
  // Entered its melee frames (the bite itself comes later in them).
  EXPECT_GE(biter->state - states, S_SARG_ATK1);
  EXPECT_LE(biter->state - states, S_SARG_ATK3);

  MapObject* imp = monster(900, 256, MT_TROOP);
  aim(imp, player);
  imp->flags |= MF_JUSTHIT;  // hurt: fires back at once
  imp->movecount = 0;
  A_Chase(imp);
  EXPECT_GE(imp->state - states, S_TROO_ATK1);
  EXPECT_TRUE(imp->flags & MF_JUSTATTACKED);
  EXPECT_FALSE(imp->flags & MF_JUSTHIT);
}

// ---- Attacks ---------------------------------------------------------------------------

TEST_F(EnemyTest, HitscanAttackersFirePuffedBulletsOfTheirDamageRange) {
  enter(openRoom(), 200, 256);
  struct Case {
    void (*action)(MapObject*);
    int32_t type;
    size_t pellets;
  };
  const Case cases[] = {{A_PosAttack, MT_POSSESSED, 1}, {A_SPosAttack, MT_SHOTGUY, 3}, {A_CPosAttack, MT_CHAINGUY, 1}};
  for (const Case& c : cases) {
    MapObject* mo = monster(700, 256, c.type);
    aim(mo, player);
    std::set<int32_t> seen;
    for (int i = 0; i < 300; ++i) {
      recorded.shots.clear();
      PuffType = MT_BLOOD;
      c.action(mo);
      ASSERT_EQ(recorded.shots.size(), c.pellets);
      for (const Shot& s : recorded.shots) {
        seen.insert(s.damage);
        EXPECT_EQ(s.puff, MT_PUFF);
        EXPECT_EQ(s.distance, 2048 * U);
        // Spread within 255 << 20 of facing the target (west).
        EXPECT_LE(std::abs(static_cast<int32_t>(s.angle - ANG180)), 255 << 20);
      }
    }
    EXPECT_EQ(seen, (std::set<int32_t>{3, 6, 9, 12, 15})) << c.type;
    // Without a target nothing is fired.
    recorded.shots.clear();
    P_SetTarget(&mo->target, nullptr);
    c.action(mo);
    EXPECT_TRUE(recorded.shots.empty());
  }
}

TEST_F(EnemyTest, MissileAttackersThrowTheirMissileAndBiteWhenClose) {
  enter(openRoom(), 200, 256);
  struct Case {
    void (*action)(MapObject*);
    int32_t type;
    int32_t missile;  // -1: melee only
    int32_t step;     // melee damage is a multiple of step
    int32_t most;
  };
  const Case cases[] = {
      {A_TroopAttack, MT_TROOP, MT_TROOPSHOT, 3, 24},   {A_HeadAttack, MT_HEAD, MT_HEADSHOT, 10, 60},
      {A_BruisAttack, MT_BRUISER, MT_BRUISERSHOT, 10, 80}, {A_SargAttack, MT_SERGEANT, -1, 4, 40},
      {A_SkelFist, MT_UNDEAD, -1, 6, 60},                {A_BspiAttack, MT_BABY, MT_ARACHPLAZ, 0, 0},
      {A_CyberAttack, MT_CYBORG, MT_ROCKET, 0, 0},
  };
  for (const Case& c : cases) {
    MapObject* far = monster(800, 256, c.type);
    aim(far, player);
    recorded.missiles.clear();
    recorded.damage.clear();
    c.action(far);
    EXPECT_EQ(recorded.missiles, c.missile < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.missile}) << c.type;
    EXPECT_TRUE(recorded.damage.empty());
    P_RemoveMobj(far);
    if (!c.step) continue;

    MapObject* near = monster(250, 256, c.type);
    aim(near, player);
    std::set<int32_t> seen;
    recorded.missiles.clear();
    for (int i = 0; i < 400; ++i) c.action(near);
    for (const auto& [target, damage] : recorded.damage) {
      EXPECT_EQ(target, player);
      EXPECT_EQ(damage % c.step, 0);
      seen.insert(damage);
    }
    EXPECT_EQ(*seen.begin(), c.step) << c.type;
    EXPECT_EQ(*seen.rbegin(), c.most) << c.type;
    EXPECT_TRUE(recorded.missiles.empty());
    P_RemoveMobj(near);
  }
}

TEST_F(EnemyTest, AnArchvileRaisesOnlyABodyThatLiesStillAndFits) {
  enter(openRoom(), 900, 256);
  struct Case {
    bool stillFalling;
    bool blocked;
    bool raised;
  };
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    MapObject* vile = monster(150, 256, MT_VILE);
    aim(vile, player);
    vile->movedir = 0;  // the try point is 15 units east
    MapObject* body = monster(200, 256, MT_TROOP);
    P_SetMobjStateNF(body, S_TROO_DIE5);
    A_Fall(body);
    body->tics = c.stillFalling ? 5 : -1;
    MapObject* blocker = c.blocked ? monster(235, 256, MT_POSSESSED) : nullptr;

    A_VileChase(vile);
    if (c.raised) {
      EXPECT_EQ(body->state, &states[S_TROO_RAISE1]);
      EXPECT_EQ(body->flags, static_cast<uint32_t>(mobjinfo[MT_TROOP].flags));
      EXPECT_EQ(body->health, mobjinfo[MT_TROOP].spawnhealth);
      EXPECT_EQ(body->height, mobjinfo[MT_TROOP].height);
      EXPECT_EQ(body->radius, mobjinfo[MT_TROOP].radius);
      EXPECT_EQ(vile->state, &states[S_VILE_HEAL1]);
      EXPECT_EQ(vile->target, player);  // it keeps its own target
    } else {
      EXPECT_TRUE(body->flags & MF_CORPSE);
      EXPECT_NE(vile->state, &states[S_VILE_HEAL1]);
    }
    for (MapObject* mo : {vile, body, blocker})
      if (mo && !P_MobjRemoved(mo)) P_RemoveMobj(mo);
  }
}

TEST_F(EnemyTest, TheArchvileFlameFollowsTheVictimOnlyInSight) {
  enter(rowOfRooms(5, true), 64, 128);
  player->angle = 0;
  MapObject* vile = monster(300, 128, MT_VILE);
  aim(vile, player);
  A_VileTarget(vile);
  MapObject* fire = vile->tracer;
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->target, vile);
  EXPECT_EQ(fire->tracer, player);
  EXPECT_EQ(fire->x, player->x + FixedMul(24 * U, finecosine[0]));
  EXPECT_EQ(fire->y, player->y + FixedMul(24 * U, finesine[0]));

  // The victim steps behind... the archvile goes behind the pillar instead.
  relinkTo(vile, 900, 128);
  const Fixed x = fire->x;
  P_TeleportMove(player, 100 * U, 128 * U);
  A_Fire(fire);
  EXPECT_EQ(fire->x, x);

  // The attack: 20 damage and a throw by mass, and the flame's blast.
  relinkTo(vile, 300, 128);
  recorded.damage.clear();
  A_VileAttack(vile);
  ASSERT_EQ(recorded.damage.size(), 1u);
  EXPECT_EQ(recorded.damage[0].second, 20);
  EXPECT_EQ(player->momz, 1000 * U / mobjinfo[MT_PLAYER].mass);
  EXPECT_EQ(recorded.blasts, (std::vector<std::pair<MapObject*, int32_t>>{{fire, 70}}));
  // A removed flame is neither moved nor exploded again.
  P_RemoveMobj(fire);
  const Fixed fx = fire->x;
  A_VileAttack(vile);
  A_Fire(fire);
  EXPECT_EQ(fire->x, fx);
  EXPECT_EQ(recorded.blasts.size(), 1u);
}

TEST_F(EnemyTest, ALostSoulChargeFliesAtTheTargetAndEndsAtAWall) {
  enter(openRoom(), 900, 256);
  MapObject* skull = monster(100, 256, MT_SKULL);
  skull->z = 20 * U;
  aim(skull, player);
  A_SkullAttack(skull);
  EXPECT_TRUE(skull->flags & MF_SKULLFLY);
  EXPECT_EQ(skull->momx, FixedMul(20 * U, finecosine[0]));
  EXPECT_EQ(skull->momy, FixedMul(20 * U, finesine[0]));
  // (28 - 20) over 800 / 20 = 40 tics.
  EXPECT_EQ(skull->momz, 8 * U / 40);

  // Turned to the west wall: the charge stops dead.
  skull->momx = -20 * U;
  skull->momz = 0;
  for (int i = 0; i < 10 && (skull->flags & MF_SKULLFLY); ++i) P_Ticker();
  EXPECT_FALSE(skull->flags & MF_SKULLFLY);
  EXPECT_EQ(skull->momx, 0);
  EXPECT_EQ(skull->momy, 0);
}

TEST_F(EnemyTest, APredictingSoulLeadsAMovingTarget) {
  enter(openRoom(), 600, 100);
  cv_predictingmonsters.value = 1;
  MapObject* skull = monster(100, 100, MT_SKULL);
  aim(skull, player);
  player->momy = 4 * U;  // walking north
  A_SkullAttack(skull);
  EXPECT_GT(skull->momy, 0);
  EXPECT_GT(skull->momx, 0);
}

TEST_F(EnemyTest, APainElementalSoulSpawnedIntoAWallDiesAtOnce) {
  enter(openRoom(), 900, 256);
  MapObject* pain = monster(60, 256, MT_PAIN);
  aim(pain, player);
  // East: room to spawn, and the new soul charges.
  A_PainShootSkull(pain, 0);
  // West: into the wall; the soul is killed by its parent.
  recorded.damage.clear();
  A_PainShootSkull(pain, ANG180);
  ASSERT_EQ(recorded.damage.size(), 1u);
  EXPECT_EQ(recorded.damage[0].first->type, MT_SKULL);
  EXPECT_EQ(recorded.damage[0].second, 10000);
  int charging = 0;
  for (Thinker* t : ring()) {
    if (t->function != mobjThinkFunction()) continue;
    MapObject* mo = reinterpret_cast<MapObject*>(t);
    if (mo->type == MT_SKULL && (mo->flags & MF_SKULLFLY)) {
      ++charging;
      EXPECT_EQ(mo->target, player);
    }
  }
  EXPECT_EQ(charging, 1);
}

TEST_F(EnemyTest, MancubusVolleysSpreadAroundTheAim) {
  enter(openRoom(), 900, 256);
  MapObject* fat = monster(100, 256, MT_FATSO);
  aim(fat, player);
  A_FatAttack1(fat);
  EXPECT_EQ(fat->angle, ANG90 / 8);
  EXPECT_EQ(recorded.missiles, (std::vector<int32_t>{MT_FATSHOT, MT_FATSHOT}));
  A_FatAttack2(fat);
  EXPECT_EQ(fat->angle, 0xF8000000u);
  A_FatAttack3(fat);
  EXPECT_EQ(fat->angle, 0u);
  EXPECT_EQ(recorded.missiles.size(), 6u);
}

// ---- Death ------------------------------------------------------------------------------

TEST_F(EnemyTest, AFallenBodyShrinksAndStopsBlocking) {
  enter(openRoom());
  MapObject* mo = monster(300, 300, MT_TROOP);
  A_Fall(mo);
  EXPECT_FALSE(mo->flags & MF_SOLID);
  EXPECT_TRUE(mo->flags & MF_CORPSE);
  EXPECT_EQ(mo->height, 14 * U);
  EXPECT_EQ(mo->radius, 20 * U - 20 * U / 16);
  cv_solidcorpse.value = 1;
  MapObject* solid = monster(400, 300, MT_TROOP);
  A_Fall(solid);
  cv_solidcorpse.value = 0;
  EXPECT_TRUE(solid->flags & MF_SOLID);
}

TEST_F(EnemyTest, BossDeathWaitsForTheLastBossAndALivingPlayer) {
  enter(openRoom(), 900, 256);
  gamemode = commercial;
  gamemap = 7;
  MapObject* a = monster(100, 100, MT_FATSO);
  MapObject* b = monster(300, 100, MT_FATSO);
  const int32_t final = S_FATT_DIE10;
  ASSERT_EQ(states[final].tics, -1);

  P_SetMobjStateNF(a, final);
  P_SetMobjStateNF(b, S_FATT_DIE5);  // still dying
  A_BossDeath(a);
  EXPECT_TRUE(recorded.floors.empty());
  P_SetMobjStateNF(b, final);
  A_BossDeath(b);
  EXPECT_EQ(recorded.floors, (std::vector<std::pair<int, int>>{{666, 1}}));

  // All players dead: nothing.
  recorded.floors.clear();
  players[0].health = 0;
  A_BossDeath(b);
  EXPECT_TRUE(recorded.floors.empty());
  players[0].health = 100;

  // Another map of a numbered-map game: nothing; the arachnotron's map 7
  // raises 667.
  gamemap = 8;
  A_BossDeath(b);
  EXPECT_TRUE(recorded.floors.empty());
  gamemap = 7;
  MapObject* baby = monster(500, 100, MT_BABY);
  A_BossDeath(baby);
  EXPECT_EQ(recorded.floors, (std::vector<std::pair<int, int>>{{667, 8}}));

  // A death sequence that loops has no final state: a second one of its
  // kind keeps the rule from firing; a lone one fires it.
  recorded.floors.clear();
  states[S_FATT_DIE10].tics = 5;
  states[S_FATT_DIE10].nextstate = S_FATT_DIE9;
  A_BossDeath(a);
  EXPECT_TRUE(recorded.floors.empty());
  // A next state outside the table is no final state either.
  states[S_FATT_DIE10].nextstate = 5000;
  A_BossDeath(a);
  EXPECT_TRUE(recorded.floors.empty());
  P_RemoveMobj(b);
  A_BossDeath(a);
  EXPECT_EQ(recorded.floors.size(), 1u);
}

TEST_F(EnemyTest, BossDeathRulesOfTheEpisodes) {
  enter(openRoom(), 900, 256);
  struct Case {
    int episode, map;
    int32_t type;
    int floors, doors, exits;
  };
  const Case cases[] = {
      {1, 8, MT_BRUISER, 1, 0, 0}, {1, 8, MT_CYBORG, 0, 0, 0}, {1, 7, MT_BRUISER, 0, 0, 0},
      {2, 8, MT_CYBORG, 0, 0, 1},  {3, 8, MT_SPIDER, 0, 0, 1}, {4, 6, MT_CYBORG, 0, 1, 0},
      {4, 8, MT_SPIDER, 1, 0, 0},  {4, 6, MT_SPIDER, 0, 0, 0}, {5, 8, MT_TROOP, 0, 0, 1},
  };
  gamemode = retail;
  const int32_t allow = cv_allowexitlevel.value;
  cv_allowexitlevel.value = 1;
  for (const Case& c : cases) {
    recorded = Calls{};
    gameepisode = static_cast<uint8_t>(c.episode);
    gamemap = static_cast<uint8_t>(c.map);
    MapObject* boss = monster(300, 300, c.type);
    A_BossDeath(boss);
    EXPECT_EQ(static_cast<int>(recorded.floors.size()), c.floors) << c.episode << c.map << " " << c.type;
    EXPECT_EQ(static_cast<int>(recorded.doors.size()), c.doors) << c.episode << c.map;
    EXPECT_EQ(recorded.exits, c.exits) << c.episode << c.map;
    if (c.doors) EXPECT_EQ(recorded.doors[0], (std::pair<int, int>{666, 6}));
    P_RemoveMobj(boss);
  }
  cv_allowexitlevel.value = allow;
}

// ---- The boss brain ---------------------------------------------------------------

TEST_F(EnemyTest, BrainSpotsAreCappedAndCubesWithoutASpotVanish) {
  enter(openRoom(), 900, 256);
  for (int i = 0; i < 40; ++i) spawn(20 + i * 20, 480, MT_BOSSTARGET);
  P_InitBrainTarget();
  EXPECT_EQ(numbraintargets, MAXBRAINTARGETS);
  EXPECT_EQ(braintargets[0]->x, 20 * U);
  EXPECT_EQ(braintargets[31]->x, (20 + 31 * 20) * U);

  // A cube with no spot (made by a script) is removed when it arrives.
  MapObject* cube = spawn(500, 300, MT_SPAWNSHOT, 20 * U);
  cube->reactiontime = 1;
  A_SpawnFly(cube);
  EXPECT_TRUE(P_MobjRemoved(cube));

  // A cube counting from zero still arrives, at the spot.
  MapObject* spot = braintargets[3];
  cube = spawn(500, 300, MT_SPAWNSHOT, 20 * U);
  P_SetTarget(&cube->target, spot);
  cube->reactiontime = 0;
  A_SpawnFly(cube);
  EXPECT_TRUE(P_MobjRemoved(cube));
  std::vector<MapObject*> made;
  for (Thinker* t : ring()) {
    if (t->function != mobjThinkFunction()) continue;
    MapObject* mo = reinterpret_cast<MapObject*>(t);
    if (mo->flags & MF_COUNTKILL) made.push_back(mo);
  }
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LE(P_AproxDistance(made[0]->x - spot->x, made[0]->y - spot->y), 32 * U);
  P_InitBrainTarget();  // a level set-up with the spots gone from the ring's view
  EXPECT_EQ(numbraintargets, MAXBRAINTARGETS);
}

// ---- Fast monsters ------------------------------------------------------------------

TEST_F(EnemyTest, FastMonstersHalveOnceAndRestoreTheTableExactly) {
  // Patched frames: an odd count, a one-tic frame and a frame that lasts for ever.
  states[S_SARG_RUN1].tics = 3;
  states[S_SARG_RUN2].tics = 1;
  states[S_SARG_ATK1].tics = -1;
  mobjinfo[MT_TROOPSHOT].speed = 12 * U;
  std::vector<int32_t> before;
  for (int s = S_SARG_RUN1; s <= S_SARG_PAIN2; ++s) before.push_back(states[s].tics);
  const int32_t normalTic = states[S_SARG_RUN3].tics;

  cv_fastmonsters.value = 0;
  FastMonster_OnChange();  // off while not halved: nothing
  cv_fastmonsters.value = 1;
  FastMonster_OnChange();
  FastMonster_OnChange();  // on twice halves once
  EXPECT_EQ(states[S_SARG_RUN1].tics, 1);
  EXPECT_EQ(states[S_SARG_RUN3].tics, normalTic >> 1);
  EXPECT_EQ(states[S_SARG_ATK1].tics, -1);
  EXPECT_EQ(mobjinfo[MT_TROOPSHOT].speed, 20 * U);
  EXPECT_EQ(mobjinfo[MT_BRUISERSHOT].speed, 20 * U);
  EXPECT_EQ(mobjinfo[MT_HEADSHOT].speed, 20 * U);

  cv_fastmonsters.value = 0;
  FastMonster_OnChange();
  std::vector<int32_t> after;
  for (int s = S_SARG_RUN1; s <= S_SARG_PAIN2; ++s) after.push_back(states[s].tics);
  EXPECT_EQ(after, before);
  EXPECT_EQ(mobjinfo[MT_TROOPSHOT].speed, 12 * U);
  EXPECT_EQ(mobjinfo[MT_BRUISERSHOT].speed, 15 * U);
}

// ---- Homing missiles and the brain's cubes --------------------------------------

TEST_F(EnemyTest, HomingMissilesTurnAStepAtATimeAndSnapOntoTheirTarget) {
  enter(openRoom(), 900, 300);
  const Tic savedTic = gametic;
  struct Case {
    int tx, ty;       // the target's place (the missile is at 100, 256 facing east)
    Angle expected;   // the missile's angle after one homing step
  };
  const Case cases[] = {
      {900, 300, R_PointToAngle2(100 * U, 256 * U, 900 * U, 300 * U)},  // within a step: snaps
      {100, 500, 0x0C000000u},                                          // north: one step left
      {100, 10, 0xF4000000u},                                           // south: one step right
  };
  for (const Case& c : cases) {
    relinkTo(player, c.tx, c.ty);
    MapObject* mo = spawn(100, 256, MT_TRACER, 20 * U);
    mo->angle = 0;
    P_SetTarget(&mo->tracer, player);
    gametic = 4;
    A_Tracer(mo);
    EXPECT_EQ(mo->angle, c.expected) << c.tx << "," << c.ty;
    EXPECT_EQ(mo->momx, FixedMul(mobjinfo[MT_TRACER].speed, finecosine[mo->angle >> ANGLETOFINESHIFT]));
    EXPECT_EQ(mo->momz, FRACUNIT / 8);  // the target's chest is above
    // Off the fourth tics nothing changes.
    gametic = 5;
    const Angle before = mo->angle;
    relinkTo(player, 100, 500);
    A_Tracer(mo);
    EXPECT_EQ(mo->angle, before);
    P_RemoveMobj(mo);
  }
  // A patched speed of 0 steers without dividing by it.
  mobjinfo[MT_TRACER].speed = 0;
  MapObject* mo = spawn(100, 256, MT_TRACER, 20 * U);
  P_SetTarget(&mo->tracer, player);
  gametic = 8;
  A_Tracer(mo);
  EXPECT_EQ(mo->momx, 0);
  gametic = savedTic;
}

TEST_F(EnemyTest, TheBrainSpitsCubesTimedByDistanceAndEasySkillsSkipEveryOther) {
  enter(openRoom(), 500, 400);
  enemycalls.spawnMissile = P_SpawnMissile;
  const int32_t skill = gameskill;
  MapObject* spot = spawn(900, 100, MT_BOSSTARGET);
  MapObject* brain = spawn(100, 100, MT_BOSSSPIT);
  P_InitBrainTarget();
  ASSERT_EQ(numbraintargets, 1);
  auto cubes = [] {
    std::vector<MapObject*> out;
    for (Thinker* t : ring())
      if (t->function == mobjThinkFunction() && reinterpret_cast<MapObject*>(t)->type == MT_SPAWNSHOT)
        out.push_back(reinterpret_cast<MapObject*>(t));
    return out;
  };
  gameskill = 2;
  A_BrainSpit(brain);
  std::vector<MapObject*> made = cubes();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->target, spot);
  // 800 units at 10 a tic, in frames of 3 tics.
  EXPECT_EQ(made[0]->reactiontime, 800 / 10 / states[S_SPAWN1].tics);
  // A spot straight beside the brain: the count still starts at 1 or more.
  relinkTo(spot, 110, 100);
  A_BrainSpit(brain);
  made = cubes();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_GE(made[1]->reactiontime, 1);

  gameskill = 0;
  size_t spat = 0;
  for (int i = 0; i < 6; ++i) {
    const size_t before = cubes().size();
    A_BrainSpit(brain);
    spat += cubes().size() - before;
  }
  EXPECT_EQ(spat, 3u);
  gameskill = skill;
}

// ---- Removed objects held as targets -------------------------------------------

TEST_F(EnemyTest, ARemovedTargetOrSpotCountsAsNone) {
  enter(openRoom(), 900, 256);
  MapObject* mo = monster(100, 256, MT_TROOP);
  MapObject* victim = monster(300, 256, MT_POSSESSED);
  aim(mo, victim);
  P_SetMobjStateNF(mo, S_TROO_RUN1);
  P_RemoveMobj(victim);  // still held by mo->target
  ASSERT_EQ(mo->target, victim);
  EXPECT_EQ(P_CheckMeleeRange(mo), 0);
  recorded.missiles.clear();
  A_TroopAttack(mo);
  EXPECT_TRUE(recorded.missiles.empty());
  A_Chase(mo);  // looks all around instead, and finds the player
  EXPECT_EQ(mo->target, player);

  // A brain spot taken out of the world gets no cube.
  enemycalls.spawnMissile = P_SpawnMissile;
  MapObject* spot = spawn(500, 100, MT_BOSSTARGET);
  MapObject* brain = spawn(100, 100, MT_BOSSSPIT);
  P_InitBrainTarget();
  ASSERT_EQ(numbraintargets, 1);
  P_RemoveMobj(spot);
  const int32_t skill = gameskill;
  gameskill = 2;
  A_BrainSpit(brain);
  A_BrainSpit(brain);
  gameskill = skill;
  for (Thinker* t : ring())
    if (t->function == mobjThinkFunction()) EXPECT_NE(reinterpret_cast<MapObject*>(t)->type, MT_SPAWNSHOT);
}
