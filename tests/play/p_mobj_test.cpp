// Map objects: spawn heights and fields, the state machine with its guard
// against zero-tic cycles, removal and the item respawn queue, the think
// step's state timing and respawning, and the extended flag words.
#include <gtest/gtest.h>

#include "game/d_netcmd.h"
#include "p_world.h"

using namespace playworld;

namespace {

// Each test starts on a freshly loaded map of two adjoining square rooms: sectors[0] is 128 high
// at x 0..256, and sectors[1] is 1000 high at x 256..512. The queue indexes are globals that
// outlive a test, so setting them equal empties the queue left by the test before.
struct MobjTest : ::testing::Test {
  TableGuard guard;
  void SetUp() override {
    wadwriter::Map m;
    const int low = m.addSector({0, 128});
    const int tall = m.addSector({0, 1000});
    m.addRect(low, 0, 0, 256, 256);
    m.addRect(tall, 256, 0, 512, 256);
    load(m);
    defineTestTypes();
    iquehead = iquetail = 0;
  }
};

// Zero-tic test states: 950 + i, chained as the test says.
constexpr int32_t S0 = 950;
// Writes straight into the global state table. With 0 tics the walk goes on to next at once; a
// nonzero count ends it there. The frame number is the offset from S0.
void setState(int32_t index, int32_t tics, int32_t next, MobjAction action = nullptr) {
  states[index] = StateDef{SPR_TROO, index - S0, tics, {action}, next};
}

std::vector<int32_t> actions;
// Logs the state the object is in while the action runs, so the log also shows that the state is
// set before its action is called. The fixture does not empty the log; a test that checks it
// clears it first.
void recordAction(MapObject* mo) { actions.push_back(static_cast<int32_t>(mo->state - states)); }
// The index is logged before the removal, so the log does not depend on what removal leaves in the
// object.
void removeAction(MapObject* mo) {
  actions.push_back(static_cast<int32_t>(mo->state - states));
  P_RemoveMobj(mo);
}

}  // namespace

TEST_F(MobjTest, SpawnHeightCodesAndFields) {
  MapObject* floor = spawn(64, 64, T_SOLID, SPAWN_ONFLOOR);
  EXPECT_EQ(floor->z, 0);
  EXPECT_TRUE(floor->eflags & MFE_ONFLOOR);
  EXPECT_EQ(floor->lastlook, -1);
  // In 16.16 fixed point 0xE800 is 0.90625, the share of speed kept, and 0x800 below is 0.03125.
  EXPECT_EQ(floor->friction, 0xE800);
  EXPECT_EQ(floor->movefactor, 0x800);
  EXPECT_EQ(floor->health, 100);
  EXPECT_EQ(floor->ceilingz, 128 * U);
  EXPECT_EQ(floor->thinker.function, mobjThinkFunction());
  EXPECT_TRUE(inRing(floor));

  MapObject* ceiling = spawn(64, 64, T_SOLID, SPAWN_ONCEILING);
  // z is the bottom of the thing, so a body 56 high touching the ceiling at 128 stands at 72.
  EXPECT_EQ(ceiling->z, (128 - 56) * U);
  EXPECT_FALSE(ceiling->eflags & MFE_ONFLOOR);
  EXPECT_EQ(spawn(64, 64, T_SOLID, 7 * U)->z, 7 * U);

  // Float-random: on the floor when the room above the thing is at most 48.
  sectors[0].ceilingheight = (56 + 48) * U;
  // The room above the thing is 104 - 56 = 48, exactly the limit, so it still lands on the floor.
  EXPECT_EQ(spawn(64, 64, T_SOLID, SPAWN_FLOATRANDOM)->z, 0);
  // One fixed-point step over the limit is enough to take the random branch, whose heights run
  // from 40 above the floor up to the ceiling less the body, here 48 units.
  sectors[0].ceilingheight = (56 + 48) * U + 1;
  prndindex = 0;
  const Fixed z = spawn(64, 64, T_SOLID, SPAWN_FLOATRANDOM)->z;
  EXPECT_GE(z, 40 * U);
  EXPECT_LE(z, 48 * U);

  // A tall sector: the random height stays within it (64-bit product).
  for (int i = 0; i < 50; ++i) {
    // x 384 lies in the tall room. The random span is 944 - 40 = 904 units, or 59,244,544 in fixed
    // point, so a factor of 37 or more already overflows a signed 32-bit product.
    MapObject* high = spawn(384, 64, T_SOLID, SPAWN_FLOATRANDOM);
    EXPECT_GE(high->z, 40 * U);
    EXPECT_LE(high->z, (1000 - 56) * U);
  }
}

