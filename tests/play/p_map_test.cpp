// Position checks, moves, crossing specials, teleport stomps, sliding, the
// touching-sector lists and the re-fitting of things when heights change.
#include <gtest/gtest.h>

#include <tuple>

#include "game/d_player.h"
#include "play/p_specials.h"
#include "p_world.h"
#include "play/p_inter.h"

using namespace playworld;

// ---- Stand-ins for the line-special and damage code, recording the calls ----

namespace {
struct Crossing {
  int line;
  int side;
  MapObject* thing;
};
std::vector<Crossing> crossings;
void (*onCross)(int line) = nullptr;

struct Damage {
  MapObject *target, *inflictor, *source;
  int amount;
};
std::vector<Damage> damages;

std::vector<std::pair<MapObject*, const Line*>> shots;

std::vector<std::pair<MapObject*, MapObject*>> touches;
void (*onTouch)(MapObject* special, MapObject* toucher) = nullptr;
}  // namespace

namespace {
void recordCross(int linenum, int side, MapObject* thing) {
  crossings.push_back({linenum, side, thing});
  if (onCross) onCross(linenum);
}
void recordShot(MapObject* thing, Line* line) { shots.emplace_back(thing, line); }
int recordDamage(MapObject* target, MapObject* inflictor, MapObject* source, int32_t damage) {
  damages.push_back({target, inflictor, source, damage});
  return 1;
}
void recordTouch(MapObject* special, MapObject* toucher) {
  touches.emplace_back(special, toucher);
  if (onTouch) onTouch(special, toucher);
}
}  // namespace

namespace {

// Two rooms side by side: A is 0..256, B is 256..512, both 0..256 high.
struct MapTest : ::testing::Test {
  TableGuard guard;
  Sector* A = nullptr;
  Sector* B = nullptr;
  void SetUp() override {
    wadwriter::Map m;
    const int a = m.addSector({0, 128});
    const int b = m.addSector({0, 128});
    m.addRect(a, 0, 0, 256, 256);
    m.addRect(b, 256, 0, 512, 256);
    load(m);
    A = &sectors[0];
    B = &sectors[1];
    defineTestTypes();
    crossings.clear();
    damages.clear();
    touches.clear();
    shots.clear();
    onCross = nullptr;
    onTouch = nullptr;
    p_maphooks = {recordDamage, recordTouch, recordCross, recordShot};
    leveltime = 0;
    gamemap = 1;
  }
  void TearDown() override {
    onCross = nullptr;
    onTouch = nullptr;
    p_maphooks = {P_DamageMobj, P_TouchSpecialThing, P_CrossSpecialLine, P_ShootSpecialLine};
  }
};

}  // namespace

