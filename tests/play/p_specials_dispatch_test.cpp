// Line specials crossed, used and shot on written levels: who may activate
// them, what they start, what they clear and which switches flip.
#include <gtest/gtest.h>

#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "p_sectors.h"
#include "play/p_ceilng.h"
#include "play/p_doors.h"
#include "play/p_floor.h"
#include "play/p_genlin.h"
#include "play/p_switch.h"
#include "render/r_data.h"
#include "script/t_script.h"

using namespace playworld;
using namespace sectorworld;

namespace {

// A "SWITCHES" lump: each pair, then the closing row.
wadwriter::Bytes switchesLump(const std::vector<std::pair<std::string, std::string>>& pairs) {
  // A row is 9 + 9 + 2 = 20 bytes: the off name, the on name and a 16-bit number, which is 1 for
  // the pairs and 0 in the closing row.
  wadwriter::Bytes b;
  auto name9 = [&](const std::string& n) {
    // The field has a fixed width of nine bytes. SW1TEST fills seven and two zero bytes follow; a
    // name of nine or more letters would be cut and left without a closing zero.
    for (int i = 0; i < 9; ++i) b.push_back(i < static_cast<int>(n.size()) ? static_cast<uint8_t>(n[i]) : 0);
  };
  for (const auto& [off, on] : pairs) {
    name9(off);
    name9(on);
    wadwriter::put16(b, 1);
  }
  name9("");
  name9("");
  wadwriter::put16(b, 0);
  return b;
}

// The members copy the global state while the fixture is constructed, before SetUp changes it, and
// TearDown writes it back. Several tests call SetUp and TearDown again inside their body to get a
// fresh level; the copies are not taken anew then, so the values put back stay those from before
// the test.
struct DispatchTest : ::testing::Test {
  TableGuard guard;
  Player saved = players[0];
  int32_t exitvar = cv_allowexitlevel.value;
  int32_t state = gamestate;
  void SetUp() override {
    // Tests that want the classic rules must set this to 0 after SetUp, because each SetUp turns
    // the extended rules on again.
    tarvsupport = 1;
    defineTestTypes();
    wadwriter::Archive extra;
    extra.add("SWITCHES", switchesLump({{"SW1TEST", "SW2TEST"}}));
    // Room 1 is a closed door (tag 1) between two rooms; room 3 a floor
    // that can be lowered (tag 2).
    loadLevel(rowMap({{0, 132}, {0, 0, 1}, {0, 140}, {64, 140, 2}}), extra);
    gamestate = GS_LEVEL;
    gameaction = ga_nothing;
  }
  void TearDown() override {
    // The thing is reached through players[0].mo, so its back pointer has to be cleared before the
    // saved player overwrites that slot.
    if (players[0].mo) players[0].mo->player = nullptr;
    players[0] = saved;
    cv_allowexitlevel.value = exitvar;
    gamestate = state;
    gameaction = ga_nothing;
  }
  // Each call spawns another thing in room 0 and makes it the body of player 0. A test that goes
  // on with the same thing passes players[0].mo instead of calling this again.
  MapObject* player() {
    MapObject* mo = spawn(64, 64, T_SOLID);
    players[0].mo = mo;
    players[0].cards = 0;
    mo->player = &players[0];
    return mo;
  }
  // It has the same type as the player's thing and differs in its spot and in having no player
  // link, so any difference in the results comes from that link.
  MapObject* monster() { return spawn(64, 100, T_SOLID); }
  // The west wall of room 0, front side facing into the room, with a switch
  // texture in its middle.
  Line* wall(int special, int tag) {
    // The line is looked up by its end points, so the tests do not depend on the order in which
    // the map writer numbers lines.
    const int n = lineAt(0, 0, 0, 128);
    Line* l = &lines[n];
    l->special = static_cast<int16_t>(special);
    // Writing a line's tag needs no new tag lists here, because the specials look for sectors with
    // this number and the sector tags have not changed.
    l->tag = static_cast<int16_t>(tag);
    // SW1TEST is the off picture of the pair in the SWITCHES lump, so a flip can be read back as
    // SW2TEST.
    sides[l->sidenum[0]].midtexture = static_cast<int16_t>(R_TextureNumForName("SW1TEST"));
    return l;
  }
  int midtexture(const Line* l) { return sides[l->sidenum[0]].midtexture; }
  // A ceiling mover hangs itself on ceilingdata, so a non-null pointer means that the door has
  // started, not that it is already open.
  bool doorMoving() { return sectors[1].ceilingdata != nullptr; }
};

TEST_F(DispatchTest, WalkingOverAOnceLineOpensTheDoorAndClearsTheLine) {
  Line* l = wall(2, 1);
  P_ActivateCrossedLine(l, 0, player());
  EXPECT_TRUE(doorMoving());
  EXPECT_EQ(l->special, 0);
  // Repeatable lines keep their special.
  l->special = 90;
  // Room 1 already has a mover from the first crossing, so the second one is aimed at room 3.
  l->tag = 2;
  P_ActivateCrossedLine(l, 0, players[0].mo);
  EXPECT_EQ(l->special, 90);
}

TEST_F(DispatchTest, WhoMayCrossWhichLine) {
  struct Case {
    int special;
    int32_t type;
    bool player, allTrigger, opens;
  } cases[] = {
      {2, T_SOLID, true, false, true},      {2, T_SOLID, false, false, false}, {2, T_SOLID, false, true, true},
      {4, T_SOLID, false, false, true},     {4, T_MISSILE, false, false, false}, {4, T_MISSILE, false, true, false},
      {2, MT_BLOOD, false, true, true},    {88, T_SOLID, false, false, false},
  };
  for (const Case& c : cases) {
    // gtest has already run SetUp once for this test. Loading the level again for each row keeps a
    // door opened by one row from counting for the next.
    SetUp();
    // Special 88 is aimed at room 3 and its floor, the other rows at the door in room 1; the value
    // of moved below follows the same split.
    Line* l = wall(c.special, c.special == 88 ? 2 : 1);
    if (c.allTrigger) l->flags |= ML_ALLTRIGGER;
    MapObject* mo = c.player ? player() : spawn(64, 64, c.type);
    P_ActivateCrossedLine(l, 0, mo);
    const bool moved = c.special == 88 ? sectors[3].floordata != nullptr : doorMoving();
    // For special 88 the table's last column is overruled: a monster without the force flag is
    // expected to start the floor. A missile on special 4 stays refused even with ML_ALLTRIGGER.
    EXPECT_EQ(moved, c.opens || c.special == 88) << c.special << " type " << c.type << " force " << c.allTrigger;
    TearDown();
  }
}

TEST_F(DispatchTest, AOnceFloorLineOverBusySectorsIsClearedOnlyByTheClassicRules) {
  for (int tarv : {0, 1}) {
    SetUp();
    tarvsupport = tarv;
    Line* l = wall(38, 2);
    // Any non-null pointer marks the floor as busy, so the sector itself serves and no real mover
    // is needed. With nothing left to start, the extended rules keep special 38 for a later
    // crossing, while the classic rules use it up.
    sectors[3].floordata = &sectors[3];
    P_ActivateCrossedLine(l, 0, player());
    EXPECT_EQ(l->special, tarv ? 38 : 0) << tarv;
    // The marker is no mover, so it is taken away before the level is left.
    sectors[3].floordata = nullptr;
    TearDown();
  }
}

TEST_F(DispatchTest, ATagZeroLineActsOnlyForTheSpecialsThatNeedNoTag) {
  Line* l = wall(90, 0);
  sectors[1].tag = 0;  // a sector the tag-0 line would otherwise find
  // The lists still hold sector 1 under its old tag 1; without this call the search for tag 0
  // would miss it and the last check would fail.
  P_InitTagLists();
  P_ActivateCrossedLine(l, 0, player());
  EXPECT_FALSE(doorMoving());
  tarvsupport = 0;
  // Special 90 is repeatable, so the refused first crossing and this one meet the same line; the
  // rules switch is the one thing that changed.
  P_ActivateCrossedLine(l, 0, players[0].mo);
  EXPECT_TRUE(doorMoving());
}

TEST_F(DispatchTest, ARepeatableSwitchFlipsBackAfterItsTime) {
  Line* l = wall(63, 1);
  const int off = midtexture(l);
  EXPECT_EQ(P_UseSpecialLine(player(), l, 0), 1);
  EXPECT_TRUE(doorMoving());
  EXPECT_EQ(midtexture(l), R_TextureNumForName("SW2TEST"));
  EXPECT_EQ(l->special, 63);
  // The on picture is still there after 34 tics and the 35th turns it back, which pins the switch
  // time to exactly 35 tics.
  runTics(34);
  EXPECT_EQ(midtexture(l), R_TextureNumForName("SW2TEST"));
  tic();
  EXPECT_EQ(midtexture(l), off);
  // A once switch stays flipped and loses its special.
  SetUp();
  // SetUp loaded the level again, so the line pointer must be fetched anew; the old one belongs to
  // the level before.
  l = wall(103, 1);
  EXPECT_EQ(P_UseSpecialLine(player(), l, 0), 1);
  EXPECT_EQ(l->special, 0);
  runTics(100);
  EXPECT_EQ(midtexture(l), R_TextureNumForName("SW2TEST"));
}

TEST_F(DispatchTest, UseFromTheBackAndMonsterUseAreRefused) {
  Line* l = wall(63, 1);
  EXPECT_EQ(P_UseSpecialLine(player(), l, 1), 0);
  EXPECT_FALSE(doorMoving());
  // The refused uses must leave the line as it was, or the player's use after them would not
  // return 1.
  EXPECT_EQ(P_UseSpecialLine(monster(), l, 0), 0);
  EXPECT_FALSE(doorMoving());
  EXPECT_EQ(P_UseSpecialLine(player(), l, 0), 1);
  EXPECT_EQ(P_UseSpecialLine(nullptr, l, 0), 0);
  // An unknown special still takes the use.
  l->special = 999;
  // The result 1 means that the use was taken, not that something began to move.
  EXPECT_EQ(P_UseSpecialLine(players[0].mo, l, 0), 1);
}

TEST_F(DispatchTest, MonstersUseOnlyManualDoorsThatAreNotSecret) {
  // Rooms are 128 wide, so x = 128 is the border between room 0 and the door room. Special 1 gets
  // no tag here, as a manual door works on the sector behind its line.
  const int n = lineAt(128, 0, 128, 128);
  Line* l = &lines[n];
  l->special = 1;
  EXPECT_EQ(P_UseSpecialLine(monster(), l, 0), 1);
  EXPECT_TRUE(doorMoving());
  SetUp();
  // The index n still fits because the same map was loaded, but the pointer has to be taken again.
  l = &lines[n];
  l->special = 1;
  l->flags |= ML_SECRET;
  EXPECT_EQ(P_UseSpecialLine(monster(), l, 0), 0);
  EXPECT_FALSE(doorMoving());
}

TEST_F(DispatchTest, ExitSwitchesFollowTheExitVariableExceptTheSecretOne) {
  cv_allowexitlevel.value = 0;
  Line* l = wall(11, 0);
  const int off = midtexture(l);
  // A refused exit still returns 1, so the refusal shows in gameaction and in the picture that did
  // not flip.
  EXPECT_EQ(P_UseSpecialLine(player(), l, 0), 1);
  EXPECT_EQ(gameaction, ga_nothing);
  EXPECT_EQ(midtexture(l), off) << "no flip";
  l->special = 51;
  EXPECT_EQ(P_UseSpecialLine(players[0].mo, l, 0), 1);
  EXPECT_EQ(gameaction, ga_completed);
  EXPECT_EQ(l->special, 0);
  // Without this reset the completed exit from special 51 would satisfy the next check by itself.
  gameaction = ga_nothing;
  cv_allowexitlevel.value = 1;
  // The secret switch cleared the special, so the line needs a new one. The ordinary exit must
  // then leave secretexit at 0.
  l->special = 11;
  EXPECT_EQ(P_UseSpecialLine(players[0].mo, l, 0), 1);
  EXPECT_EQ(gameaction, ga_completed);
  EXPECT_EQ(secretexit, 0);
}

TEST_F(DispatchTest, ShootingOpensDoorsForMonstersOnlyOnTheirLine) {
  Line* l = wall(46, 1);
  P_ShootSpecialLine(monster(), l);
  EXPECT_TRUE(doorMoving());
  EXPECT_EQ(l->special, 46);
  EXPECT_EQ(midtexture(l), R_TextureNumForName("SW2TEST"));
  runTics(35);
  EXPECT_EQ(midtexture(l), R_TextureNumForName("SW1TEST")) << "flipped with return";
  SetUp();
  l = wall(24, 2);
  sectors[3].floorheight = 0;
  P_ShootSpecialLine(monster(), l);
  EXPECT_EQ(sectors[3].floordata, nullptr);
  // The monster's shot must not use the line up, since this shot needs special 24 still in place;
  // the player's shot starts the floor and clears it.
  P_ShootSpecialLine(player(), l);
  EXPECT_NE(sectors[3].floordata, nullptr);
  EXPECT_EQ(l->special, 0);
}

TEST_F(DispatchTest, ScriptLinesClearWhenOnce) {
  Line* l = wall(277, 5);
  MapObject* mo = player();
  EXPECT_EQ(P_UseSpecialLine(mo, l, 0), 1);
  EXPECT_EQ(l->special, 0);
  // The special is 0 by now, and the use is still taken, as with an unknown special.
  EXPECT_EQ(P_UseSpecialLine(mo, l, 0), 1) << "a second use finds nothing to do";
  l->special = 275;
  P_ActivateCrossedLine(l, 1, mo);
  EXPECT_EQ(l->special, 275) << "front side only";
  P_ActivateCrossedLine(l, 0, mo);
  EXPECT_EQ(l->special, 0);
  // Clears the global trigger so that it does not keep pointing at this test's thing.
  P_SetTarget(&t_trigger, nullptr);
}

TEST_F(DispatchTest, TemporaryLinesWithoutSidesAndMissingThingsDoNoHarm) {
  Line temporary{};
  temporary.special = 63;
  temporary.tag = 1;
  // With -1 for both sides there is no texture to flip, yet the tagged door must still start.
  temporary.sidenum[0] = temporary.sidenum[1] = -1;
  MapObject* mo = player();
  EXPECT_EQ(P_UseSpecialLine(mo, &temporary, 0), 1);
  EXPECT_TRUE(doorMoving());
  // 40 tics run past the 35 after which a switch flips back, so a timer started for the missing
  // side would come due here.
  runTics(40);
  temporary.special = 1;
  EXPECT_EQ(P_UseSpecialLine(mo, &temporary, 0), 1);
  P_ActivateCrossedLine(&temporary, 0, nullptr);
  P_ShootSpecialLine(nullptr, &temporary);
  // The indexes -1 and numlines lie just outside the line table on either end. These last calls
  // have no expectations; they have to return without touching memory they do not own.
  P_CrossSpecialLine(-1, 0, mo);
  P_CrossSpecialLine(numlines, 0, mo);
}

TEST_F(DispatchTest, GeneralizedLinesFollowTheirTriggerAndTagRules) {
  // Floor: down to the lowest floor, speed 8, trigger in the low bits.
  const int floorDown = 0x6000 | (1 << 7) | (3 << 3);
  // The number is 0x6000 + 0x80 + 0x18 = 0x6098, with the three lowest bits left for the trigger.
  // It stays below 0x8000 and so fits the 16-bit special.
  Line* l = wall(floorDown | SwitchOnce, 0);
  EXPECT_EQ(P_UseSpecialLine(player(), l, 0), 0) << "a tagged trigger without a tag";
  l->tag = 2;
  EXPECT_EQ(P_UseSpecialLine(players[0].mo, l, 0), 1);
  EXPECT_NE(sectors[3].floordata, nullptr);
  EXPECT_EQ(l->special, 0) << "flipped once";
  // A push trigger acts on the back sector, tag or not.
  const int n = lineAt(384, 0, 384, 128);
  // x = 384 is the border between rooms 2 and 3. The check that room 3 lies behind it matters
  // because a push trigger picks its target that way.
  Line* push = &lines[n];
  ASSERT_EQ(push->backsector, &sectors[3]);
  SetUp();
  push = &lines[n];
  push->special = static_cast<int16_t>(floorDown | PushMany);
  push->tag = 0;
  EXPECT_EQ(P_UseSpecialLine(player(), push, 0), 1);
  EXPECT_NE(sectors[3].floordata, nullptr);
  // The push has just put a mover on floordata, so a second start on the same sector is refused.
  EXPECT_EQ(EV_DoGenFloor(push), 0) << "busy back sector";
  // Walk triggers are not for use; without the extended rules the number
  // is just unknown.
  l = wall(floorDown | WalkMany, 2);
  // The extended rules know the number as a walk trigger and refuse the use; with tarvsupport at 0
  // it is treated like the unknown special 999 and returns 1.
  EXPECT_EQ(P_UseSpecialLine(players[0].mo, l, 0), 0);
  tarvsupport = 0;
  EXPECT_EQ(P_UseSpecialLine(players[0].mo, l, 0), 1);
}

TEST_F(DispatchTest, GeneralizedMonsterPermissions) {
  // The rows vary three things: bit 0x80 admits monsters, ML_SECRET takes that away again, and
  // ML_ALLTRIGGER admits them without the bit.
  const int doorBase = 0x3c00;
  struct Case {
    int special;
    int flags;
    bool opens;
  } cases[] = {
      {doorBase | WalkMany, 0, false},
      {doorBase | WalkMany | 0x80, 0, true},
      {doorBase | WalkMany | 0x80, ML_SECRET, false},
      {doorBase | WalkMany, ML_ALLTRIGGER, true},
      {0x3800 | WalkMany, ML_ALLTRIGGER, false},  // locked doors never
  };
  for (const Case& c : cases) {
    SetUp();
    Line* l = wall(c.special, 1);
    l->flags |= c.flags;
    P_ActivateCrossedLine(l, 0, monster());
    EXPECT_EQ(doorMoving(), c.opens) << std::hex << c.special << " flags " << c.flags;
    TearDown();
  }
}

}  // namespace
