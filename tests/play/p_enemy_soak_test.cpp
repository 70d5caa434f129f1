// A thousand monsters of every kind, the boss brain's spitter among them,
// fight each other and an unhurtable player for ten thousand tics. Run under
// the sanitizers: no fault, and every kept object pointer (targets, tracers,
// sector noise makers, brain spots) names a record still in the ring, held
// by at least as many counted references as there are holders.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "game/d_player.h"
#include "p_arena.h"
#include "p_world.h"
#include "play/p_enemy.h"

namespace {

constexpr int SIZE = 4096;

TEST(MonsterSoak, AThousandMonstersOfEveryKindFightForTenThousandTics) {
  playworld::TableGuard guard;
  harness::FatalTrap trap;
  if (!l_MainZone) Z_Init();
  ASSERT_TRUE(arena::loadArena(SIZE));
  MapThing start{};
  MapObject* player = arena::spawnPlayer(SIZE, start);
  ASSERT_NE(player, nullptr);

  // The brain's spitter in one corner with spots along the far walls.
  P_SpawnMobj(200 * FRACUNIT, 200 * FRACUNIT, SPAWN_ONFLOOR, MT_BOSSSPIT);
  for (int i = 0; i < 6; ++i)
    P_SpawnMobj((600 + i * 500) * FRACUNIT, (SIZE - 200) * FRACUNIT, SPAWN_ONFLOOR, MT_BOSSTARGET);
  P_InitBrainTarget();
  ASSERT_EQ(numbraintargets, 6);
  // The brain itself, weak enough to die in the crossfire: its pain, its
  // dying explosions and its end of the level run too.
  MapObject* brain = P_SpawnMobj(SIZE / 2 * FRACUNIT, 300 * FRACUNIT, SPAWN_ONFLOOR, MT_BOSSBRAIN);
  brain->health = 40;
  MapObject* heldBrain = nullptr;
  P_SetTarget(&heldBrain, brain);  // held, so its record can be read at the end

  std::mt19937 rng(20261227);
  const std::vector<MapObject*> monsters = arena::populate(SIZE, 1000, rng, player);
  ASSERT_EQ(monsters.size(), 1000u);
  std::set<int32_t> kinds;
  for (const MapObject* mo : monsters) kinds.insert(mo->type);
  EXPECT_EQ(kinds.size(), arena::monsterKinds().size());

  for (int tic = 0; tic < 10000; ++tic) {
    // The player turns and walks about a little.
    players[0].cmd = TicCommand{static_cast<int8_t>(rng() % 51 - 25), static_cast<int8_t>(rng() % 21 - 10),
                                static_cast<int16_t>(rng() % 2001 - 1000), 0, 0, 0, 0};
    P_Ticker();
    if (tic % 500 == 0) {
      ASSERT_EQ(arena::pointerFault(), "") << "tic " << tic;
    }
  }
  ASSERT_EQ(arena::pointerFault(), "");

  // They fought: many lie dead.
  int dead = 0;
  for (Thinker* t = thinkercap.next; t != &thinkercap; t = t->next) {
    if (t->function != mobjThinkFunction()) continue;
    const MapObject* mo = reinterpret_cast<const MapObject*>(t);
    if ((mo->flags & MF_COUNTKILL) && (mo->flags & MF_CORPSE)) ++dead;
  }
  EXPECT_GT(dead, 200);
  EXPECT_LE(brain->health, 0);
  P_SetTarget(&heldBrain, nullptr);
  EXPECT_GT(players[0].health, 0);
}

}  // namespace