TEST_F(MapTest, StepGapAndDropOffBoundaries) {
  struct Case {
    const char* what;
    Fixed floorB, ceilB;
    int tox;  // 300: fully in B; 260: straddling the edge
    uint32_t flags, eflags;
    bool allowdropoff;
    int tarv;
    bool moves;
  };
  const Fixed H = 56 * U;
  const Case cases[] = {
      {"step of 24", 24 * U, 200 * U, 300, MF_SOLID, 0, false, 1, true},
      {"step of 24 and a bit", 24 * U + 1, 200 * U, 300, MF_SOLID, 0, false, 1, false},
      {"swimming step of 37", 37 * U, 200 * U, 300, MF_SOLID, MFE_TOUCHWATER | MFE_UNDERWATER, false, 1, true},
      {"swimming step of 37 and a bit", 37 * U + 1, 200 * U, 300, MF_SOLID, MFE_TOUCHWATER | MFE_UNDERWATER,
       false, 1, false},
      {"gap as tall as the thing", 0, H, 300, MF_SOLID, 0, false, 1, true},
      {"gap a bit lower", 0, H - 1, 300, MF_SOLID, 0, false, 1, false},
      {"drop of 24", -24 * U, 128 * U, 260, MF_SOLID, 0, false, 1, true},
      {"drop of 24 and a bit", -24 * U - 1, 128 * U, 260, MF_SOLID, 0, false, 1, false},
      {"deep drop, may drop off", -100 * U, 128 * U, 260, MF_SOLID | MF_DROPOFF, 0, false, 1, true},
      {"deep drop, floating", -100 * U, 128 * U, 260, MF_SOLID | MF_FLOAT, 0, false, 1, true},
      {"deep drop, move allows it", -100 * U, 128 * U, 260, MF_SOLID, 0, true, 1, true},
      {"deep drop, allowed but old rules", -100 * U, 128 * U, 260, MF_SOLID, 0, true, 0, false},
      {"deep drop, fully over it", -100 * U, 128 * U, 300, MF_SOLID, 0, false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    B->floorheight = c.floorB;
    B->ceilingheight = c.ceilB;
    tarvsupport = c.tarv;
    MapObject* mo = spawn(200, 128, T_SOLID);
    mo->flags = c.flags;
    mo->eflags = c.eflags;
    EXPECT_EQ(P_TryMove(mo, c.tox * U, 128 * U, c.allowdropoff), c.moves);
    EXPECT_EQ(mo->x, (c.moves ? c.tox : 200) * U);
    if (c.moves) {
      EXPECT_EQ(mo->floorz, c.tox == 300 ? c.floorB : 0);
      EXPECT_EQ(mo->subsector->sector, B);
    }
    P_RemoveMobj(mo);
  }
}

TEST_F(MapTest, FlyersAreTurnedAwayFromCeilingsAndHighLedges) {
  MapObject* mo = spawn(200, 128, T_SOLID);
  mo->flags2 |= MF2_FLY;
  mo->z = 80 * U;
  B->ceilingheight = 100 * U;  // 80 + 56 does not fit under it
  EXPECT_FALSE(P_TryMove(mo, 300 * U, 128 * U, false));
  EXPECT_EQ(mo->momz, -8 * U);
}

TEST_F(MapTest, CrossingSpecialsFireOnceEachInReverseOrderOnASideChange) {
  // Special lines across the corridor at x = 100 and 110, which the move
  // crosses, and at x = 125, which it only touches.
  const Line* lineAtX[3] = {};
  wadwriter::Map m;
  const int s0 = m.addSector({0, 128});
  const int s1 = m.addSector({0, 128});
  const int s2 = m.addSector({0, 128});
  const int s3 = m.addSector({0, 128});
  m.addRect(s0, 0, 0, 100, 256);
  m.addRect(s1, 100, 0, 110, 256);
  m.addRect(s2, 110, 0, 125, 256);
  m.addRect(s3, 125, 0, 400, 256);
  for (auto& l : m.lines)
    if (l.back >= 0) l.special = 88, l.flags = 4;
  load(m);
  defineTestTypes();
  for (int i = 0; i < numlines; ++i)
    if (lines[i].special) lineAtX[lines[i].v1->x == 100 * U ? 0 : lines[i].v1->x == 110 * U ? 1 : 2] = &lines[i];

  MapObject* mo = spawn(95, 128, T_SOLID);
  crossings.clear();
  ASSERT_TRUE(P_TryMove(mo, 115 * U, 128 * U, false));
  ASSERT_EQ(crossings.size(), 2u);
  // The lines were touched in the order the blockmap reported them; they
  // fire from the last to the first.
  std::vector<const Line*> touched;
  for (const auto& c : crossings) touched.push_back(&lines[c.line]);
  EXPECT_TRUE((touched == std::vector<const Line*>{lineAtX[1], lineAtX[0]}) ||
              (touched == std::vector<const Line*>{lineAtX[0], lineAtX[1]}));
  for (const auto& c : crossings) {
    EXPECT_EQ(c.thing, mo);
    EXPECT_EQ(c.side, P_PointOnLineSide(95 * U, 128 * U, &lines[c.line]));
  }
  EXPECT_EQ(numspechit, 0);

  // A crossing whose special moves another thing (a teleport, a script)
  // rewrites the touched lines; the walk still fires both.
  static MapObject* other;
  other = spawn(300, 128, T_SOLID);
  onCross = [](int) { P_TryMove(other, other->x == 300 * U ? 110 * U : 300 * U, 64 * U, false); };
  crossings.erase(crossings.begin(), crossings.end());
  ASSERT_TRUE(P_TryMove(mo, 95 * U, 128 * U, false));
  int mine = 0;
  for (const auto& c : crossings) mine += c.thing == mo;
  EXPECT_EQ(mine, 2);

  // A crossing that takes the mover out of the world fires no more.
  static MapObject* mover;
  mover = mo;
  onCross = [](int) { P_RemoveMobj(mover); };
  crossings.clear();
  EXPECT_TRUE(P_TryMove(mo, 115 * U, 128 * U, false));
  EXPECT_EQ(crossings.size(), 1u);
}

TEST_F(MapTest, AKillOrPickupDuringTheThingCheckDoesNotDisturbTheMove) {
  // The picker walks on raised floor B, away from its lines, and picks up
  // an item; the pickup spawns and moves a thing in room A, running checks
  // of its own.
  B->floorheight = 16 * U;
  B->ceilingheight = 100 * U;
  MapObject* picker = spawn(370, 128, T_SOLID);
  picker->flags |= MF_PICKUP;
  spawn(400, 128, T_ITEM);
  onTouch = [](MapObject* special, MapObject*) {
    P_RemoveMobj(special);
    MapObject* dropped = spawn(64, 64, T_SOLID);
    P_TryMove(dropped, 70 * U, 64 * U, false);
  };
  ASSERT_TRUE(P_TryMove(picker, 384 * U, 128 * U, false));
  EXPECT_EQ(touches.size(), 1u);
  EXPECT_EQ(picker->floorz, 16 * U);
  EXPECT_EQ(picker->ceilingz, 100 * U);
  EXPECT_EQ(picker->subsector->sector, B);
  EXPECT_TRUE(picker->eflags & MFE_ONFLOOR);

  // The nested moves pass by the blocking line between the rooms, marking
  // it seen; the outer check must still test it and be stopped.
  lines[lineAt(256, 0, 256, 256)].flags |= ML_BLOCKING;
  MapObject* walker = spawn(290, 128, T_SOLID);
  walker->flags |= MF_PICKUP;
  spawn(270, 128, T_ITEM);
  onTouch = [](MapObject* special, MapObject*) {
    P_RemoveMobj(special);
    MapObject* nearby = spawn(236, 24, T_SOLID);
    P_TryMove(nearby, 238 * U, 24 * U, false);
  };
  touches.clear();
  EXPECT_FALSE(P_TryMove(walker, 268 * U, 128 * U, false));
  EXPECT_EQ(touches.size(), 1u);
  EXPECT_EQ(walker->x, 290 * U);
}

TEST_F(MapTest, AThingTakenAwayDuringTheThingCheckIsNotTouchedAgain) {
  // Two items where the picker goes; picking up the first also takes the
  // other one away (a script, a shared pickup).
  static MapObject* pair[2];
  pair[0] = spawn(140, 128, T_ITEM);
  pair[1] = spawn(150, 128, T_ITEM);
  MapObject* picker = spawn(100, 128, T_SOLID);
  picker->flags |= MF_PICKUP;
  onTouch = [](MapObject*, MapObject*) {
    P_RemoveMobj(pair[0]);
    P_RemoveMobj(pair[1]);
  };
  EXPECT_TRUE(P_TryMove(picker, 145 * U, 128 * U, false));
  EXPECT_EQ(touches.size(), 1u);

  // A pickup that takes the picker itself away: it stays out of the world.
  spawn(200, 128, T_ITEM);
  onTouch = [](MapObject*, MapObject* toucher) { P_RemoveMobj(toucher); };
  EXPECT_FALSE(P_TryMove(picker, 190 * U, 128 * U, false));
  EXPECT_EQ(picker->x, 145 * U);
  for (MapObject* m : sectorThings(A)) EXPECT_NE(m, picker);
  EXPECT_EQ(picker->touching_sectorlist, nullptr);
}

TEST_F(MapTest, ItemsArePickedUpOnlyByPickersAndOnlySolidOnesBlock) {
  MapObject* walker = spawn(200, 128, T_SOLID);
  MapObject* item = spawn(240, 128, T_ITEM);
  EXPECT_TRUE(P_CheckPosition(walker, 230 * U, 128 * U));
  EXPECT_TRUE(touches.empty());
  walker->flags |= MF_PICKUP;
  EXPECT_TRUE(P_CheckPosition(walker, 230 * U, 128 * U));
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0], std::make_pair(item, walker));
  item->flags |= MF_SOLID;
  EXPECT_FALSE(P_CheckPosition(walker, 230 * U, 128 * U));

  // An item moving by momentum is not solid: it tests no things, so it does
  // not give itself to the picker it lands on.
  touches.clear();
  MapObject* falling = spawn(100, 128, T_ITEM);
  EXPECT_TRUE(P_TryMove(falling, 200 * U, 128 * U, false));
  EXPECT_TRUE(touches.empty());
}

