// Typed cheats through the game responder in a level, and the cheat
// console commands.
#include "game/m_cheat.h"

#include <gtest/gtest.h>

#include <string>

#include "core/command.h"
#include "front/am_map.h"
#include "game/d_player.h"
#include "p_world.h"
#include "play/dstrings.h"

namespace {

using playworld::U;

// Holds the arguments of the latest "map" command. RecordMap is registered under that name, so a
// warp can be checked without any level being loaded. It keeps its value between tests and must be
// cleared before use.
std::string lastmap;
void RecordMap() { lastmap = COM_Args(); }

class Cheats : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Z_Init();
    COM_Init();
    COM_AddCommand("map", RecordMap);
    COM_AddCommand("god", Command_CheatGod_f);
    COM_AddCommand("gimme", Command_CheatGimme_f);
    COM_AddCommand("summon", Command_CheatSummon_f);
    COM_AddCommand("noclip", Command_CheatNoClip_f);
    cht_Init();
  }
  // The player is marked as in the game and reborn before the load, which has to leave it with a
  // body: the tests read p.mo without checking it again.
  void SetUp() override {
    wadwriter::Map m;
    const int s = m.addSector({});
    m.addRect(s, -512, -512, 512, 512);
    m.addThing(0, 0, 1);
    playeringame[0] = 1;
    multiplayer = 0;
    players[0].playerstate = PST_REBORN;
    playworld::load(m);
    gamestate = GS_LEVEL;
    ASSERT_NE(players[0].mo, nullptr);
  }
  void TearDown() override { gamestate = GS_LEVEL; }

  // Sends key-down events straight to the responder, one per character and with no key-up.
  // Progress through a half-typed cheat carries over to the next call.
  static void Type(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      InputEvent ev{ev_keydown, static_cast<uint8_t>(*k), 0, 0, 0};
      G_Responder(&ev);
    }
  }
  // The line must end in a newline, as each caller's does. It is executed before returning, so its
  // effects can be checked at once.
  static void Run(const char* line) {
    COM_BufAddText(line);
    COM_BufExecute();
  }
  Player& p = players[0];
};

TEST_F(Cheats, GodTogglesWithItsTwoMessages) {
  harness::ConsoleCapture out;
  p.health = 20;
  Type("vngod");
  EXPECT_TRUE(p.cheats & CF_GODMODE);
  EXPECT_EQ(p.health, god_health);
  EXPECT_EQ(p.mo->health, god_health);
  Type("vngod");
  EXPECT_FALSE(p.cheats & CF_GODMODE);
  EXPECT_EQ(out.text(), std::string(text[TXT_CHEAT + 2]) + "\n" + text[TXT_CHEAT + 3] + "\n");
}

TEST_F(Cheats, AWrongKeyRestartsAndDoesNotCountAsAFirstKey) {
  Type("vngxd");
  // The first "v" matches, the second breaks the sequence and is dropped, and then "ngod" has no
  // first key to follow.
  Type("vvngod");  // the second "v" fails and is not a new start
  EXPECT_FALSE(p.cheats & CF_GODMODE);
  Type("vngod");
  EXPECT_TRUE(p.cheats & CF_GODMODE);
  p.cheats = 0;
}

TEST_F(Cheats, WarpQueuesTheMapLineAndRefusesLevelsOutOfRange) {
  lastmap.clear();
  harness::ConsoleCapture out;
  Type("vnwarp00");  // map 0: nothing at all
  // Runs anything the cheat may have queued; without this an empty lastmap would prove nothing.
  COM_BufExecute();
  EXPECT_EQ(lastmap, "");
  EXPECT_EQ(out.text(), "");
  Type("vnwarp01");
  COM_BufExecute();
  EXPECT_NE(lastmap.find("MAP01"), std::string::npos) << lastmap;
  EXPECT_NE(out.text().find(text[TXT_CHEAT + 11]), std::string::npos);
  // A level the archives lack is refused instead of ending the game.
  lastmap.clear();
  Type("vnwarp07");
  COM_BufExecute();
  EXPECT_EQ(lastmap, "");
}

