// The monsters of the sample levels wake, hunt the player and fight for
// ten thousand tics of each level, in-process and under the sanitizers,
// with every kept object pointer valid throughout.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "game/d_player.h"
#include "game/d_netcmd.h"
#include "game/g_game.h"
#include "harness.h"
#include "p_arena.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_data.h"

namespace {

// Runs two levels with a randomly steered, invulnerable player and counts the monsters that take
// the player as their target. For each level it resets the player, sets the level up and counts
// the monsters, then feeds in a command before each tic, with periodic checks of object pointers
// and targets. The level is freed before the next one is set up.
TEST(SampleMonsters, TheyHuntThePlayerThroughTenThousandTicsOfEachLevel) {
  harness::FatalTrap trap;
  if (!l_MainZone) Z_Init();
  ASSERT_GE(W_LoadWadFile((harness::buildDir() + "/vantorsample.wad").c_str()), 0);
  ASSERT_GE(W_LoadWadFile((harness::buildDir() + "/vantor.wad").c_str()), 0);
  R_LoadTextures();
  R_InitFlats();
  R_InitColormaps();
  gamemode = 4;
  gameskill = 2;
  const int32_t spawning = cv_spawnmonsters.value;
  cv_spawnmonsters.value = 1;
  // A fixed seed gives the same commands on each run, so a failure can be repeated.
  std::mt19937 rng(35);

  for (const char* name : {"E1M1", "E1M2"}) {
    SCOPED_TRACE(name);
    for (int i = 0; i < MAXPLAYERS; ++i) playeringame[i] = 0;
    players[0] = Player{};
    playeringame[0] = 1;
    ASSERT_EQ(P_SetupLevel(1, name[3] - '0', 2, nullptr), 1);
    ASSERT_NE(players[0].mo, nullptr);
    players[0].health = players[0].mo->health = 100;
    players[0].cheats |= CF_GODMODE;

    int monsters = 0;
    for (Thinker* t = thinkercap.next; t != &thinkercap; t = t->next)
      if (t->function == mobjThinkFunction() && (reinterpret_cast<MapObject*>(t)->flags & MF_COUNTKILL)) ++monsters;
    EXPECT_GE(monsters, 5);

    // A monster stays in the set once it has been seen hunting, even if it later turns to another
    // target.
    std::set<const MapObject*> hunters;
    for (int tic = 0; tic < 10000; ++tic) {
      // The ranges are -25 to 25, -10 to 10 and -1000 to 1000. The subtraction is unsigned: a
      // remainder of 10 minus 25 wraps, and the cast brings it back to -15.
      players[0].cmd = TicCommand{static_cast<int8_t>(rng() % 51 - 25), static_cast<int8_t>(rng() % 21 - 10),
                                  static_cast<int16_t>(rng() % 2001 - 1000), 0, 0, 0, 0};
      P_Ticker();
      if (tic % 500 == 0) ASSERT_EQ(arena::pointerFault(), "") << "tic " << tic;
      // Now and then the player makes a noise as a shot would.
      if (tic % 200 == 0) P_NoiseAlert(players[0].mo, players[0].mo);
      if (tic % 50 == 0) {
        for (Thinker* t = thinkercap.next; t != &thinkercap; t = t->next) {
          if (t->function != mobjThinkFunction()) continue;
          const MapObject* mo = reinterpret_cast<MapObject*>(t);
          if ((mo->flags & MF_COUNTKILL) && mo->target == players[0].mo) hunters.insert(mo);
        }
      }
    }
    ASSERT_EQ(arena::pointerFault(), "");
    EXPECT_GE(static_cast<int>(hunters.size()), monsters / 2);
    Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);
  }
  playeringame[0] = 0;
  cv_spawnmonsters.value = spawning;
}

}  // namespace