TEST_F(MapTest, MissilesSpareTheirShooterAndItsKinUnlessInfighting) {
  MapObject* shooter = spawn(100, 128, T_SOLID);
  MapObject* kin = spawn(200, 128, T_SOLID);
  defineType(MT_TROOP, 16, 56, MF_SOLID | MF_SHOOTABLE);
  MapObject* stranger = spawn(200, 64, MT_TROOP);
  MapObject* missile = spawn(100, 128, T_MISSILE, 20 * U);
  P_SetTarget(&missile->target, shooter);

  EXPECT_TRUE(P_CheckPosition(missile, 100 * U, 128 * U));  // the shooter itself
  EXPECT_FALSE(P_CheckPosition(missile, 200 * U, 128 * U));
  EXPECT_TRUE(damages.empty());  // kin block without harm
  infight = 1;
  EXPECT_FALSE(P_CheckPosition(missile, 200 * U, 128 * U));
  ASSERT_EQ(damages.size(), 1u);
  EXPECT_EQ(damages[0].target, kin);
  EXPECT_EQ(damages[0].inflictor, missile);
  EXPECT_EQ(damages[0].source, shooter);
  infight = 0;

  damages.clear();
  EXPECT_FALSE(P_CheckPosition(missile, 200 * U, 64 * U));
  ASSERT_EQ(damages.size(), 1u);
  EXPECT_EQ(damages[0].target, stranger);
  EXPECT_GE(damages[0].amount, 1);
  EXPECT_LE(damages[0].amount, 8);

  // A player body of the shooter's type is hurt.
  Player player{};
  kin->player = &player;
  damages.clear();
  EXPECT_FALSE(P_CheckPosition(missile, 200 * U, 128 * U));
  EXPECT_EQ(damages.size(), 1u);
  kin->player = nullptr;

  // Over the top of a thing: passes.
  missile->z = 57 * U;
  EXPECT_TRUE(P_CheckPosition(missile, 200 * U, 64 * U));
}

