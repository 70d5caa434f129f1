// Every level of the sample base archive loads, runs a second of game time
// and is freed again, in-process and under the sanitizers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/d_main.h"
#include "game/g_game.h"
#include "harness.h"
#include "play/p_info.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_data.h"
#include "render/r_defs.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

namespace {

TEST(SampleLevels, EveryLevelLoadsRunsAndFrees) {
  harness::FatalTrap trap;
  if (!l_MainZone) Z_Init();
  const std::string sample = harness::buildDir() + "/vantorsample.wad";
  const std::string resource = harness::buildDir() + "/vantor.wad";
  ASSERT_GE(W_LoadWadFile(sample.c_str()), 0);
  ASSERT_GE(W_LoadWadFile(resource.c_str()), 0);
  R_LoadTextures();
  R_InitFlats();
  R_InitColormaps();
  gamemode = 4;  // a base archive under an unknown name

  for (const char* name : {"E1M1", "E1M2", "E1M3", "E1M9"}) {
    SCOPED_TRACE(name);
    ASSERT_GE(W_CheckNumForName(name), 0);
    const int map = name[3] - '0';
    ASSERT_EQ(P_SetupLevel(1, map, 0, nullptr), 1);
    EXPECT_GT(numsectors, 4);
    EXPECT_GT(numsubsectors, 4);
    EXPECT_GT(numlines, 20);
    EXPECT_EQ(info_intertext, nullptr);
    for (int tic = 0; tic < 35; tic++) P_Ticker();
    Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);
  }
  // The episode ends at the exit of the short passage E1M8: its level holds
  // the closing text.
  ASSERT_EQ(P_SetupLevel(1, 8, 0, nullptr), 1);
  ASSERT_NE(info_intertext, nullptr);
  EXPECT_NE(std::string(info_intertext).find("door"), std::string::npos) << info_intertext;
  Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);
}

}  // namespace