TEST_F(MobjTest, SpiritsNeverEnterTheRing) {
  defineType(MT_SPIRIT, 16, 16, MF_NOSECTOR | MF_NOBLOCKMAP);
  MapObject* spirit = spawn(64, 64, MT_SPIRIT);
  // The object is still returned to the caller, but a walk of the ring cannot reach it.
  EXPECT_FALSE(inRing(spirit));
  EXPECT_NE(spirit->thinker.function, mobjThinkFunction());
}

TEST_F(MobjTest, ZeroTicChainRunsEachActionAndStopsAtTheFirstTimedState) {
  setState(S0, 0, S0 + 1, recordAction);
  setState(S0 + 1, 0, S0 + 2, recordAction);
  // The action of the timed state runs too, but its 5 tics end the walk, so the way back to S0 is
  // not a cycle.
  setState(S0 + 2, 5, S0, recordAction);
  MapObject* mo = spawn(64, 64, T_SOLID);
  actions.clear();
  EXPECT_TRUE(P_SetMobjState(mo, S0));
  EXPECT_EQ(actions, (std::vector<int32_t>{S0, S0 + 1, S0 + 2}));
  EXPECT_EQ(mo->state, &states[S0 + 2]);
  EXPECT_EQ(mo->tics, 5);
  // A mark left behind would make a later walk through the same state look like a cycle.
  for (int i = 0; i < NUMSTATES; ++i) ASSERT_EQ(seenstate_tab[i], 0) << i;
}

TEST_F(MobjTest, AZeroTicCycleWarnsOnceAndLeavesTheLastStateEntered) {
  setState(S0, 0, S0 + 1, recordAction);
  setState(S0 + 1, 0, S0 + 2, recordAction);
  // The loop closes on S0 + 1, not on the first state. The walk enters S0, S0 + 1 and S0 + 2,
  // finds S0 + 1 already marked and stops, so no action runs twice.
  setState(S0 + 2, 0, S0 + 1, recordAction);
  MapObject* mo = spawn(64, 64, T_SOLID);
  actions.clear();
  harness::ConsoleCapture console;
  EXPECT_TRUE(P_SetMobjState(mo, S0));
  EXPECT_EQ(console.text(), "Warning: State Cycle Detected\n");
  EXPECT_EQ(actions, (std::vector<int32_t>{S0, S0 + 1, S0 + 2}));
  EXPECT_EQ(mo->state, &states[S0 + 2]);
  EXPECT_EQ(mo->tics, 0);
  for (int i = 0; i < NUMSTATES; ++i) ASSERT_EQ(seenstate_tab[i], 0) << i;

  // Tried again through the normal timing on the next tics.
  console.clear();
  P_MobjThinker(mo);
  EXPECT_EQ(console.text(), "");  // tics went to -1: no new state yet
}

TEST_F(MobjTest, AnActionThatRemovesTheObjectEndsTheChain) {
  setState(S0, 0, S0 + 1, removeAction);
  setState(S0 + 1, 0, S0 + 2, recordAction);
  setState(S0 + 2, 5, S0 + 2);
  mobjinfo[T_ITEM].spawnstate = TESTSTATE;
  // An item is used because its removal is queued: iquehead then counts removals, and a second one
  // taking effect would show as 2.
  MapObject* mo = spawn(64, 64, T_ITEM);
  actions.clear();
  EXPECT_FALSE(P_SetMobjState(mo, S0));
  EXPECT_EQ(actions, (std::vector<int32_t>{S0}));
  EXPECT_TRUE(P_MobjRemoved(mo));
  // Removing again changes nothing: one queue entry, no second unlink.
  P_RemoveMobj(mo);
  EXPECT_EQ(iquehead, 1);
  for (int i = 0; i < NUMSTATES; ++i) ASSERT_EQ(seenstate_tab[i], 0) << i;
}

