// Doors: tagged, manual, keyed, timed and script doors on written levels.
#include <gtest/gtest.h>

#include "game/d_player.h"
#include "game/d_vdf.h"
#include "p_sectors.h"
#include "play/dstrings.h"
#include "play/p_ceilng.h"
#include "play/p_doors.h"
#include "play/p_lights.h"

using namespace playworld;
using namespace sectorworld;

namespace {

// Opens and closes doors through tagged lines, manual use, keys, script calls and sector specials,
// and checks direction, height and slot at counted tics. SetUp builds a shut door in room 1, and
// several tests call it again midway to get a fresh one. door() reads the slot anew on each call
// and gives null once the door has ended, so tests check the slot or start a door before following
// it. players[0] is shared global state: it is copied when the fixture is built and put back by
// TearDown.
struct DoorTest : ::testing::Test {
  TableGuard guard;
  Player saved = players[0];
  void SetUp() override {
    tarvsupport = 1;
    defineTestTypes();
    // Room 1 is a closed door between two rooms of 132 units.
    loadLevel(rowMap({{0, 132}, {0, 0, 1}, {0, 140}}));
  }
  void TearDown() override {
    // The body is reached through players[0], so its link back must be cut before the saved copy
    // overwrites that pointer.
    if (players[0].mo) players[0].mo->player = nullptr;
    players[0] = saved;
  }
  DoorMover* door() { return static_cast<DoorMover*>(sectors[1].ceilingdata); }
  // A player's body in room 0.
  MapObject* playerThing(uint8_t cards = 0) {
    MapObject* mo = spawn(64, 64, T_SOLID);
    players[0].mo = mo;
    players[0].cards = cards;
    players[0].message = nullptr;
    mo->player = &players[0];
    return mo;
  }
  // The line between room 0 and the door, front side in room 0.
  Line* doorLine(int special) {
    // This is the border at x = 128 between rooms 0 and 1. A manual door moves the sector behind
    // the line used, so the back side has to be room 1.
    const int n = lineAt(128, 0, 128, 128);
    EXPECT_GE(n, 0);
    Line* l = &lines[n];
    EXPECT_EQ(l->backsector, &sectors[1]);
    l->special = static_cast<int16_t>(special);
    return l;
  }
};

TEST_F(DoorTest, ATaggedDoorOpensWaitsClosesAndEnds) {
  ASSERT_EQ(EV_DoDoor(trigger(1), doorNormal, VDOORSPEED), 1);
  EXPECT_EQ(door()->topheight, 128 * U) << "4 below the lowest neighbouring ceiling";
  runTics(64);  // 128 units at 2 a tic
  EXPECT_EQ(ceilingOf(1), 128);
  EXPECT_EQ(door()->direction, 1) << "landing on the height is not yet arrival";
  tic();
  EXPECT_EQ(door()->direction, 0);
  runTics(149);
  EXPECT_EQ(door()->direction, 0);
  tic();
  EXPECT_EQ(door()->direction, -1) << "closes after 150 tics";
  runTics(65);
  EXPECT_EQ(ceilingOf(1), 0);
  EXPECT_EQ(sectors[1].ceilingdata, nullptr);
  EXPECT_EQ(moverCount(), 0);
}

TEST_F(DoorTest, AClosingDoorReopensOverAThingAndAPlainCloseKeepsPushing) {
  ASSERT_EQ(EV_DoDoor(trigger(1), doorNormal, VDOORSPEED), 1);
  runTics(65 + 150);
  MapObject* mo = spawn(192, 64, T_SOLID);  // 56 tall, under the door
  const int health = mo->health;
  // From 128 the door meets the 56-unit head after 36 tics at 2 a tic; the next tic is blocked and
  // turns it round, so by 40 it is rising.
  runTics(40);
  EXPECT_EQ(door()->direction, 1) << "reopened";
  EXPECT_GE(ceilingOf(1), 56);

  loadLevel(rowMap({{0, 132}, {0, 128, 1}, {0, 140}}));
  mo = spawn(192, 64, T_SOLID);
  ASSERT_EQ(EV_DoDoor(trigger(1), doorClose, VDOORSPEED), 1);
  runTics(100);
  EXPECT_EQ(door()->direction, -1) << "a close never turns back";
  EXPECT_EQ(ceilingOf(1), 56);
  // The health was read from the first thing, but both are freshly spawned with the same type, so
  // it is also the second one's full health.
  EXPECT_EQ(mo->health, health) << "and never hurts";
}

TEST_F(DoorTest, ADoorAlreadyOpenEndsAtOnce) {
  sectors[1].ceilingheight = 128 * U;
  ASSERT_EQ(EV_DoDoor(trigger(1), doorOpen, VDOORSPEED), 1);
  // The ceiling already stands at the door's top of 128, so the mover only has to notice its
  // arrival and leave, without moving.
  tic();
  tic();
  EXPECT_EQ(sectors[1].ceilingdata, nullptr);
  EXPECT_EQ(ceilingOf(1), 128);
}

TEST_F(DoorTest, CloseWaitOpenWaitsExactlyThirtySeconds) {
  sectors[1].ceilingheight = 100 * U;
  ASSERT_EQ(EV_DoDoor(trigger(1), doorClose30ThenOpen, VDOORSPEED), 1);
  runTics(51);  // 100 units at 2, then arrival
  EXPECT_EQ(ceilingOf(1), 0);
  EXPECT_EQ(door()->direction, 0);
  // Thirty seconds at 35 tics a second are 1050 tics: 1049 must leave the door waiting and the
  // next one sends it up.
  runTics(1049);
  EXPECT_EQ(door()->direction, 0);
  tic();
  EXPECT_EQ(door()->direction, 1);
  runTics(51);
  EXPECT_EQ(ceilingOf(1), 100) << "back to where it stood";
  EXPECT_EQ(sectors[1].ceilingdata, nullptr);
}

TEST_F(DoorTest, KeyedManualDoorsAskForTheirKey) {
  // A card or a skull of the right colour opens the door, while another colour gets the message
  // for the missing one: blue is the first row, red the next, yellow the one after.
  struct Case {
    int special;
    uint8_t cards;
    int row;  // message, -1 opens
  } cases[] = {
      {26, 0, TXT_DOORKEY},          {26, it_blueskull, -1},         {32, it_bluecard, -1},
      {27, it_bluecard, TXT_DOORKEY + 2}, {34, it_yellowskull, -1},  {28, it_yellowcard, TXT_DOORKEY + 1},
      {33, it_redskull, -1},         {28, it_redcard, -1},
  };
  for (const Case& c : cases) {
    SetUp();
    MapObject* mo = playerThing(c.cards);
    const int res = EV_VerticalDoor(doorLine(c.special), mo);
    if (c.row < 0) {
      EXPECT_EQ(res, 1) << c.special;
      EXPECT_NE(door(), nullptr) << c.special;
    } else {
      EXPECT_EQ(res, 0) << c.special;
      EXPECT_EQ(players[0].message, text[c.row]) << c.special;
      EXPECT_EQ(door(), nullptr) << "nothing moves";
    }
    // Run by hand for each case, so that this case's body lets go of the player before the next
    // SetUp loads a new level.
    TearDown();
  }
}

TEST_F(DoorTest, KeyedSwitchDoorsAskForTheirKey) {
  MapObject* mo = playerThing();
  Line* l = trigger(1, 99);
  EXPECT_EQ(EV_DoLockedDoor(l, blazeOpen, mo, VDOORSPEED * 4), 0);
  EXPECT_EQ(players[0].message, text[TXT_SWITCHKEY]);
  EXPECT_EQ(door(), nullptr);
  l->special = 135;
  EXPECT_EQ(EV_DoLockedDoor(l, blazeOpen, mo, VDOORSPEED * 4), 0);
  EXPECT_EQ(players[0].message, text[TXT_SWITCHKEY + 1]);
  players[0].cards = it_redskull;
  EXPECT_EQ(EV_DoLockedDoor(l, blazeOpen, mo, VDOORSPEED * 4), 1);
  EXPECT_EQ(door()->speed, 8 * U);
  EXPECT_EQ(EV_DoLockedDoor(l, blazeOpen, spawn(64, 64, T_SOLID), VDOORSPEED * 4), 0) << "a monster has no keys";
}

TEST_F(DoorTest, UsingAnOpeningDoorSendsItBackForPlayersOnly) {
  MapObject* mo = playerThing();
  Line* l = doorLine(1);
  ASSERT_EQ(EV_VerticalDoor(l, mo), 1);
  // Ten tics bring the door to 20 of its 128 units, so it is still opening when the monster and
  // the player use it.
  runTics(10);
  MapObject* monster = spawn(64, 100, T_SOLID);
  EXPECT_EQ(EV_VerticalDoor(l, monster), 0);
  EXPECT_EQ(door()->direction, 1);
  EXPECT_EQ(EV_VerticalDoor(l, mo), 1);
  EXPECT_EQ(door()->direction, -1);
  EXPECT_EQ(EV_VerticalDoor(l, monster), 1) << "a closing door reopens for anyone";
  EXPECT_EQ(door()->direction, 1);
}

TEST_F(DoorTest, ManualDoorsLeaveOtherMoversInTheSlotAlone) {
  MapObject* mo = playerThing();
  // The door room starts shut; raising its ceiling gives the crusher space to move.
  sectors[1].ceilingheight = 128 * U;
  ASSERT_EQ(EV_DoCeiling(trigger(1), crushAndRaise), 1);
  auto* c = static_cast<CeilingMover*>(sectors[1].ceilingdata);
  const int direction = c->direction;
  EXPECT_EQ(EV_VerticalDoor(doorLine(1), mo), 0);
  EXPECT_EQ(c->direction, direction);
  EXPECT_EQ(sectors[1].ceilingdata, c);
}

TEST_F(DoorTest, OpenStayAndBlazingManualDoorsClearTheirSpecial) {
  MapObject* mo = playerThing(it_bluecard);
  Line* l = doorLine(32);
  ASSERT_EQ(EV_VerticalDoor(l, mo), 1);
  EXPECT_EQ(door()->kind, doorOpen);
  // With the special gone, the line cannot be used as a door a second time.
  EXPECT_EQ(l->special, 0);
  SetUp();
  mo = playerThing();
  l = doorLine(118);
  ASSERT_EQ(EV_VerticalDoor(l, mo), 1);
  EXPECT_EQ(door()->kind, blazeOpen);
  EXPECT_EQ(door()->speed, 8 * U);
  EXPECT_EQ(l->special, 0);
}

TEST_F(DoorTest, AOneSidedLineOpensNothing) {
  MapObject* mo = playerThing();
  Line* l = trigger(0, 1, 0);
  ASSERT_EQ(l->sidenum[1], -1);
  EXPECT_EQ(EV_VerticalDoor(l, mo), 0);
}

TEST_F(DoorTest, ScriptDoorsTakeSpeedsBelowOneAsOne) {
  // Arguments are tag, speed and wait. A wait of 0 gives a door that stays open, and the speed of
  // 0 is taken as 1, hence 2 units a tic.
  EXPECT_EQ(EV_OpenDoor(1, 0, 0), -1);
  EXPECT_EQ(door()->kind, doorOpen);
  EXPECT_EQ(door()->speed, 2 * U);
  runTics(70);
  EXPECT_EQ(ceilingOf(1), 128);
  EXPECT_EQ(EV_CloseDoor(1, -7), -1);
  EXPECT_EQ(door()->kind, doorClose);
  EXPECT_EQ(door()->speed, 2 * U);
  runTics(70);
  EXPECT_EQ(ceilingOf(1), 0);
  EXPECT_EQ(EV_OpenDoor(1, 5, 35), -1);
  EXPECT_EQ(door()->kind, blazeRaise);
  EXPECT_EQ(door()->topwait, 35);
  // The result is -1 even though the door in the slot is left to carry on.
  EXPECT_EQ(EV_CloseDoor(1, 0x7fffffff), -1) << "busy: nothing new";
}

TEST_F(DoorTest, TheThirtySecondCloseReopensToItsHeightAndKeepsTheSecret) {
  loadLevel(rowMap({{0, 132}, {0, 100, 1, 0x80 | 10}, {0, 140}}));
  EXPECT_EQ(sectors[1].special, 0x80) << "only the door bits are cleared";
  EXPECT_EQ(totalsecret, 1);
  runTics(1050);
  EXPECT_EQ(door()->direction, -1);
  runTics(10);
  MapObject* blocker = spawn(192, 64, T_SOLID);
  // The door is near 80 when the thing appears, meets its head at 56 about 12 tics later and turns
  // back up within these 30.
  runTics(30);
  EXPECT_EQ(door()->direction, 1);
  P_RemoveMobj(blocker);
  runTics(60);
  EXPECT_EQ(ceilingOf(1), 100) << "reopened to where it stood";
  ASSERT_EQ(door()->direction, 0);
  EXPECT_EQ(door()->topwait, 150);
  int waited = 0;
  while (door()->direction == 0 && waited < 200) tic(), ++waited;
  EXPECT_EQ(door()->direction, -1) << "and counts down again";
  // Part of the 150-tic wait already passed during the 60 tics above, so fewer remain here.
  EXPECT_LE(waited, 150);
}

TEST_F(DoorTest, TheFiveMinuteDoorOpensAfterItsWait) {
  loadLevel(rowMap({{0, 132}, {0, 0, 1, 14}, {0, 140}}));
  EXPECT_EQ(sectors[1].special, 0);
  // Five minutes at 35 tics a second are 10500 tics, so the door must still be shut one tic before
  // that.
  runTics(10499);
  EXPECT_EQ(ceilingOf(1), 0);
  tic();
  EXPECT_EQ(door()->kind, doorNormal);
  EXPECT_EQ(door()->direction, 1);
  runTics(70);
  EXPECT_EQ(ceilingOf(1), 128);
}

TEST_F(DoorTest, ManualDoorLinesWithATagSwitchTheirLights) {
  loadLevel(rowMap({{0, 132, 0, 0, 100}, {0, 0, 0, 0, 100}, {0, 140, 7, 0, 40}, {0, 140, 0, 0, 220}}));
  MapObject* mo = playerThing();
  Line* l = doorLine(1);
  // The tag picks the sector to light, not the door: room 2 starts at 40 between the door room at
  // 100 and room 3 at 220.
  l->tag = 7;
  ASSERT_EQ(EV_VerticalDoor(l, mo), 1);
  runTics(65);
  EXPECT_EQ(sectors[2].lightlevel, 220) << "opened: the tagged sector takes its brightest neighbour";
  runTics(150 + 65);
  EXPECT_EQ(sectors[2].lightlevel, 100) << "closed: its darkest";
}

TEST_F(DoorTest, AMoverKeepsOnlyLinesOfTheLevel) {
  Line temporary{};
  temporary.tag = 1;
  ASSERT_EQ(EV_DoDoor(&temporary, doorNormal, VDOORSPEED), 1);
  // The door lives on after the call, so keeping the address of a line on the stack would leave it
  // dangling; only entries of the level's own array are stored.
  EXPECT_EQ(door()->line, nullptr);
  SetUp();
  ASSERT_EQ(EV_DoDoor(trigger(1), doorNormal, VDOORSPEED), 1);
  EXPECT_EQ(door()->line, &lines[0]);
}

}  // namespace
