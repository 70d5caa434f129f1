// Blood time and translucency settings written into the frame table, and
// the smoke trail.
#include <gtest/gtest.h>

#include "core/command.h"
#include "game/d_clisrv.h"
#include "harness.h"
#include "p_world.h"
#include "play/info.h"
#include "play/p_settings.h"

namespace {

using playworld::U;

// The translucency level is a small number packed into the frame field, so it is masked out first
// and then shifted down.
int level(int state) { return (states[state].frame & FF_TRANSMASK) >> FF_TRANSSHIFT; }

struct Settings : testing::Test {
  playworld::TableGuard guard;
  void SetUp() override {
    // The fixture is built anew for each test while registered variables stay for the whole
    // process, so registration happens once.
    static bool registered = false;
    if (!registered) {
      CV_RegisterVar(&cv_bloodtime);
      CV_RegisterVar(&cv_translucency);
      registered = true;
    }
  }
};

TEST_F(Settings, BloodTimeSetsTheLastBloodFrame) {
  struct Case { const char* value; int last; };
  // The last frame gets what remains after two frames of 8 tics, at 35 tics a second: 1 second
  // gives 35 - 16 = 19 and 20 seconds give 700 - 16 = 684.
  for (const Case c : {Case{"1", 19}, Case{"20", 20 * 35 - 16}, Case{"3600", 3600 * 35 - 16}}) {
    SCOPED_TRACE(c.value);
    harness::ConsoleCapture console;
    CV_Set(&cv_bloodtime, c.value);
    EXPECT_EQ(states[S_BLOOD1].tics, 8);
    EXPECT_EQ(states[S_BLOOD2].tics, 8);
    EXPECT_EQ(states[S_BLOOD3].tics, c.last);
    EXPECT_NE(console.text().find(std::string("blood lasts for ") + c.value + " seconds"), std::string::npos);
  }
}

TEST_F(Settings, TranslucencyOffClearsTheListedStatesOnly) {
  // A patch gave an unlisted state a level of its own.
  states[S_PLAY].frame |= 3 << FF_TRANSSHIFT;
  CV_Set(&cv_translucency, "1");
  struct Row { int state, on; };
  const Row rows[] = {{S_PUFF1, 2}, {S_PUFF4, 2}, {S_TBALL1, 4}, {S_TBALLX3, 1}, {S_BFGEXP, 1}, {S_BFGEXP2, 2},
                      {S_TFOG5, 1}, {S_TFOG6, 2}, {673, 3}, {930, 5}, {974, 2}, {S_EXPLODE3, 1}};
  for (const Row& r : rows) EXPECT_EQ(level(r.state), r.on) << r.state;
  // Only the level bits may change when the setting is switched, so the rest of the field is kept
  // for comparison.
  const int puffframe = states[S_PUFF1].frame & ~FF_TRANSMASK;
  CV_Set(&cv_translucency, "0");
  for (const Row& r : rows) EXPECT_EQ(level(r.state), 0) << r.state;
  EXPECT_EQ(states[S_PUFF1].frame, puffframe);  // the other bits stay
  EXPECT_EQ(level(S_PLAY), 3);
  // Switching back on must bring the same levels again, although switching off has cleared them
  // from the table.
  CV_Set(&cv_translucency, "1");
  for (const Row& r : rows) EXPECT_EQ(level(r.state), r.on) << r.state;
}

TEST_F(Settings, TransAndShadeRangesOfOneState) {
  R_SetTrans(S_PUFF2, S_PUFF1, 5);  // last below first: the first alone
  EXPECT_EQ(level(S_PUFF2), 5);
  EXPECT_NE(level(S_PUFF1), 5);
  // The range includes both ends: S_SMOKE3 is marked and S_SMOKE4 is not.
  R_SetSmokeShade(S_SMOKE1, S_SMOKE3, 1);
  for (int s = S_SMOKE1; s <= S_SMOKE3; ++s) EXPECT_TRUE(states[s].frame & FF_SMOKESHADE) << s;
  EXPECT_FALSE(states[S_SMOKE4].frame & FF_SMOKESHADE);
  R_SetSmokeShade(S_SMOKE1, S_SMOKE3, 0);
  for (int s = S_SMOKE1; s <= S_SMOKE3; ++s) EXPECT_FALSE(states[s].frame & FF_SMOKESHADE) << s;
}

// Adds nothing to Settings; it only gives the smoke test a group name of its own.
struct Smoke : Settings {};

TEST_F(Smoke, OnlyEveryFourthTicBehindTheThing) {
  wadwriter::Map m;
  m.addRect(m.addSector({}), -512, -512, 512, 512);
  playworld::load(m);
  MapObject* rocket = playworld::spawn(0, 0, MT_ROCKET, 40 * U);
  rocket->momx = 10 * U;
  rocket->momy = -4 * U;
  auto smokes = [] {
    int n = 0;
    for (Thinker* t : playworld::ring())
      if (t->function == mobjThinkFunction() && reinterpret_cast<MapObject*>(t)->type == MT_SMOK) ++n;
    return n;
  };
  // None of the tics 1 to 3 divides by four, so no smoke may appear; tic 8 does and gives exactly
  // one.
  for (Tic tic = 1; tic <= 3; ++tic) {
    gametic = tic;
    A_SmokeTrailer(rocket);
  }
  EXPECT_EQ(smokes(), 0);
  gametic = 8;
  A_SmokeTrailer(rocket);
  ASSERT_EQ(smokes(), 1);
  for (Thinker* t : playworld::ring()) {
    if (t->function != mobjThinkFunction()) continue;
    const MapObject* s = reinterpret_cast<MapObject*>(t);
    if (s->type != MT_SMOK) continue;
    // The smoke starts one tic of movement behind the rocket, at its position minus its momentum:
    // 0 - 10 = -10 and 0 - (-4) = 4. The rocket itself stays put, since only the action is called
    // and no tic is run.
    EXPECT_EQ(s->x, -10 * U);
    EXPECT_EQ(s->y, 4 * U);
    EXPECT_EQ(s->z, 40 * U);
    EXPECT_EQ(s->momz, U);
    EXPECT_GE(s->tics, 1);
  }
}

}  // namespace