namespace {
MapObject* nestedTarget;
int32_t nestedResult;
// nestedTarget must be set before a chain reaches this action. The inner walk passes S0 + 1 and S0
// + 2 while the outer one is still in S0; with shared marks the outer walk would then report a
// false cycle.
void nestedAction(MapObject* mo) {
  // Another object walks the states that this chain is about to enter.
  nestedResult = P_SetMobjState(nestedTarget, S0 + 1) ? 1 : 0;
  recordAction(mo);
}
}  // namespace

TEST_F(MobjTest, StateChangesFromInsideAnActionUseTheirOwnMarks) {
  setState(S0, 0, S0 + 1, nestedAction);
  setState(S0 + 1, 0, S0 + 2, recordAction);
  setState(S0 + 2, 4, S0 + 2);
  MapObject* mo = spawn(64, 64, T_SOLID);
  nestedTarget = spawn(128, 64, T_SOLID);
  actions.clear();
  harness::ConsoleCapture console;
  EXPECT_TRUE(P_SetMobjState(mo, S0));
  EXPECT_EQ(console.text(), "");  // the inner walk left no marks to trip on
  EXPECT_EQ(mo->state, &states[S0 + 2]);
  EXPECT_EQ(nestedTarget->state, &states[S0 + 2]);
  EXPECT_EQ(nestedResult, 1);
  // The depth counter has to be balanced once the outermost call returns, and also when it ends in
  // a fatal error, as the next test checks.
  EXPECT_EQ(recursion, 0);
  for (int i = 0; i < NUMSTATES; ++i) ASSERT_EQ(seenstate_tab[i], 0) << i;
}

TEST_F(MobjTest, AStateOutsideTheFrameTableIsFatalAndLeavesNoMarksBehind) {
  // S0 itself is valid and is entered first; the error comes when its zero tics lead on to 5000.
  // By then marks and depth are in use, so the fatal path has to clear them as well.
  setState(S0, 0, 5000, recordAction);  // a next state patched out of range
  MapObject* mo = spawn(64, 64, T_SOLID);
  {
    harness::FatalTrap trap;
    try {
      P_SetMobjState(mo, S0);
      ADD_FAILURE() << "no fatal error";
    } catch (const harness::FatalError& e) {
      EXPECT_STREQ(e.what(), "P_SetMobjState: state 5000 is not in the frame table");
    }
  }
  EXPECT_EQ(recursion, 0);
  for (int i = 0; i < NUMSTATES; ++i) ASSERT_EQ(seenstate_tab[i], 0) << i;
}

TEST_F(MobjTest, StateZeroRemovesAndTheNoActionFormSkipsActions) {
  setState(S0, 3, S0, recordAction);
  MapObject* mo = spawn(64, 64, T_SOLID);
  actions.clear();
  EXPECT_TRUE(P_SetMobjStateNF(mo, S0));
  EXPECT_TRUE(actions.empty());
  EXPECT_EQ(mo->tics, 3);
  EXPECT_FALSE(P_SetMobjStateNF(mo, S_NULL));
  // Entering state 0 removes the object even in the form that skips actions. It was the only thing
  // on the map, so the sector's list must be empty afterwards.
  EXPECT_EQ(mo->state, nullptr);
  EXPECT_TRUE(P_MobjRemoved(mo));
  EXPECT_TRUE(sectorThings(&sectors[0]).empty());
}