TEST_F(Cheats, PowerToggleAndMapReveal) {
  am_cheating = 0;
  Type("vnmap");
  EXPECT_EQ(am_cheating, 1);
  // Three entries in all lead back to 0. A plain on/off switch would stand at 1 here.
  Type("vnmapvnmap");
  EXPECT_EQ(am_cheating, 0);
  p.powers[pw_strength] = 5;
  Type("vnboosts");
  EXPECT_EQ(p.powers[pw_strength], 0);  // strength ends at once
  p.powers[pw_infrared] = 500;
  Type("vnboostl");
  EXPECT_EQ(p.powers[pw_infrared], 1);  // others run out on the next tic
}

TEST_F(Cheats, CommandsRefuseOutsideALevelAndInMultiplayer) {
  harness::ConsoleCapture out;
  gamestate = GS_INTERMISSION;
  Run("god\n");
  EXPECT_EQ(out.text(), "Cheats may only be used during a game!\n");
  gamestate = GS_LEVEL;
  out.clear();
  multiplayer = 1;
  // Success would print a message too, so empty output together with the clear flag shows a silent
  // refusal.
  Run("god\n");
  EXPECT_EQ(out.text(), "");
  EXPECT_FALSE(p.cheats & CF_GODMODE);
  multiplayer = 0;
}

TEST_F(Cheats, GimmeGivesExactlyWhatItNames) {
  p.health = 10;
  p.armorpoints = 0;
  p.cards = 0;
  for (int i = 0; i < NUMAMMO; ++i) p.ammo[i] = 0;
  // A copy taken before the command, so that weapons can be compared with what the player already
  // owned.
  const Player before = p;
  harness::ConsoleCapture out;
  Run("gimme health ammo\n");
  EXPECT_EQ(p.health, god_health);
  for (int i = 0; i < NUMAMMO; ++i) EXPECT_EQ(p.ammo[i], p.maxammo[i]);
  EXPECT_EQ(p.armorpoints, 0);
  EXPECT_EQ(p.cards, 0);
  for (int i = 0; i < NUMWEAPONS; ++i) EXPECT_EQ(p.weaponowned[i], before.weaponowned[i]);
  EXPECT_EQ(out.text(), "got health\ngot ammo\n");
  out.clear();
  const int32_t savedmode = gamemode;
  gamemode = 1;
  Run("gimme supershotgun\n");
  EXPECT_EQ(out.text(), "");
  gamemode = savedmode;
}

TEST_F(Cheats, SummonChecksTheTypeAndSpawnsAhead) {
  harness::ConsoleCapture out;
  Run("summon 153\n");
  EXPECT_EQ(out.text(), "Invalid MT_ Number, must be >= 0 and < 153.\n");
  out.clear();
  // Too big for 64 bits; it must get the same refusal and not wrap round to a valid type.
  Run("summon 99999999999999999999\n");
  EXPECT_EQ(out.text(), "Invalid MT_ Number, must be >= 0 and < 153.\n");
  out.clear();
  Run("summon NoSuchClass\n");
  EXPECT_EQ(out.text(), "Invalid Object Name \"NoSuchClass\".\n");
  const size_t things = playworld::ring().size();
  // Angle 0 faces +x, so only x should change. Both bodies have the radius r of type 0, which
  // makes the distance 2 * (r + r) = 4r.
  p.mo->angle = 0;
  Run("summon 0\n");
  ASSERT_EQ(playworld::ring().size(), things + 1);
  auto* mo = reinterpret_cast<MapObject*>(playworld::ring().back());
  EXPECT_EQ(mo->type, 0);
  // Straight ahead at twice both radii, to within the sine table's rounding.
  EXPECT_NEAR(mo->x, p.mo->x + 4 * mobjinfo[0].radius, U);
  EXPECT_NEAR(mo->y, p.mo->y, U);
}

}  // namespace
