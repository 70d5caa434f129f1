// The thinker ring, the play ticker and the counted references that keep
// removed objects alive while something holds them.
#include <gtest/gtest.h>

#include "game/d_clisrv.h"
#include "game/d_netcmd.h"
#include "front/m_menu.h"
#include "p_world.h"

using namespace playworld;

namespace {

// A timed record of its own: counts its calls and may act on the ring.
struct Probe {
  Thinker thinker;
  int calls;
  void (*onThink)(Probe*);
};

std::vector<Probe*> order;

void probeThink(Thinker* t) {
  Probe* p = reinterpret_cast<Probe*>(t);
  ++p->calls;
  order.push_back(p);
  if (p->onThink) p->onThink(p);
}

Probe* addProbe(void (*onThink)(Probe*) = nullptr) {
  auto* p = static_cast<Probe*>(Z_Malloc(sizeof(Probe), PU_LEVSPEC, nullptr));
  p->thinker.function = probeThink;
  p->onThink = onThink;
  P_AddThinker(&p->thinker);
  return p;
}

struct TickTest : ::testing::Test {
  TableGuard guard;
  void SetUp() override {
    load(wadwriter::makeRoomMap(512));
    defineTestTypes();
    order.clear();
  }
};

}  // namespace

TEST_F(TickTest, RecordsRunInRingOrderAndOnesAddedDuringThePassRunInIt) {
  Probe* a = addProbe([](Probe*) {
    static bool once = false;
    if (!once) addProbe();  // appended at the end: runs in this pass
    once = true;
  });
  Probe* b = addProbe();
  P_RunThinkers();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], a);
  EXPECT_EQ(order[1], b);
  EXPECT_EQ(order[2]->calls, 1);
  EXPECT_EQ(ring().size(), 3u);
}

TEST_F(TickTest, ARecordRemovedByItsOwnStepStaysOnePassAndIsFreedOnTheNext) {
  Probe* self = addProbe([](Probe* p) { P_RemoveThinker(&p->thinker); });
  Probe* after = addProbe();
  P_RunThinkers();
  EXPECT_EQ(self->calls, 1);
  EXPECT_EQ(after->calls, 1);
  EXPECT_TRUE(inRing(self));
  EXPECT_EQ(self->thinker.function, THINKER_REMOVED);

  P_RunThinkers();
  EXPECT_FALSE(inRing(self));
  EXPECT_EQ(Z_GetTagFromPtr(self), -1);  // freed
  EXPECT_EQ(after->calls, 2);
  EXPECT_EQ(order.size(), 3u);  // the removed record was not called again
}

TEST_F(TickTest, ANullStepStaysInTheRingAndIsSkipped) {
  Probe* idle = addProbe();
  idle->thinker.function = nullptr;
  P_RunThinkers();
  P_RunThinkers();
  EXPECT_TRUE(inRing(idle));
  EXPECT_EQ(idle->calls, 0);
}

TEST_F(TickTest, AHeldRemovedObjectIsKeptUntilItsLastHolderLetsGo) {
  MapObject* hunter = spawn(0, 0, T_SOLID);
  MapObject* prey = spawn(64, 0, T_SOLID);
  MapObject* other = spawn(-64, 0, T_SOLID);
  P_SetTarget(&hunter->target, prey);
  P_SetTarget(&other->tracer, prey);
  EXPECT_EQ(prey->thinker.references, 2);

  P_RemoveMobj(prey);
  EXPECT_TRUE(P_MobjRemoved(prey));
  for (int i = 0; i < 3; ++i) P_RunThinkers();
  EXPECT_TRUE(inRing(prey));  // still held: readable, but out of the world
  EXPECT_EQ(hunter->target->type, T_SOLID);
  EXPECT_TRUE(sectorThings(prey->subsector->sector).size() == 2u);

  P_SetTarget(&hunter->target, nullptr);
  P_RunThinkers();
  EXPECT_TRUE(inRing(prey));
  P_SetTarget(&other->tracer, other);  // replacing a target releases the old one
  EXPECT_EQ(other->thinker.references, 1);
  P_RunThinkers();
  EXPECT_FALSE(inRing(prey));
}

TEST_F(TickTest, RemovedObjectsHoldingEachOtherAreBothFreed) {
  MapObject* a = spawn(0, 0, T_SOLID);
  MapObject* b = spawn(64, 0, T_SOLID);
  P_SetTarget(&a->target, b);
  P_SetTarget(&b->target, a);
  P_RemoveMobj(a);
  P_RemoveMobj(b);
  EXPECT_EQ(a->target, nullptr);  // a removed object lets go of what it held
  EXPECT_EQ(b->target, nullptr);
  P_RunThinkers();
  EXPECT_FALSE(inRing(a));
  EXPECT_FALSE(inRing(b));
}

TEST_F(TickTest, TheTickerAdvancesTheLevelUnlessPausedOrAMenuIsOpenInALocalGame) {
  Probe* p = addProbe();
  struct Case {
    int paused, netgame, menu;
    bool runs;
  };
  const Case cases[] = {{0, 0, 0, true}, {1, 0, 0, false}, {0, 0, 1, false}, {0, 1, 1, true}, {1, 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paused << c.netgame << c.menu);
    paused = c.paused;
    netgame = c.netgame;
    menuactive = c.menu;
    const Tic before = leveltime;
    const int calls = p->calls;
    P_Ticker();
    EXPECT_EQ(leveltime - before, c.runs ? 1u : 0u);
    EXPECT_EQ(p->calls - calls, c.runs ? 1 : 0);
  }
  paused = netgame = menuactive = 0;
}