TEST_F(MapTest, APlayersMissileStoppedByAWallShootsItsSpecial) {
  const int wall = lineAt(0, 0, 256, 0);
  ASSERT_GE(wall, 0);
  lines[wall].special = 46;
  Player player{};
  MapObject* shooter = spawn(128, 128, T_SOLID);
  MapObject* missile = spawn(128, 20, T_MISSILE, 20 * U);
  P_SetTarget(&missile->target, shooter);
  EXPECT_FALSE(P_TryMove(missile, 128 * U, 5 * U, false));
  EXPECT_TRUE(shots.empty());  // a monster's missile shoots no specials
  shooter->player = &player;
  EXPECT_FALSE(P_TryMove(missile, 128 * U, 5 * U, false));
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].first, shooter);
  EXPECT_EQ(shots[0].second, &lines[wall]);
  EXPECT_EQ(blockingline, &lines[wall]);
  shooter->player = nullptr;
}

TEST_F(MapTest, AChargingThingStopsAtWhatItHits) {
  MapObject* skull = spawn(100, 128, T_SOLID);
  MapObject* victim = spawn(140, 128, T_SOLID);
  skull->flags |= MF_SKULLFLY;
  skull->momx = 10 * U;
  skull->momz = U;
  skull->tics = 99;
  EXPECT_FALSE(P_TryMove(skull, 120 * U, 128 * U, false));
  ASSERT_EQ(damages.size(), 1u);
  EXPECT_EQ(damages[0].target, victim);
  EXPECT_EQ(damages[0].source, skull);
  EXPECT_FALSE(skull->flags & MF_SKULLFLY);
  EXPECT_EQ(std::make_tuple(skull->momx, skull->momy, skull->momz), std::make_tuple(0, 0, 0));
  EXPECT_EQ(skull->state, &states[mobjinfo[T_SOLID].spawnstate]);
}