TEST_F(MobjTest, ThinkStepCountsTicsDownAndEntersTheNextState) {
  setState(S0, 2, S0 + 1);
  setState(S0 + 1, 1, S_NULL);
  mobjinfo[T_SOLID].spawnstate = S0;
  MapObject* mo = spawn(64, 64, T_SOLID);
  // The first pass takes tics from 2 to 1, the second to 0 and into S0 + 1, and the third uses up
  // that state's single tic.
  P_RunThinkers();
  EXPECT_EQ(mo->state, &states[S0]);
  P_RunThinkers();
  EXPECT_EQ(mo->state, &states[S0 + 1]);
  P_RunThinkers();  // state 0: removed, freed on the next pass
  EXPECT_TRUE(inRing(mo));
  EXPECT_TRUE(P_MobjRemoved(mo));
  P_RunThinkers();
  // The object may be freed by now, so only its address may be used here.
  EXPECT_FALSE(inRing(mo));
}

TEST_F(MobjTest, RespawnQueueKeepsAtMost127AndDropsTheOldest) {
  // Sized once up front, since the objects and the queue hold pointers to its elements.
  std::vector<MapThing> points(130);
  for (size_t i = 0; i < points.size(); ++i) {
    MapObject* item = spawn(64, 64, T_ITEM);
    item->spawnpoint = &points[i];
    leveltime = i;
    P_RemoveMobj(item);
  }
  // 130 entries written: head = 130 % 128; each wrap onto the tail pushed it.
  EXPECT_EQ(iquehead, 2);
  // One slot stays free, because equal indexes mean an empty queue. Writing entries 127, 128 and
  // 129 brings the head to 0, 1 and 2, each time onto the tail, which moves to 1, 2 and 3. Points
  // 0 to 2 are lost and 127 remain.
  EXPECT_EQ(iquetail, 3);
  EXPECT_EQ(itemrespawnque[iquetail], &points[3]);  // the oldest kept
  EXPECT_EQ(itemrespawntime[iquetail], 3u);
  EXPECT_EQ(itemrespawnque[(iquehead + 127) & 127], &points[129]);
  EXPECT_EQ((iquehead - iquetail) & 127, 127);
}

