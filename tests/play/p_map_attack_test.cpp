// Aiming and hitscan shots on written maps: puffs before walls, blood before
// things, the edges of the aiming window, special lines a shot crosses
// (a stand-in that shoots again from inside), and explosions that walls,
// floors and kinds of thing shut out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "p_world.h"
#include "play/p_inter.h"
#include "core/tables.h"
#include "play/p_sight.h"
#include "play/p_specials.h"
#include "core/w_wad.h"
#include "render/r_splats.h"

using namespace playworld;

// ---- Stand-in for the line specials a shot crosses ----------------------------------

namespace {
std::vector<Line*> shotLines;
// What the stand-in does: like a level script started by the line.
void (*onShotLine)(MapObject* shooter, Line* line) = nullptr;
void recordShot(MapObject* thing, Line* line) {
  shotLines.push_back(line);
  if (onShotLine) onShotLine(thing, line);
}
}  // namespace

namespace {

std::vector<MapObject*> thingsOfType(int32_t type) {
  std::vector<MapObject*> out;
  for (Thinker* t : ring()) {
    auto* mo = reinterpret_cast<MapObject*>(t);
    if (t->function == mobjThinkFunction() && !P_MobjRemoved(mo) && mo->type == type) out.push_back(mo);
  }
  return out;
}

struct AttackTest : ::testing::Test {
  TableGuard guard;
  int32_t blood = cv_classicblood.value;
  int32_t blast = cv_classicrocketblast.value;
  void SetUp() override {
    shotLines.clear();
    onShotLine = nullptr;
    cv_classicblood.value = 0;
    cv_classicrocketblast.value = 0;
    PuffType = MT_PUFF;
    p_maphooks.shoot = recordShot;
  }
  void TearDown() override {
    onShotLine = nullptr;
    p_maphooks.shoot = P_ShootSpecialLine;
    cv_classicblood.value = blood;
    cv_classicrocketblast.value = blast;
  }
  // Room A 0..256 x 0..256 beside room B 256..512, joined by a two-sided
  // line at x = 256; ceilings 256.
  void loadRooms(int floorB = 0) {
    wadwriter::Map m;
    const int a = m.addSector({0, 256});
    const int b = m.addSector({floorB, 256});
    m.addRect(a, 0, 0, 256, 256);
    m.addRect(b, 256, 0, 512, 256);
    load(m);
    defineTestTypes();
    mobjinfo[T_SOLID].painchance = 0;
  }
};

}  // namespace

TEST_F(AttackTest, AWallShotLeavesOnePuffFourUnitsBeforeTheWallAndOneMarkOnIt) {
  wadwriter::Map m;
  m.addRect(m.addSector({0, 256}), 0, 0, 256, 256);
  // The bullet mark's picture, 8 wide, as the resource archive holds one.
  wadwriter::Archive mark;
  mark.add("A_DMG1", wadwriter::makeSolidPatch(8, 8, 1, 4, 4));
  load(m, mark);
  defineTestTypes();
  MapObject* shooter = spawn(64, 100, T_SOLID);
  P_LineAttack(shooter, 0, 2048 * U, 0, 10);
  const std::vector<MapObject*> puffs = thingsOfType(MT_PUFF);
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_NEAR(puffs[0]->x, 252 * U, U / 2);
  EXPECT_NEAR(puffs[0]->y, 100 * U, U / 2);
  EXPECT_NEAR(puffs[0]->z, 36 * U, 256 * 1024);  // the line of fire, spread by 4 units at most
  EXPECT_EQ(puffs[0]->momz, FRACUNIT);
  EXPECT_TRUE(thingsOfType(MT_BLOOD).empty());

  // One mark, on the wall the shot met, where it met it: 8 units of the
  // line around y = 100 at the height of the line of fire.
  const int wall = lineAt(256, 0, 256, 256);
  ASSERT_GE(wall, 0);
  const auto marksOn = [](const Line& l) {
    std::vector<const WallSplat*> out;
    for (const WallSplat* s = l.splats; s; s = s->next) out.push_back(s);
    return out;
  };
  for (int i = 0; i < numlines; ++i) {
    if (i != wall) {
      EXPECT_TRUE(marksOn(lines[i]).empty()) << "line " << i;
    }
  }
  std::vector<const WallSplat*> marks = marksOn(lines[wall]);
  ASSERT_EQ(marks.size(), 1u);
  const WallSplat& s = *marks[0];
  EXPECT_EQ(s.patch, W_CheckNumForName("A_DMG1"));
  EXPECT_EQ(s.line, &lines[wall]);
  EXPECT_NEAR(s.v1x, 256 * U, U / 64);
  EXPECT_NEAR(s.v2x, 256 * U, U / 64);
  EXPECT_NEAR((s.v1y + s.v2y) / 2, 100 * U, U / 8);
  EXPECT_NEAR(std::abs(s.v2y - s.v1y), 8 * U, U / 8);
  EXPECT_NEAR(s.top, 36 * U, 256 * 1024);
  EXPECT_EQ(s.yoffset, nullptr) << "a one-sided wall: the mark does not ride a floor or ceiling";
  int used = 0;
  for (const WallSplat& w : wallsplats) used += w.line != nullptr;
  EXPECT_EQ(used, 1);

  // A blow at melee range leaves the small puff.
  P_LineAttack(shooter, 0, 64 * U, 0, 10);
  EXPECT_EQ(thingsOfType(MT_PUFF).size(), 1u);  // nothing within reach
  MapObject* near = spawn(110, 100, T_SOLID);
  near->flags |= MF_NOBLOOD;
  P_LineAttack(shooter, 0, 64 * U, 0, 10);
  const std::vector<MapObject*> after = thingsOfType(MT_PUFF);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1]->state, &states[S_PUFF3]);
  EXPECT_EQ(near->health, 90);
}