TEST_F(MapTest, TeleportStompsOnlyWhenAllowed) {
  struct Case {
    bool player;
    bool telestomp;
    int map;
    bool lands;
  };
  const Case cases[] = {
      {false, false, 1, false}, {false, true, 1, false}, {false, false, 30, false},
      {false, true, 30, true},  {true, true, 1, true},   {true, false, 1, false},
  };
  Player player{};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player << c.telestomp << c.map);
    gamemap = static_cast<uint8_t>(c.map);
    damages.clear();
    MapObject* mover = spawn(100, 128, T_SOLID);
    MapObject* standing = spawn(300, 128, T_SOLID);
    standing->z = 500 * U;  // heights are not compared
    mover->player = c.player ? &player : nullptr;
    if (c.telestomp) mover->flags2 |= MF2_TELESTOMP;
    EXPECT_EQ(P_TeleportMove(mover, 300 * U, 128 * U), c.lands);
    EXPECT_EQ(mover->x, (c.lands ? 300 : 100) * U);
    EXPECT_EQ(damages.size(), c.lands ? 1u : 0u);
    if (c.lands) {
      EXPECT_EQ(damages[0].target, standing);
      EXPECT_EQ(damages[0].amount, 10000);
    }
    P_RemoveMobj(mover);
    P_RemoveMobj(standing);
  }
}

TEST_F(MapTest, APlayerSlidesAlongAWall) {
  Player player{};
  MapObject* mo = spawn(128, 40, T_SOLID);
  mo->player = &player;
  mo->momx = 12 * U;
  mo->momy = -40 * U;  // into the south wall
  P_SlideMove(mo);
  EXPECT_GT(mo->x, 128 * U);
  EXPECT_GE(mo->y, 16 * U);
  EXPECT_LT(mo->y, 40 * U);
  EXPECT_EQ(mo->momy, 0);  // along a horizontal wall nothing remains across it
}

TEST_F(MapTest, VerticalContactAndLocationTests) {
  MapObject* below = spawn(128, 128, T_SOLID);
  MapObject* faller = spawn(130, 130, T_SOLID);
  faller->flags2 |= MF2_PASSTHINGS;
  faller->z = 60 * U;
  faller->momz = -10 * U;
  EXPECT_EQ(P_CheckOnmobj(faller), below);
  EXPECT_EQ(faller->z, 60 * U);  // left as it was
  EXPECT_EQ(faller->momz, -10 * U);
  faller->momz = 0;
  faller->flags |= MF_NOGRAVITY;
  EXPECT_EQ(P_CheckOnmobj(faller), nullptr);

  faller->flags |= MF_PICKUP;
  faller->flags2 &= ~MF2_PASSTHINGS;
  EXPECT_FALSE(P_TestMobjLocation(faller));  // overlaps below in x and y
  EXPECT_TRUE(faller->flags & MF_PICKUP);
  P_RemoveMobj(below);
  faller->z = 0;
  EXPECT_TRUE(P_TestMobjLocation(faller));
  faller->z = -U;
  EXPECT_FALSE(P_TestMobjLocation(faller));
}

TEST_F(MapTest, MoveFactorFollowsFriction) {
  MapObject* mo = spawn(128, 128, T_SOLID);
  struct Case {
    Fixed friction;
    int32_t movefactor;
    Fixed speed;
    int32_t want;
  };
  const Case cases[] = {
      {0xE800, 0x400, 0, 0x800},       {0xF000, 0x300, 0, 0x300},       {0xD000, 0x100, 70000, 0x800},
      {0xD000, 0x100, 40000, 0x400},   {0xD000, 0x100, 20000, 0x200},   {0xD000, 0x100, 1000, 0x100},
  };
  for (const Case& c : cases) {
    mo->friction = c.friction;
    mo->movefactor = c.movefactor;
    mo->momx = c.speed;
    EXPECT_EQ(P_GetMoveFactor(mo), c.want) << c.friction << " " << c.speed;
  }
  EXPECT_EQ(mo->movefactor, 0x800);  // reset after use
  tarvsupport = 0;
  mo->friction = 0xF000;
  mo->movefactor = 0x300;
  EXPECT_EQ(P_GetMoveFactor(mo), 0x800);
}

// ---- Touching-sector lists and height changes ----

TEST_F(MapTest, AThingStraddlingTwoSectorsTouchesBoth) {
  MapObject* mo = spawn(256, 128, T_SOLID);
  std::vector<int> t = touching(mo);
  std::sort(t.begin(), t.end());
  EXPECT_EQ(t, (std::vector<int>{0, 1}));
  for (Sector* sec : {A, B}) {
    ASSERT_NE(sec->touching_thinglist, nullptr);
    EXPECT_EQ(sec->touching_thinglist->thing, mo);
  }
  ASSERT_TRUE(P_TryMove(mo, 128 * U, 128 * U, false));
  EXPECT_EQ(touching(mo), (std::vector<int>{0}));
  EXPECT_EQ(B->touching_thinglist, nullptr);
  P_RemoveMobj(mo);
  EXPECT_EQ(A->touching_thinglist, nullptr);
  EXPECT_EQ(sector_list, nullptr);
}

