// Generalized line types: each field of the number sets one property of the
// mover it starts, and the locked doors' key rules.
#include <gtest/gtest.h>

#include "game/d_player.h"
#include "game/d_vdf.h"
#include "p_sectors.h"
#include "play/dstrings.h"
#include "play/p_ceilng.h"
#include "play/p_doors.h"
#include "play/p_floor.h"
#include "play/p_genlin.h"
#include "play/p_plats.h"

using namespace playworld;
using namespace sectorworld;

namespace {

// Gives a flat's index in the loaded level's list, or -1 when it isn't there. The index belongs to
// that list, so it has to be looked up again after a reload. At most 8 characters are compared, so
// a full 8-character name needs no terminator.
int16_t flat(const char* name) {
  for (int i = 0; i < numlevelflats; ++i)
    if (!strncmp(levelflats[i].name, name, 8)) return static_cast<int16_t>(i);
  return -1;
}

// Tests call SetUp again by hand between table rows. Each row then starts from resting rooms,
// without the mover the row before left on room 1.
struct GenTest : ::testing::Test {
  TableGuard guard;
  void SetUp() override {
    tarvsupport = 1;
    // Room 1 (tag 1) between a lower room 0 with its own flat and special
    // and a higher room 2.
    Room low{16, 128, 0, 9};
    // Must be set before loadLevel builds the map. It makes room 0's floor differ from the "FLOOR"
    // flat of room 1.
    low.floorpic = "OTHER";
    // Floors are 16, 48 and 80 and ceilings 128, 120 and 200, so an expected destination points to
    // one room: 80 can only be room 2's floor, 120 only room 1's own ceiling.
    loadLevel(rowMap({low, {48, 120, 1, 0}, {80, 200}}));
  }
  // Valid only after a floor action has started on room 1. Lifts hang on the same floordata
  // pointer, and the cast checks nothing.
  FloorMover* floorMover() { return static_cast<FloorMover*>(sectors[1].floordata); }
  // Doors also use ceilingdata, so this cast is right only after a ceiling or crusher action.
  CeilingMover* ceilingMover() { return static_cast<CeilingMover*>(sectors[1].ceilingdata); }
};

// Here bits 3-4 hold the speed, bit 6 the direction (set is up), bits 7-9 the target, bits 10-11
// the change and bit 12 crush. For example (6 << 7) | 0x40 goes up 24 from 48 to 72, and 7 << 7
// goes down 32 from 48 to 16.
TEST_F(GenTest, FloorFieldsGiveKindSpeedDirectionDestinationCrushAndChange) {
  struct Case {
    unsigned fields;
    int kind;
    double speed;
    int direction;
    double dest;
    int crush;
  } cases[] = {
      {0, genFloor, 1, -1, 80, 0},                      // target 0: highest neighbouring floor
      {1 << 7, genFloor, 1, -1, 16, 0},                 // 1: lowest floor around
      {2 << 7, genFloor, 1, -1, 16, 0},                 // 2 down: next lower floor
      {(2 << 7) | 0x40, genFloor, 1, 1, 80, 0},         // 2 up: next higher floor
      {(3 << 7) | 0x40, genFloor, 1, 1, 128, 0},        // 3: lowest neighbouring ceiling
      {(4 << 7) | 0x40, genFloor, 1, 1, 120, 0},        // 4: own ceiling
      {(6 << 7) | 0x40, genFloor, 1, 1, 72, 0},         // 6: 24 units
      {(7 << 7), genFloor, 1, -1, 16, 0},               // 7: 32 units down
      {1 << 3, genFloor, 2, -1, 80, 0},                 // speeds
      {2 << 3, genFloor, 4, -1, 80, 0},
      {3 << 3, genFloor, 8, -1, 80, 0},
      {0x1000 | 0x40 | (6 << 7), genFloor, 1, 1, 72, 1},  // crush
      {(1 << 10) | (1 << 7), genFloorChg0, 1, -1, 16, 0},  // change from the front sector
      {(2 << 10) | (1 << 7), genFloorChg, 1, -1, 16, 0},
      {(3 << 10) | (1 << 7), genFloorChgT, 1, -1, 16, 0},
  };
  for (const Case& c : cases) {
    // No tics run in this loop, so the last row's mover would still hold room 1 without a fresh
    // level.
    SetUp();
    Line* l = trigger(1, static_cast<int>(GenFloorBase + c.fields + SwitchOnce));
    ASSERT_EQ(EV_DoGenFloor(l), 1) << std::hex << c.fields;
    FloorMover* f = floorMover();
    EXPECT_EQ(f->kind, c.kind) << std::hex << c.fields;
    EXPECT_EQ(f->speed, static_cast<Fixed>(c.speed * U)) << std::hex << c.fields;
    EXPECT_EQ(f->direction, c.direction) << std::hex << c.fields;
    // The table holds plain map units and the mover fixed point, so 72 is compared as 72 * U.
    EXPECT_EQ(f->destheight, static_cast<Fixed>(c.dest * U)) << std::hex << c.fields;
    EXPECT_EQ(f->crush, c.crush) << std::hex << c.fields;
  }
}

TEST_F(GenTest, FloorChangesTakeTheModelsFlatAndSpecialOnArrival) {
  // Change 3 (texture and special) from a neighbour at the destination.
  Line* l = trigger(1, static_cast<int>(GenFloorBase + (3 << 10) + (1 << 5) + (1 << 7) + (3 << 3)));
  lines[0].frontsector->floorpic = flat("FLOOR");  // the front sector is not the model
  ASSERT_EQ(EV_DoGenFloor(l), 1);
  // Speed field 3 moves 8 units a tic, so the 32 units from 48 down to 16 take about 4 tics. The
  // rest is slack, because the change comes only on arrival.
  runTics(20);
  EXPECT_EQ(floorOf(1), 16);
  // Only room 0 has special 9, so finding it here shows that the neighbour with its floor at 16
  // was the model.
  EXPECT_EQ(sectors[1].special, 9);
  // With a numeric model but no neighbour at the height: it moves, changes
  // nothing.
  SetUp();
  // Bit 5 selects the numeric model. The target is 48 + 24 = 72 and no room has a floor at 72, so
  // there is nothing to copy.
  l = trigger(1, static_cast<int>(GenFloorBase + (1 << 10) + (1 << 5) + (6 << 7) + 0x40));
  ASSERT_EQ(EV_DoGenFloor(l), 1);
  // The change field asked for a texture change, yet the kind falls back to the plain one because
  // no model was found.
  EXPECT_EQ(floorMover()->kind, genFloor);
  runTics(40);
  EXPECT_EQ(floorOf(1), 72);
  EXPECT_EQ(sectors[1].floorpic, flat("FLOOR"));
}

TEST_F(GenTest, ShortestTextureFloorsAreCappedAtThirtyTwoThousandUnits) {
  // Texture 0 means no texture, so no side offers a height and the search is left with its upper
  // bound.
  for (int i = 0; i < numsides; ++i) sides[i].bottomtexture = 0;
  // From a floor at 0 the destination has no offset of its own. 32000 also stays below 32768,
  // where a signed 16.16 number would wrap.
  sectors[1].floorheight = 0;
  Line* l = trigger(1, static_cast<int>(GenFloorBase + (5 << 7) + 0x40));
  ASSERT_EQ(EV_DoGenFloor(l), 1);
  EXPECT_EQ(floorMover()->destheight, 32000 * U);
}

// The rows check only what is stored when the mover starts. Target 1 gives 128 although the
// ceiling is at 120 and the direction is down: the target field picks the height without regard to
// the direction bit.
TEST_F(GenTest, CeilingFieldsGiveTheirDestinationOnTheRightEnd) {
  struct Case {
    unsigned fields;
    int direction;
    double dest;
    int kind;
  } cases[] = {
      {0x40, 1, 200, genCeiling},             // 0: highest neighbouring ceiling
      {1 << 7, -1, 128, genCeiling},          // 1: lowest neighbouring ceiling (going down)
      {(3 << 7), -1, 80, genCeiling},         // 3: highest neighbouring floor
      {(4 << 7), -1, 48, genCeiling},         // 4: own floor
      {(6 << 7) | 0x40, 1, 144, genCeiling},  // 24 units up
      {(2 << 10) | 0x40, 1, 200, genCeilingChg},
  };
  for (const Case& c : cases) {
    SetUp();
    Line* l = trigger(1, static_cast<int>(GenCeilingBase + c.fields));
    ASSERT_EQ(EV_DoGenCeiling(l), 1);
    CeilingMover* m = ceilingMover();
    EXPECT_EQ(m->direction, c.direction) << std::hex << c.fields;
    // A rising ceiling keeps its goal in topheight, a falling one in bottomheight. The other end
    // isn't compared.
    EXPECT_EQ(c.direction > 0 ? m->topheight : m->bottomheight, static_cast<Fixed>(c.dest * U)) << std::hex << c.fields;
    EXPECT_EQ(m->kind, c.kind) << std::hex << c.fields;
    EXPECT_NE(activeceilings, nullptr);
  }
  // Down to its own floor with crush: it stops at the floor.
  SetUp();
  // Target 4 is the own floor, so the ceiling has the whole 72 units from 120 to 48 to close.
  // Crush must not carry it past the floor.
  ASSERT_EQ(EV_DoGenCeiling(trigger(1, static_cast<int>(GenCeilingBase + (4 << 7) + 0x1000 + (3 << 3)))), 1);
  runTics(40);
  EXPECT_EQ(ceilingOf(1), 48);
  // A cleared pointer shows that the mover removed itself, which frees the sector for another
  // action.
  EXPECT_EQ(sectors[1].ceilingdata, nullptr);
}

// Bits 3-4 give the speed, doubling from 2 to 16, bits 5-6 the kind and bits 8-9 the delay. Speeds
// 2 and 3 also switch to the blazing kind: (2 << 5) | (3 << 3) is a blazing close-then-open at 16.
TEST_F(GenTest, DoorFieldsGiveKindSpeedAndDelay) {
  struct Case {
    unsigned fields;
    int kind;
    double speed;
    int wait;
    int direction;
  } cases[] = {
      {0, genRaise, 2, 35, 1},          {1 << 3, genRaise, 4, 35, 1},       {2 << 3, genBlazeRaise, 8, 35, 1},
      {3 << 3, genBlazeRaise, 16, 35, 1}, {1 << 5, genOpen, 2, 35, 1},      {(1 << 5) | (2 << 3), genBlazeOpen, 8, 35, 1},
      {2 << 5, genCdO, 2, 35, -1},      {(2 << 5) | (3 << 3), genBlazeCdO, 16, 35, -1},
      {3 << 5, genClose, 2, 35, -1},    {(3 << 5) | (2 << 3), genBlazeClose, 8, 35, -1},
      {1 << 8, genRaise, 2, 150, 1},    {2 << 8, genRaise, 2, 300, 1},      {3 << 8, genRaise, 2, 1050, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_EQ(EV_DoGenDoor(trigger(1, static_cast<int>(GenDoorBase + c.fields))), 1);
    auto* d = static_cast<DoorMover*>(sectors[1].ceilingdata);
    EXPECT_EQ(d->kind, c.kind) << std::hex << c.fields;
    EXPECT_EQ(d->speed, static_cast<Fixed>(c.speed * U)) << std::hex << c.fields;
    // The delay is stored for kinds that don't wait at the top too: a plain open or close still
    // holds 35, one second of tics.
    EXPECT_EQ(d->topwait, c.wait) << std::hex << c.fields;
    EXPECT_EQ(d->direction, c.direction) << std::hex << c.fields;
  }
}

// Bits 3-4 give the speed, bits 6-7 the delay and bits 8-9 the low end. Target 2 compares the
// lowest neighbouring ceiling, 128, with the own floor at 48 and keeps 48, so such a lift has no
// way to go.
TEST_F(GenTest, LiftFieldsGiveLowEndDelayAndSpeed) {
  struct Case {
    unsigned fields;
    double low;
    int wait;
    double speed;
    int kind;
  } cases[] = {
      {0, 16, 35, 2, genLift},
      {1 << 8, 16, 35, 2, genLift},        // next lower floor
      {2 << 8, 48, 35, 2, genLift},        // the lower of the lowest ceiling and the floor
      {(1 << 6) | (3 << 3), 16, 105, 16, genLift},
      {3 << 6, 16, 350, 2, genLift},
      {3 << 8, 16, 35, 2, genPerpetual},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_EQ(EV_DoGenLift(trigger(1, static_cast<int>(GenLiftBase + c.fields))), 1);
    auto* p = static_cast<PlatMover*>(sectors[1].floordata);
    EXPECT_EQ(p->low, static_cast<Fixed>(c.low * U)) << std::hex << c.fields;
    EXPECT_EQ(p->wait, c.wait) << std::hex << c.fields;
    EXPECT_EQ(p->speed, static_cast<Fixed>(c.speed * U)) << std::hex << c.fields;
    EXPECT_EQ(p->kind, c.kind) << std::hex << c.fields;
    if (c.kind == genPerpetual) {
      // A perpetual lift rises to the highest floor around, room 2's 80, and not just back to its
      // own 48.
      EXPECT_EQ(p->high, 80 * U);
    }
  }
}

TEST_F(GenTest, RepeatableStairsTurnRoundAndPushStairsDoNot) {
  Room step{0, 256, 1};
  step.floorpic = "STEP";
  Room next{0, 256};
  next.floorpic = "STEP";
  // The builder goes on into the next room while the floor flat matches, so all three share
  // "STEP". Only the first has the tag.
  loadLevel(rowMap({step, next, next}));
  // Up, 8-unit steps, speed 4.
  Line* l = trigger(1, static_cast<int>(GenStairsBase + (1 << 8) + (1 << 6) + (3 << 3) + WalkMany));
  // Kept before the call, because a successful build flips the direction bit 0x100 in the line
  // itself.
  const int special = l->special;
  ASSERT_EQ(EV_DoGenStairs(l), 1);
  EXPECT_EQ(l->special, special ^ 0x100);
  // A refused call must leave the direction bit alone. If it flipped here, the next build would go
  // up again.
  EXPECT_EQ(EV_DoGenStairs(l), 0) << "the steps are still moving";
  runTics(30);
  EXPECT_EQ(floorOf(0), 8);
  EXPECT_EQ(floorOf(1), 16);
  EXPECT_EQ(floorOf(2), 24);
  // The lock has to be gone from each step once the stairs are finished, or the second build would
  // be refused.
  for (int s = 0; s < 3; ++s) EXPECT_EQ(sectors[s].stairlock, 0) << s;
  ASSERT_EQ(EV_DoGenStairs(l), 1) << "now down";
  runTics(30);
  // Each step goes one step below the one before it.
  EXPECT_EQ(floorOf(0), 0);
  // The first step drops from 8 to 0 and the next is measured from that goal: 0 - 8 = -8, then
  // -16. The stairs therefore don't return to their starting heights.
  EXPECT_EQ(floorOf(1), -8);
  EXPECT_EQ(floorOf(2), -16);
  // A push line keeps its direction.
  SetUp();
  loadLevel(rowMap({step, next}));
  // Rooms are 128 wide, so this is the line between the two. A push line acts on the sector behind
  // it and not on a tag, hence the check of its back sector.
  const int n = lineAt(128, 0, 128, 128);
  Line* push = &lines[n];
  ASSERT_EQ(push->backsector, &sectors[1]);
  push->special = static_cast<int16_t>(GenStairsBase + (1 << 8) + (1 << 6) + (3 << 3) + PushMany);
  const int pushSpecial = push->special;
  ASSERT_EQ(EV_DoGenStairs(push), 1);
  EXPECT_EQ(push->special, pushSpecial);
}

TEST_F(GenTest, CrushersRestartStoppedOnesAndCountThatAsSuccess) {
  Line* l = trigger(1, static_cast<int>(GenCrusherBase + (2 << 3) + WalkMany));
  ASSERT_EQ(EV_DoGenCrusher(l), 1);
  CeilingMover* c = ceilingMover();
  EXPECT_EQ(c->kind, genCrusher);
  EXPECT_EQ(c->crush, 1);
  EXPECT_EQ(c->speed, 4 * U);
  // The crusher stops 8 units above the floor: 48 + 8 = 56.
  EXPECT_EQ(c->bottomheight, 56 * U);
  EV_CeilingCrushStop(l);
  // The stopped mover stays on the sector, so c remains valid and no new one is made. Waking it is
  // enough for a result of 1.
  EXPECT_EQ(EV_DoGenCrusher(l), 1) << "restarted though every slot is busy";
  EXPECT_EQ(c->direction, -1);
  // Nothing is stopped now and the sector is taken, so the same call reports 0.
  EXPECT_EQ(EV_DoGenCrusher(l), 0);
  SetUp();
  ASSERT_EQ(EV_DoGenCrusher(trigger(1, static_cast<int>(GenCrusherBase + 0x40))), 1);
  EXPECT_EQ(ceilingMover()->kind, genSilentCrusher);
}

// Bits 6-8 name the key and 0x200 lets card and skull of a colour stand for each other. With key 7
// and that bit, blue skull, yellow card and red card cover three colours and open; without it all
// six keys are needed.
TEST_F(GenTest, LockedDoorKeyMatrix) {
  Player saved = players[0];
  MapObject* mo = spawn(64, 64, T_SOLID);
  players[0].mo = mo;
  mo->player = &players[0];
  const uint8_t all = it_redcard | it_bluecard | it_yellowcard | it_redskull | it_blueskull | it_yellowskull;
  struct Case {
    int key;
    bool skullIsCard;
    uint8_t cards;
    int row;  // -1 opens
  } cases[] = {
      {0, false, 0, 332},
      {0, false, it_yellowskull, -1},
      {1, false, it_redskull, 327},
      {1, true, it_redskull, -1},
      {1, true, 0, TXT_DOORKEY + 1},
      {2, false, it_bluecard, -1},
      {2, false, it_blueskull, 326},
      {3, false, it_yellowskull, 328},
      {3, true, it_yellowskull, -1},
      {4, false, it_redcard, 330},
      {4, true, it_redcard, -1},
      {5, false, 0, 329},
      {5, true, 0, TXT_DOORKEY},
      {6, false, it_yellowskull, -1},
      {6, true, 0, TXT_DOORKEY + 2},
      {6, false, 0, 331},
      {7, true, it_blueskull | it_yellowcard | it_redcard, -1},
      {7, false, it_blueskull | it_yellowcard | it_redcard, 334},
      {7, true, it_blueskull | it_yellowcard, 333},
      {7, false, all, -1},
  };
  for (const Case& c : cases) {
    Line l{};
    l.special = static_cast<int16_t>(GenLockedBase | (c.key << 6) | (c.skullIsCard ? 0x200 : 0));
    players[0].cards = c.cards;
    // Cleared for each row, so the message of an earlier refusal can't pass for this one's.
    players[0].message = nullptr;
    const int ok = P_CanUnlockGenDoor(&l, &players[0]);
    EXPECT_EQ(ok, c.row < 0) << "key " << c.key << " skull=card " << c.skullIsCard << " cards " << int(c.cards);
    if (c.row >= 0) {
      // Pointers are compared, so the message must be the table row itself and not a copy of its
      // words.
      EXPECT_EQ(players[0].message, text[c.row]) << "key " << c.key;
    }
  }
  // The body stays in the level, so its link to the player is cut before the saved player is put
  // back.
  mo->player = nullptr;
  players[0] = saved;
}

TEST_F(GenTest, LockedDoorsOpenWithTheirKindAndSpeed) {
  // No player is passed, so this call can't test keys. That check belongs before it, in
  // P_CanUnlockGenDoor.
  ASSERT_EQ(EV_DoGenLockedDoor(trigger(1, static_cast<int>(GenLockedBase + (2 << 3) + (1 << 5)))), 1);
  auto* d = static_cast<DoorMover*>(sectors[1].ceilingdata);
  EXPECT_EQ(d->kind, genBlazeOpen);
  EXPECT_EQ(d->speed, 8 * U);
  // The delay is the fixed 150 tics, where an unlocked door with an empty delay field gets 35.
  EXPECT_EQ(d->topwait, 150);
  SetUp();
  ASSERT_EQ(EV_DoGenLockedDoor(trigger(1, static_cast<int>(GenLockedBase))), 1);
  EXPECT_EQ(static_cast<DoorMover*>(sectors[1].ceilingdata)->kind, genRaise);
}

}  // namespace