TEST_F(AttackTest, AShotAtAThingDamagesItAndBleedsBeforeIt) {
  loadRooms();
  MapObject* shooter = spawn(64, 100, T_SOLID);
  MapObject* target = spawn(200, 100, T_SOLID);
  P_LineAttack(shooter, 0, 2048 * U, 0, 10);
  EXPECT_EQ(target->health, 90);
  const std::vector<MapObject*> blood = thingsOfType(MT_BLOOD);
  ASSERT_EQ(blood.size(), 1u);
  EXPECT_NEAR(blood[0]->x, (200 - 10) * U, U / 2);  // 10 before the middle
  EXPECT_EQ(blood[0]->state, &states[S_BLOOD2]);  // 9 to 12 points
  EXPECT_TRUE(thingsOfType(MT_PUFF).empty());

  // The line of fire, 36 up, passes under a thing from 40 up.
  MapObject* above = spawn(150, 100, T_SOLID, 40 * U);
  P_LineAttack(shooter, 0, 2048 * U, 0, 10);
  EXPECT_EQ(above->health, 100);
  EXPECT_EQ(target->health, 80);
}

namespace {
MapObject* traced;
Fixed tracedFrac;
bool findTraced(Intercept* in) {
  if (in->isaline || in->d.thing != traced) return true;
  tracedFrac = in->frac;
  return false;
}
}  // namespace

TEST_F(AttackTest, AThingOnTheEdgeOfTheAimWindowIsFound) {
  loadRooms();
  MapObject* shooter = spawn(70, 100, T_SOLID);  // the line of fire starts 36 up
  // The window's top edge rises 0xA000 per unit: a thing whose bottom lies
  // on it is found, one a sixty-fourth of a unit higher is not.
  traced = spawn(230, 100, T_SOLID, 130 * U);
  // The trace of an aim along angle 0 (the fine tables are half a step off
  // the axis).
  P_PathTraverse(shooter->x, shooter->y, shooter->x + 2048 * finecosine[0], shooter->y + 2048 * finesine[0],
                 TRAVERSE_THINGS, findTraced);
  const int64_t dist = mul64(2048 * U, tracedFrac);
  const int64_t onEdge = (0xA000 * dist + 0xFFFF) / 65536;  // the least height with that slope
  for (const int64_t above : {int64_t{0}, int64_t{1024}}) {
    SCOPED_TRACE(above);
    traced->z = static_cast<Fixed>(36 * U + onEdge + above);
    const Fixed slope = P_AimLineAttack(shooter, 0, 2048 * U);
    if (above == 0) {
      EXPECT_EQ(linetarget, traced);
      EXPECT_EQ(slope, 0xA000);
    } else {
      EXPECT_EQ(linetarget, nullptr);
      EXPECT_EQ(slope, 0);
    }
  }
  P_RemoveMobj(traced);
  // Corpses and the shooter itself are never targets.
  MapObject* corpse = spawn(200, 100, T_SOLID);
  corpse->flags |= MF_CORPSE;
  P_AimLineAttack(shooter, 0, 2048 * U);
  EXPECT_EQ(linetarget, nullptr);
  // A step up in the floor narrows the window from below: a thing on a
  // step within the window is found, one on a step above it is not.
  for (const int step : {100, 200}) {
    SCOPED_TRACE(step);
    loadRooms(step);
    shooter = spawn(64, 100, T_SOLID);
    MapObject* onStep = spawn(300, 100, T_SOLID, step * U);
    P_AimLineAttack(shooter, 0, 2048 * U);
    EXPECT_EQ(linetarget, step == 100 ? onStep : nullptr);
  }
  harness::FatalTrap trap;
  EXPECT_THROW(P_AimLineAttack(nullptr, 0, 2048 * U), harness::FatalError);
}

