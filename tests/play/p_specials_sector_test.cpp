// Sector specials a player stands in, the time limit and the per-tic
// animations, on written levels.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "p_sectors.h"
#include "render/r_data.h"

using namespace playworld;
using namespace sectorworld;

namespace {

// An "ANIMATED" lump of (kind, first, last, speed) rows and the end mark.
wadwriter::Bytes animatedLump(const std::vector<std::tuple<int, std::string, std::string, int>>& rows) {
  // A row is 1 + 9 + 9 + 4 = 23 bytes: kind, two names and a 32-bit speed.
  wadwriter::Bytes b;
  auto name9 = [&](const std::string& n) {
    for (int i = 0; i < 9; ++i) b.push_back(i < static_cast<int>(n.size()) ? static_cast<uint8_t>(n[i]) : 0);
  };
  for (const auto& [kind, first, last, speed] : rows) {
    b.push_back(static_cast<uint8_t>(kind));
    // The lump stores the last picture before the first, the reverse of the order in the rows
    // passed in.
    name9(last);
    name9(first);
    wadwriter::put32(b, speed);
  }
  b.push_back(255);
  // 255 and 22 zero bytes make the end mark as long as a full row of 23 bytes.
  for (int i = 0; i < 22; ++i) b.push_back(0);
  return b;
}

// Globals are copied when the fixture is constructed and put back in TearDown. Levels are loaded
// by stand or by the test itself, because the special of room 1 differs from case to case; tests
// that loop call TearDown to unlink the old thing before the next load.
struct SectorSpecialTest : ::testing::Test {
  TableGuard guard;
  Player saved = players[0];
  int32_t state = gamestate;
  int32_t exitvar = cv_allowexitlevel.value;
  int32_t limit = cv_timelimit.value;
  int64_t limitTics = timelimitintics;
  int32_t skill = gameskill;
  Player* p = &players[0];
  void SetUp() override { tarvsupport = 1; }
  void TearDown() override {
    if (players[0].mo) players[0].mo->player = nullptr;
    players[0] = saved;
    gamestate = state;
    gameaction = ga_nothing;
    cv_allowexitlevel.value = exitvar;
    cv_timelimit.value = limit;
    // The tic count is saved apart from cv_timelimit because the time limit test writes both by
    // hand.
    timelimitintics = limitTics;
    gameskill = skill;
  }
  // A player standing in room 1 with the given special.
  void stand(int special, int health = 100) {
    loadLevel(rowMap({{0, 128}, {0, 128, 0, special}}));
    defineTestTypes();
    // Room 1 spans x 128 to 256, so this is its middle. Without a height argument the thing is
    // meant to stand on the floor, which the damage needs.
    MapObject* mo = spawn(192, 64, T_SOLID);
    *p = Player{};
    p->mo = mo;
    // Health is kept on both the player and the thing, and the two must start out equal.
    p->health = mo->health = health;
    p->playerstate = PST_LIVE;
    mo->player = p;
    gamestate = GS_LEVEL;
    gameaction = ga_nothing;
    // In Doom the easiest skill halves the damage a player takes, so the exact amounts checked
    // below need a fixed skill.
    gameskill = 2;
  }
  // Tics (of the first `tics`) on which the player lost health.
  std::vector<int> hurtTics(int tics) {
    std::vector<int> out;
    // The global clock itself is the loop counter. No thinkers run, so between calls nothing moves
    // the thing or heals the player, and each drop in health belongs to the tic being tested.
    for (leveltime = 0; leveltime < static_cast<Tic>(tics); ++leveltime) {
      const int before = p->health;
      P_PlayerInSpecialSector(p);
      if (p->health < before) out.push_back(static_cast<int>(leveltime));
    }
    return out;
  }
};

TEST_F(SectorSpecialTest, DamagingFloorsHurtOnTheDamageTicsOnly) {
  struct Case {
    // The amounts 5, 10 and 20 come back in the specials 0x20, 0x40 and 0x60, where two bits
    // choose the damage.
    int special, amount;
  } cases[] = {{7, 5}, {5, 10}, {16, 20}, {4, 20}, {0x20, 5}, {0x40, 10}, {0x60, 20}};
  for (const Case& c : cases) {
    stand(c.special);
    EXPECT_EQ(hurtTics(70), (std::vector<int>{0, 32, 64})) << c.special;
    // 70 tics contain the three damage tics 0, 32 and 64. The strongest floor takes 3 * 20 = 60
    // and leaves 40, so no case ends in a death.
    EXPECT_EQ(p->health, 100 - 3 * c.amount) << c.special;
    EXPECT_EQ(p->specialsector, sectors[1].special);
    TearDown();
  }
}

TEST_F(SectorSpecialTest, NoDamageAboveTheFloorOrInTheSuit) {
  stand(7);
  // One unit above the floor is enough to escape. The thing does not fall back during the 70 tics,
  // since hurtTics runs no thinkers.
  p->mo->z += U;
  EXPECT_TRUE(hurtTics(70).empty());
  stand(7);
  p->powers[pw_ironfeet] = 100;
  EXPECT_TRUE(hurtTics(70).empty());
}

TEST_F(SectorSpecialTest, ASecretCountsOnceWithItsMessage) {
  for (auto [special, after] : {std::pair{9, 0}, {0x81, 0}, {0xA1, 0x21}}) {
    stand(0);
    // The special is written after the load, so the level start has not seen it. Once found, 0xA1
    // loses just its secret bit and keeps 0x21, while 0x81 would leave 1, with no bit from 0x20
    // up, and becomes 0.
    sectors[1].special = static_cast<int16_t>(special);
    harness::ConsoleCapture capture;
    // Tic 1 is no damage tic, so the damage bit in 0xA1 does not interfere.
    leveltime = 1;
    P_PlayerInSpecialSector(p);
    // The second call stands for the next tic in the same sector; the count must stay at 1.
    P_PlayerInSpecialSector(p);
    EXPECT_EQ(p->secretcount, 1) << special;
    EXPECT_EQ(sectors[1].special, after) << special;
    EXPECT_NE(capture.text().find("You found a secret area!"), std::string::npos) << special;
    TearDown();
  }
}

TEST_F(SectorSpecialTest, TheExitFloorEndsTheLevelInTheTicTheHealthFalls) {
  stand(11, 11);
  cv_allowexitlevel.value = 1;
  p->cheats = CF_GODMODE;
  // Tic 0 is a damage tic, so one call has to remove god mode, take the health from 11 to 1 and
  // end the level.
  leveltime = 0;
  P_PlayerInSpecialSector(p);
  EXPECT_EQ(p->cheats & CF_GODMODE, 0);
  // The damage rules never let this floor kill: the player is left at 1.
  EXPECT_EQ(p->health, 1);
  EXPECT_EQ(gameaction, ga_completed);
}

TEST_F(SectorSpecialTest, TheTimeLimitEndsTheLevel) {
  stand(0);
  cv_timelimit.value = 2;
  // Two minutes at 35 tics a second are 2 * 60 * 35 = 4200 tics. The level goes on at exactly 4200
  // and ends at 4201.
  timelimitintics = 4200;
  leveltime = 4200;
  P_UpdateSpecials();
  EXPECT_EQ(gameaction, ga_nothing);
  leveltime = 4201;
  P_UpdateSpecials();
  EXPECT_EQ(gameaction, ga_completed);
}

TEST_F(SectorSpecialTest, TexturesAndFlatsAnimateOnTheirClock) {
  wadwriter::Archive extra;
  extra.add("ANIMATED", animatedLump({{1, "ANIM1", "ANIM3", 8}, {0, "SLIME1", "SLIME3", 4}, {1, "NOSUCH", "ANIM3", 8}}));
  Room r{0, 128};
  // Puts the flat into the level's flat table, which the loop below searches.
  r.floorpic = "SLIME1";
  loadLevel(rowMap({r}), extra);
  const int a1 = R_TextureNumForName("ANIM1");
  int slime = -1;
  for (int i = 0; i < numlevelflats; ++i)
    if (!strncmp(levelflats[i].name, "SLIME1", 8)) slime = i;
  ASSERT_GE(slime, 0);
  // Read before the first update, so the values gathered below are steps from the first picture.
  const int slimeLump = levelflats[slime].lumpnum;
  std::vector<int> textures, flatsSeen;
  // Eight samples, four tics apart. With speed 8 a texture shows in two samples running, and with
  // speed 4 the flat changes at each one. A cycle starting at 0 would read 0 0 1 1 2 2 0 0 and 0 1
  // 2 0 1 2 0 1.
  for (leveltime = 0; leveltime < 32; leveltime += 4) {
    P_UpdateSpecials();
    textures.push_back(texturetranslation[a1] - a1);
    flatsSeen.push_back(levelflats[slime].lumpnum - slimeLump);
  }
  // Each picture holds for its speed, then the next of the cycle shows.
  for (size_t k = 0; k + 2 < textures.size(); k += 2) {
    // The checks compare neighbouring samples and not fixed numbers, so the cycle may start at any
    // of its three pictures.
    EXPECT_EQ(textures[k], textures[k + 1]) << k;
    EXPECT_EQ(textures[k + 2], (textures[k] + 1) % 3) << k;
  }
  for (size_t k = 0; k + 1 < flatsSeen.size(); ++k) EXPECT_EQ(flatsSeen[k + 1], (flatsSeen[k] + 1) % 3) << k;
  EXPECT_GE(*std::min_element(textures.begin(), textures.end()), 0);
}

}  // namespace