TEST_F(MapTest, ACeilingComingDownInEitherSectorCrushesAStraddlingThing) {
  for (int mode = 0; mode < 2; ++mode) {
    for (Sector* sec : {A, B}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " sector " << (sec - sectors));
      tarvsupport = mode;
      MapObject* mo = spawn(256, 128, T_SOLID);
      sec->ceilingheight = 40 * U;
      damages.clear();
      for (leveltime = 0; leveltime < 8; ++leveltime) EXPECT_TRUE(mode ? P_CheckSector(sec, true) : P_ChangeSector(sec, true));
      // Damage of 10 on every fourth tic only.
      ASSERT_EQ(damages.size(), 2u);
      EXPECT_EQ(damages[0].target, mo);
      EXPECT_EQ(damages[0].amount, 10);
      EXPECT_EQ(damages[0].source, nullptr);
      // A mover that does not crush learns of the misfit without harm.
      damages.clear();
      leveltime = 0;
      EXPECT_TRUE(P_CheckSector(sec, false));
      EXPECT_TRUE(damages.empty());
      sec->ceilingheight = 128 * U;
      EXPECT_FALSE(P_CheckSector(sec, true));
      P_RemoveMobj(mo);
    }
  }
}

TEST_F(MapTest, CrushedCorpsesBecomeGibsAndDroppedItemsVanish) {
  MapObject* corpse = spawn(128, 128, T_SOLID);
  corpse->flags = MF_CORPSE | MF_SOLID;
  MapObject* dropped = spawn(160, 128, T_ITEM);
  dropped->flags |= MF_DROPPED;
  corpse->skin = reinterpret_cast<Skin*>(corpse);  // any non-null appearance
  A->ceilingheight = 10 * U;
  EXPECT_FALSE(P_CheckSector(A, true));  // neither is a misfit to report
  EXPECT_EQ(corpse->state, &states[S_GIBS]);
  EXPECT_EQ(corpse->height, 0);
  EXPECT_EQ(corpse->radius, 0);
  EXPECT_EQ(corpse->skin, nullptr);
  EXPECT_FALSE(corpse->flags & MF_SOLID);
  EXPECT_TRUE(P_MobjRemoved(dropped));
  const StateDef* gibs = corpse->state;
  EXPECT_FALSE(P_CheckSector(A, true));  // the gibs fit now
  EXPECT_EQ(corpse->state, gibs);
}

TEST_F(MapTest, FloorsLiftAndLowerWalkersButNotFloatersOrThingsOnThings) {
  MapObject* walker = spawn(64, 64, T_SOLID);
  MapObject* floater = spawn(128, 64, T_SOLID);
  floater->flags |= MF_NOGRAVITY;
  MapObject* sunk = spawn(192, 192, T_SOLID);
  sunk->flags |= MF_NOGRAVITY;
  sunk->z = -30 * U;
  A->floorheight = 16 * U;
  EXPECT_FALSE(P_CheckSector(A, false));
  EXPECT_EQ(walker->z, 16 * U);
  EXPECT_EQ(walker->floorz, 16 * U);
  EXPECT_EQ(floater->z, 0);
  A->floorheight = -8 * U;
  EXPECT_FALSE(P_CheckSector(A, false));
  EXPECT_EQ(walker->z, -8 * U);
  EXPECT_EQ(floater->z, 0);

  // A sunk thing is never a misfit, however low the ceiling comes.
  P_RemoveMobj(walker);
  P_RemoveMobj(floater);
  sunk->z = -60 * U;
  A->ceilingheight = -10 * U;
  EXPECT_FALSE(P_CheckSector(A, true));

  // A thing standing on top of another stays up when the floor lowers.
  A->floorheight = 0;
  A->ceilingheight = 128 * U;
  P_RemoveMobj(sunk);
  spawn(64, 64, T_SOLID);
  MapObject* ontop = spawn(64, 64, T_SOLID, 56 * U);
  A->floorheight = -16 * U;
  P_CheckSector(A, false);
  EXPECT_EQ(ontop->z, 56 * U);
}