TEST_F(AttackTest, ShotSpecialLinesFireAfterTheTraceEvenWhenTheyShootAgain) {
  loadRooms();
  // Many things on the path of the shot fired from inside, so its trace
  // needs more crossings than the shared list held.
  for (int i = 0; i < 300; ++i) spawn(20 + (i % 30) * 7, 200 + i / 30, T_ITEM);
  Line* const middle = &lines[lineAt(256, 0, 256, 256)];
  middle->special = 46;
  MapObject* shooter = spawn(64, 100, T_SOLID);
  MapObject* target = spawn(400, 100, T_SOLID);
  MapObject* second = spawn(240, 220, T_SOLID);
  static MapObject* from;
  from = spawn(10, 220, T_SOLID);
  onShotLine = [](MapObject*, Line*) {
    onShotLine = nullptr;
    P_LineAttack(from, 0, 2048 * U, 0, 5);
  };
  P_LineAttack(shooter, 0, 2048 * U, 0, 10);
  ASSERT_EQ(shotLines.size(), 1u);
  EXPECT_EQ(shotLines[0], middle);
  EXPECT_EQ(target->health, 90);  // the outer shot went on through the line
  EXPECT_EQ(second->health, 95);  // and the inner one hit its own target
  EXPECT_EQ(shootthing, from);
}

TEST_F(AttackTest, ExplosionsReachWhatTheySeeWithinTheirDamage) {
  wadwriter::Map m;
  const int a = m.addSector({0, 256});
  const int b = m.addSector({0, 256});
  m.addRect(a, 0, 0, 512, 256);
  m.addRect(b, 0, 300, 512, 556);  // a room of its own behind a wall
  load(m);
  defineTestTypes();
  mobjinfo[T_SOLID].painchance = 0;
  MapObject* spot = spawn(250, 240, T_MISSILE, 28 * U);
  MapObject* near = spawn(250, 190, T_SOLID);      // 50 away: 34 from its edge
  MapObject* behind = spawn(250, 320, T_SOLID);    // as near, behind the wall
  defineType(MT_SHOTGUY, 32, 56, MF_SOLID | MF_SHOOTABLE);
  mobjinfo[MT_SHOTGUY].painchance = 0;
  MapObject* wide = spawn(400, 240, MT_SHOTGUY);   // 150 away, 32 wide: 118 from its edge
  MapObject* spider = spawn(150, 200, MT_SPIDER);
  const int spiderHealth = spider->health;
  MapObject* far = spawn(250, 40, T_SOLID);        // 200 away
  P_RadiusAttack(spot, nullptr, 128);
  EXPECT_EQ(near->health, 100 - (128 - 34));
  EXPECT_EQ(behind->health, 100);
  EXPECT_EQ(wide->health, 100 - (128 - 118));
  EXPECT_EQ(spider->health, spiderHealth);
  EXPECT_EQ(far->health, 100);

  // Height counts as distance (from the middle, 128 up, to the spot 68 up:
  // 60), unless the classic blast is on (24 from the edge).
  for (const bool classic : {false, true}) {
    SCOPED_TRACE(classic);
    cv_classicrocketblast.value = classic;
    MapObject* high = spawn(100, 100, T_SOLID, 100 * U);
    MapObject* blast = spawn(100, 140, T_MISSILE, 68 * U);
    P_RadiusAttack(blast, nullptr, 128);
    EXPECT_EQ(high->health, classic ? 100 - (128 - 24) : 100 - (128 - 60));
    P_RemoveMobj(high);
  }
}