TEST_F(MobjTest, OnlyPlacedRespawnableItemsAreQueued) {
  struct Case {
    int32_t type;
    uint32_t flags;
    bool queued;
  };
  // The second item is kept out by its dropped flag, while MT_INV and MT_INS are kept out by type
  // although they carry MF_ITEM.
  const Case cases[] = {
      {T_ITEM, MF_ITEM, true},
      {T_ITEM, MF_ITEM | MF_DROPPED, false},
      {MT_INV, MF_ITEM, false},
      {MT_INS, MF_ITEM, false},
      {T_SOLID, MF_SOLID, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    iquehead = iquetail = 0;
    defineType(c.type, 16, 16, c.flags);
    P_RemoveMobj(spawn(64, 64, c.type));
    EXPECT_EQ(iquehead != iquetail, c.queued);
  }
  P_RemoveMobj(nullptr);  // nothing happens
}

TEST_F(MobjTest, DeadMonstersRespawnAtTheirSpawnPointWhenItIsFree) {
  CV_RegisterVar(&cv_respawnmonsters);
  CV_RegisterVar(&cv_respawnmonsterstime);
  CV_Set(&cv_respawnmonsters, "1");
  CV_Set(&cv_respawnmonsterstime, "0");
  // The fog has no MF_NOSECTOR, so it can be counted through the sector's thing list below.
  defineType(MT_TFOG, 16, 16, MF_NOBLOCKMAP | MF_NOGRAVITY);
  defineType(T_SOLID, 16, 56, MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL);
  MapThing point{};
  point.x = 200;
  point.y = 200;
  point.angle = 135;
  point.options = MTF_AMBUSH;
  MapObject* corpse = spawn(64, 64, T_SOLID);
  corpse->flags &= ~MF_SOLID;
  corpse->spawnpoint = &point;
  // A count of -1 marks a state that lasts, so the corpse does not leave it by normal timing.
  corpse->tics = -1;

  // A spawn point against the wall does not fit: the monster stays dead.
  point.x = 8;
  // With radius 16 at x 8 the body would reach to x -8, outside the room. leveltime rises by 32,
  // so each call sees a multiple of 32.
  for (leveltime = 0; leveltime < 32 * 200; leveltime += 32) P_MobjThinker(corpse);
  EXPECT_FALSE(P_MobjRemoved(corpse));

  point.x = 200;
  // The corpse can still be read after its removal, because no P_RunThinkers pass comes in between
  // to free it.
  for (leveltime = 0; leveltime < 32 * 400 && !P_MobjRemoved(corpse); leveltime += 32) P_MobjThinker(corpse);
  ASSERT_TRUE(P_MobjRemoved(corpse));
  MapObject* risen = nullptr;
  int fogs = 0;
  for (MapObject* m : sectorThings(&sectors[0])) {
    // The removed corpse has left the list, so a T_SOLID found here is the new monster.
    if (m->type == T_SOLID) risen = m;
    if (m->type == MT_TFOG) ++fogs;
  }
  ASSERT_NE(risen, nullptr);
  EXPECT_EQ(fogs, 2);
  EXPECT_EQ(risen->x, 200 * U);
  EXPECT_EQ(risen->y, 200 * U);
  EXPECT_EQ(risen->angle, ANG90 + ANG45);
  EXPECT_TRUE(risen->flags & MF_AMBUSH);
  EXPECT_EQ(risen->reactiontime, 18);
  EXPECT_EQ(risen->spawnpoint, &point);
  EXPECT_EQ(point.mobj, risen);
  // The variable is global; left on, it would let corpses in later tests respawn.
  CV_Set(&cv_respawnmonsters, "0");
}

TEST_F(MobjTest, ExtendedFlagWordsRoundTrip) {
  MapObject* mo = spawn(64, 64, T_SOLID);
  // Known bits of each word.
  mo->flags = MF_SOLID | MF_PICKUP;
  mo->flags2 = MF2_SLIDE | MF2_FEETCLIPPED;
  mo->eflags = MFE_ONFLOOR;
  mo->xflags1 = mo->xflags2 = mo->xflags3 = mo->xflags4 = 0;
  EXPECT_EQ(P_MobjFlagsNaturalToExtended(mo), 54);
  // Only MF_SOLID arrives here: MF_PICKUP has no extended bit and shows up in none of the four
  // words.
  EXPECT_EQ(mo->xflags1, 1u << 0);
  EXPECT_EQ(mo->xflags2, (1u << 17) | (1u << 12));
  EXPECT_EQ(mo->xflags3, 0u);
  // XF4_CURRENT is set by this conversion and cleared by the one back, as the loop below checks.
  EXPECT_EQ(mo->xflags4, (1u << 19) | XF4_CURRENT);

  // Random words there and back: mapped bits return, unmapped native bits
  // (pickup, teleport, missile, translation, fire damage) and reserved
  // extended bits are left alone.
  constexpr uint32_t unmappedFlags = MF_PICKUP | MF_TELEPORT | MF_MISSILE | MF_TRANSLATION;
  constexpr uint32_t unmappedFlags2 = MF2_FIREDAMAGE | 0xFF000000u;
  // Only the low six bits of eflags are mapped.
  constexpr uint32_t unmappedEflags = 0xFFFFFFC0u;
  uint32_t seed = 12345;
  // The seed wraps at 32 bits, and the value returned is the seed rotated right by 8, so its weak
  // low bits land at the top.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) | (seed << 24); };
  for (int round = 0; round < 20; ++round) {
    const uint32_t f = next(), f2 = next(), e = next();
    mo->flags = f;
    mo->flags2 = f2;
    mo->eflags = e;
    P_MobjFlagsNaturalToExtended(mo);
    // Inverting the native words first tells the two kinds of bits apart: a mapped bit must come
    // back as in f, while an unmapped one must keep its inverted value.
    mo->flags = ~f;
    mo->flags2 = ~f2;
    mo->eflags = ~e;
    EXPECT_EQ(P_MobjFlagsExtendedToNatural(mo), 116);
    EXPECT_EQ(mo->flags, (f & ~unmappedFlags) | (~f & unmappedFlags));
    EXPECT_EQ(mo->flags2, (f2 & ~unmappedFlags2) | (~f2 & unmappedFlags2));
    EXPECT_EQ(mo->eflags, (e & ~unmappedEflags) | (~e & unmappedEflags));
    EXPECT_FALSE(mo->xflags4 & XF4_CURRENT);
  }
  EXPECT_EQ(P_MobjFlagsNaturalToExtended(nullptr), 0);
  EXPECT_EQ(P_MobjFlagsExtendedToNatural(nullptr), 0);
}

TEST(MapThings, LevelThingsSpawnByTypeFilteredBySkillAndMode) {
  TableGuard guard;
  CV_RegisterVar(&cv_spawnmonsters);
  CV_Set(&cv_spawnmonsters, "1");
  gameskill = 2;
  multiplayer = 0;
  wadwriter::Map m = wadwriter::makeRoomMap(512);
  m.things.clear();
  m.addThing(64, 64, 3004, 90, 7 | MTF_AMBUSH);     // a monster
  m.addThing(100, 64, 5, 0, 7);                     // a key card, not a start
  // Options 7 sets all three skill bits. This thing has only the hard one, so at gameskill 2 it is
  // left out.
  m.addThing(150, 64, 3004, 0, MTF_HARD);           // hard skill only
  m.addThing(200, 64, 3004, 0, 7 | MTF_NOTSINGLE);  // not in single player
  m.addThing(50, 200, 12345, 0, 7);                 // unknown
  m.addThing(64, 200, 2, 0, 7);                     // player 2 start
  m.addThing(80, 200, 4001, 0, 7);                  // player 5 start
  m.addThing(30, 30, 11, 0, 7);                     // deathmatch start
  harness::ConsoleCapture console;
  load(m);
  EXPECT_NE(console.text().find("\2P_SpawnMapThing: Unknown type 12345 at (50, 200)\n"), std::string::npos);

  std::vector<MapObject*> things = sectorThings(&sectors[0]);
  // Of the eight things only the first monster and the key card become objects; the starts are
  // only recorded.
  ASSERT_EQ(things.size(), 2u);
  MapObject* monster = mapthings[0].mobj;
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->type, MT_POSSESSED);
  EXPECT_EQ(monster->spawnpoint, &mapthings[0]);
  // One degree is 2^32 / 360 cut to a whole number, so 90 degrees gives 1073741760, which is 64
  // short of ANG90. A respawned monster gets the exact angle instead.
  EXPECT_EQ(monster->angle, 90u * 11930464u);
  EXPECT_TRUE(monster->flags & MF_AMBUSH);
  // The first state starts at a varying point of its duration, so only a range can be checked.
  EXPECT_GE(monster->tics, 1);
  EXPECT_LE(monster->tics, states[S_POSS_STND].tics);
  ASSERT_NE(mapthings[1].mobj, nullptr);
  EXPECT_EQ(mapthings[1].mobj->type, MT_MISC4);
  EXPECT_EQ(mapthings[2].mobj, nullptr);
  EXPECT_EQ(mapthings[3].mobj, nullptr);
  EXPECT_EQ(totalkills, 1);

  EXPECT_EQ(playerstarts[1], &mapthings[5]);
  EXPECT_EQ(playerstarts[4], &mapthings[6]);
  // Type 4001 is rewritten to player number 5, and starts are stored at the number less one, hence
  // playerstarts[4].
  EXPECT_EQ(mapthings[6].type, 5);
  ASSERT_GE(numdmstarts, 1);
  EXPECT_EQ(deathmatchstarts[0], &mapthings[7]);
  EXPECT_EQ(mapthings[7].type, 0);

  // Removing a spawned object clears the map thing's pointer to it.
  P_RemoveMobj(monster);
  EXPECT_EQ(mapthings[0].mobj, nullptr);
}
