// Light thinkers and the light line actions on written levels.
#include <gtest/gtest.h>

#include <set>

#include "core/m_random.h"
#include "game/d_vdf.h"
#include "p_sectors.h"
#include "play/p_lights.h"

using namespace playworld;
using namespace sectorworld;

namespace {

struct LightTest : ::testing::Test {
  TableGuard guard;
  // Set anew for each test, since the light-on test below also runs with the old rules.
  void SetUp() override { tarvsupport = 1; }
};

// Reads the level after each tic, so element 0 is the result of the first tic, not the starting
// level.
std::vector<int> lightOver(int sector, int tics) {
  std::vector<int> out;
  for (int i = 0; i < tics; ++i) {
    tic();
    out.push_back(sectors[sector].lightlevel);
  }
  return out;
}

// Room 1 carries the special; its neighbours are at 100 and 140.
void loadWith(int special, int light = 200) {
  // Each row gives floor, ceiling, tag, special and light. The darkest neighbour, at 100, sets the
  // low end for the lights loaded here.
  loadLevel(rowMap({{0, 128, 0, 0, 100}, {0, 128, 0, special, light}, {0, 128, 0, 0, 140}}));
}

TEST_F(LightTest, AGlowStepsBetweenItsBoundsWithoutTouchingTheLowest) {
  loadLevel(rowMap({{0, 128, 0, 0, 100}, {0, 128, 0, 8, 160}}));
  EXPECT_EQ(sectors[1].special, 0);
  std::vector<int> expected;
  // At each bound the step is taken back: the bound's neighbour shows twice.
  for (int l = 152; l >= 104; l -= 8) expected.push_back(l);
  // Going down, 104 - 8 = 96 passes the lower bound of 100 and is undone, so 104 shows again;
  // going up, 160 meets the upper bound and 152 repeats.
  for (int l = 104; l <= 152; l += 8) expected.push_back(l);
  expected.push_back(152);
  expected.push_back(144);
  EXPECT_EQ(lightOver(1, static_cast<int>(expected.size())), expected);
}

TEST_F(LightTest, StrobesAlternateOnTheirOwnClock) {
  loadWith(12);  // slow, in step
  std::vector<int> seen = lightOver(1, 100);
  // Dark for 35 tics, bright for 5, starting dark on the first tic.
  for (int t = 0; t < 100; ++t) {
    const int phase = t % 40;
    EXPECT_EQ(seen[t], phase < 35 ? 100 : 200) << "tic " << t;
  }
}

TEST_F(LightTest, AStrobeAmongEquallyBrightNeighboursFallsToBlack) {
  // With no darker neighbour the strobe would have nothing to alternate with, so its dark level
  // becomes 0.
  loadLevel(rowMap({{0, 128, 0, 0, 180}, {0, 128, 0, 13, 180}}));
  const std::vector<int> seen = lightOver(1, 40);
  EXPECT_EQ(std::set<int>(seen.begin(), seen.end()), (std::set<int>{0, 180}));
  EXPECT_EQ(seen[0], 0);
}

TEST_F(LightTest, RandomLightsRepeatWithTheSeedAndStayInTheirRange) {
  for (int special : {1, 17, 2, 3}) {
    std::vector<int> runs[2];
    for (auto& run : runs) {
      // Reset before the load, so that random numbers drawn while the level starts repeat too.
      M_ClearRandom();
      loadWith(special);
      run = lightOver(1, 100);
    }
    EXPECT_EQ(runs[0], runs[1]) << special;
    const std::set<int> values(runs[0].begin(), runs[0].end());
    std::set<int> allowed;
    switch (special) {
      case 17: allowed = {200, 184, 168, 152, 116}; break;  // max - 16k, at least min + 16
      default: allowed = {200, 100}; break;
    }
    for (int v : values) EXPECT_TRUE(allowed.count(v)) << special << ": " << v;
    // A light that never changed would pass the range check above.
    EXPECT_GT(values.size(), 1u) << special;
    if (special == 17) {
      // A flicker changes only every fourth tic.
      for (int t = 0; t + 1 < 100; ++t)
        if (runs[0][t] != runs[0][t + 1]) {
          // Entry t + 1 is read after tic t + 2, so the first change can show at t = 2, on the
          // fourth tic.
          EXPECT_EQ((t + 2) % 4, 0) << t;
        }
    }
  }
}

TEST_F(LightTest, LevelStartKeepsTheHigherSpecialBits) {
  loadWith(0x80 | 17);
  EXPECT_EQ(sectors[1].special, 0x80);
  loadWith(4);
  EXPECT_EQ(sectors[1].special, 0x60) << "the damaging strobe keeps its damage class";
}

TEST_F(LightTest, AFadeStepsToItsLevelAndFreesTheSlot) {
  loadLevel(rowMap({{0, 128, 3, 0, 100}}));
  EXPECT_EQ(P_FadeLight(3, 125, 10), -1);
  EXPECT_EQ(sectors[0].lightingdata, &sectors[0]);
  // The last step would reach 130 and is cut to the target of 125.
  EXPECT_EQ(lightOver(0, 3), (std::vector<int>{110, 120, 125}));
  EXPECT_EQ(sectors[0].lightingdata, nullptr);
  EXPECT_EQ(moverCount(), 0);
  // Steps of 0 or below still arrive.
  P_FadeLight(3, 100, 0);
  // From 125 to 100 is 25 levels, so even one level a tic arrives in time.
  runTics(25);
  EXPECT_EQ(sectors[0].lightlevel, 100);
  // The sign of the step is ignored: 100 rises by 15 twice.
  P_FadeLight(3, 130, -15);
  EXPECT_EQ(lightOver(0, 2), (std::vector<int>{115, 130}));
}

TEST_F(LightTest, TurningLightsOnUsesEachSectorsNeighboursOnlyWithTheExtendedRules) {
  for (int tarv : {0, 1}) {
    tarvsupport = tarv;
    loadLevel(rowMap({{0, 128, 0, 0, 90}, {0, 128, 4, 0, 10}, {0, 128, 0, 0, 20}, {0, 128, 0, 0, 60},
                      {0, 128, 4, 0, 10}, {0, 128, 0, 0, 30}}));
    EV_LightTurnOn(trigger(4), 0);
    EXPECT_EQ(sectors[1].lightlevel, 90);
    // The old rules carry the 90 found for sector 1 over to sector 4, whose own brightest
    // neighbour is 60.
    EXPECT_EQ(sectors[4].lightlevel, tarv ? 60 : 90) << tarv;
    EV_LightTurnOn(trigger(4), 35);
    EXPECT_EQ(sectors[4].lightlevel, 35);
    EV_TurnTagLightsOff(trigger(4));
    EXPECT_EQ(sectors[1].lightlevel, 20);
    EXPECT_EQ(sectors[4].lightlevel, 30);
  }
}

TEST_F(LightTest, ALineStartsOneStrobePerSector) {
  loadWith(0);
  trigger(0);
  sectors[1].tag = 6;
  // The tag was changed after loading, so the lists must be rebuilt before a lookup by tag.
  P_InitTagLists();
  EXPECT_EQ(EV_StartLightStrobing(trigger(6)), 1);
  // The second call still reports success but adds no second thinker.
  EXPECT_EQ(EV_StartLightStrobing(trigger(6)), 1);
  EXPECT_EQ(moverCount(), 1);
}

}  // namespace
