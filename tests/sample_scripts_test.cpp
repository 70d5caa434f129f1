// What each level of the sample base archive holds and what its level
// scripts show, in-process and under the sanitizers: monsters, pickups and
// a song of its own in every level; the camera fly-by at the start of E1M4
// that ends at the first player's eyes and hands the view back; the switch
// of E1M5 that lets a monster in; the dais of E1M6 that rises.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/sounds.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "harness.h"
#include "p_arena.h"
#include "play/info.h"
#include "play/p_info.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "render/r_data.h"
#include "render/r_defs.h"
#include "script/t_func.h"
#include "script/t_script.h"

namespace {

struct SampleScripts : testing::Test {
  harness::FatalTrap trap;
  int32_t spawning = cv_spawnmonsters.value;

  static void SetUpTestSuite() {
    if (!l_MainZone) Z_Init();
    static bool once = false;
    if (once) return;
    once = true;
    COM_Init();
    T_Init();
    ASSERT_GE(W_LoadWadFile((harness::buildDir() + "/vantorsample.wad").c_str()), 0);
    ASSERT_GE(W_LoadWadFile((harness::buildDir() + "/vantor.wad").c_str()), 0);
    R_LoadTextures();
    R_InitFlats();
    R_InitColormaps();
  }
  void TearDown() override {
    Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);
    players[0] = Player{};
    playeringame[0] = 0;
    cv_spawnmonsters.value = spawning;
  }

  // Starts level E1M`map` with one player at the second skill, monsters on.
  void start(int map) {
    gamemode = 4;  // a base archive under an unknown name
    gameskill = 1;
    cv_spawnmonsters.value = 1;
    for (int i = 0; i < MAXPLAYERS; ++i) playeringame[i] = 0;
    players[0] = Player{};
    playeringame[0] = 1;
    displayplayer[0] = consoleplayer[0] = 0;
    ASSERT_EQ(P_SetupLevel(1, map, 1, nullptr), 1);
    ASSERT_NE(players[0].mo, nullptr);
    players[0].health = players[0].mo->health = 100;
    players[0].cheats |= CF_GODMODE;
  }
  static std::vector<MapObject*> objects(uint32_t flag) {
    std::vector<MapObject*> out;
    for (Thinker* t = thinkercap.next; t != &thinkercap; t = t->next) {
      if (t->function != mobjThinkFunction()) continue;
      MapObject* mo = reinterpret_cast<MapObject*>(t);
      if (mo->flags & flag) out.push_back(mo);
    }
    return out;
  }
  static int living(int type) {
    int n = 0;
    for (MapObject* mo : objects(MF_COUNTKILL))
      if (mo->type == type && mo->health > 0) ++n;
    return n;
  }
};

TEST_F(SampleScripts, EveryLevelHasMonstersPickupsAndASongOfItsOwn) {
  std::set<std::string> songs;
  for (int map = 1; map <= 9; ++map) {
    SCOPED_TRACE("E1M" + std::to_string(map));
    start(map);
    if (HasFatalFailure()) return;
    EXPECT_GE(objects(MF_COUNTKILL).size(), 2u) << "monsters at the second skill";
    EXPECT_GE(objects(MF_ITEM).size(), 3u) << "pickups";
    // The level names its song; it is the song the game starts for the
    // level (the music row of episode 1, map `map`), and no other level's.
    const std::string stem = info_music;
    EXPECT_EQ(stem, S_music[map].name);
    std::string lump = "D_" + stem;
    for (char& c : lump) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int song = W_CheckNumForName(lump.c_str());
    ASSERT_GE(song, 0) << lump << " is missing";
    ASSERT_GT(W_LumpLength(song), 16);
    const char* data = static_cast<const char*>(W_CacheLumpNum(song, PU_CACHE));
    const bool mus = std::memcmp(data, "MUS\x1a", 4) == 0, midi = std::memcmp(data, "MThd", 4) == 0;
    EXPECT_TRUE(mus || midi) << lump << " is neither a score nor a MIDI file";
    EXPECT_TRUE(songs.insert(std::string(data, static_cast<size_t>(W_LumpLength(song)))).second)
        << lump << " is the song of another level";
    for (int tic = 0; tic < 35; ++tic) P_Ticker();
    ASSERT_EQ(arena::pointerFault(), "");
    Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);
  }
}

TEST_F(SampleScripts, TheCameraFliesInAtTheStartOfE1M4AndHandsTheViewBack) {
  start(4);
  if (HasFatalFailure()) return;
  MapObject* body = players[0].mo;
  const Fixed startx = body->x, starty = body->y, startz = body->floorz;
  const Angle startangle = body->angle;
  EXPECT_EQ(script_camera_on, 0) << "level setup leaves the player's view";
  int on = -1, off = -1;
  Fixed firstx = 0, firsty = 0, firstz = 0;
  Fixed lastx = 0, lasty = 0, lastz = 0;
  Angle lastangle = 0;
  std::set<std::pair<Fixed, Fixed>> places;
  for (int tic = 0; tic < 700 && off < 0; ++tic) {
    P_Ticker();
    if (script_camera_on) {
      MapObject* cam = script_camera.mo;
      ASSERT_NE(cam, nullptr);
      ASSERT_NE(cam, body) << "the camera is an object of its own";
      if (on < 0) {
        on = tic;
        firstx = cam->x, firsty = cam->y, firstz = cam->z;
      }
      places.insert({cam->x, cam->y});
      lastx = cam->x, lasty = cam->y, lastz = cam->z, lastangle = cam->angle;
    } else if (on >= 0) {
      off = tic;
    }
  }
  ASSERT_GE(on, 0) << "the fly-by never started";
  EXPECT_LT(on, 5) << "it starts with the level";
  ASSERT_GT(off, on) << "the view was never handed back";
  EXPECT_GT(off - on, 70) << "a fly-by, not a glimpse";
  EXPECT_GT(places.size(), 50u) << "the camera moves";
  // From high over the exit end of the room down to the first player's
  // start: the eyes of a player standing there, looking the start's way.
  EXPECT_GT(std::hypot((firstx - lastx) / 65536.0, (firsty - lasty) / 65536.0), 300.0);
  EXPECT_GT(firstz, lastz + 40 * FRACUNIT);
  EXPECT_EQ(lastx, startx);
  EXPECT_EQ(lasty, starty);
  EXPECT_EQ(lastz, startz + 41 * FRACUNIT);
  EXPECT_EQ(lastangle, startangle);
  EXPECT_EQ(script_camera.mo, nullptr) << "the camera let go of its object";
  // The view stays the player's.
  for (int tic = 0; tic < 100; ++tic) P_Ticker();
  EXPECT_EQ(script_camera_on, 0);
  EXPECT_EQ(arena::pointerFault(), "");
}

TEST_F(SampleScripts, TheSwitchOfE1M5LetsAFireballThrowerIn) {
  start(5);
  if (HasFatalFailure()) return;
  Line* sw = nullptr;
  for (int i = 0; i < numlines; ++i)
    if (lines[i].special == 277) sw = &lines[i];
  ASSERT_NE(sw, nullptr) << "no switch that runs a script";
  EXPECT_EQ(sides[sw->sidenum[0]].midtexture, R_CheckTextureNumForName("SW1BASIC"));
  for (int tic = 0; tic < 35; ++tic) P_Ticker();
  EXPECT_EQ(living(MT_TROOP), 0);
  harness::ConsoleCapture out;
  EXPECT_EQ(P_UseSpecialLine(players[0].mo, sw, 0), 1);
  EXPECT_EQ(living(MT_TROOP), 1) << "the switch's script let a thrower in";
  EXPECT_NE(out.text().find("Something stirs"), std::string::npos) << out.text();
  EXPECT_EQ(sides[sw->sidenum[0]].midtexture, R_CheckTextureNumForName("SW2BASIC"));
  EXPECT_EQ(sw->special, 0) << "used once";
  // It stands at the far end of the room and comes for the player.
  MapObject* thrower = nullptr;
  for (MapObject* mo : objects(MF_COUNTKILL))
    if (mo->type == MT_TROOP) thrower = mo;
  ASSERT_NE(thrower, nullptr);
  EXPECT_EQ(thrower->x, 416 * FRACUNIT);
  EXPECT_EQ(thrower->y, 96 * FRACUNIT);
  bool hunting = false;
  for (int tic = 0; tic < 350 && !hunting; ++tic) {
    P_Ticker();
    hunting = thrower->target == players[0].mo;
  }
  EXPECT_TRUE(hunting);
  EXPECT_EQ(arena::pointerFault(), "");
}

TEST_F(SampleScripts, TheDaisOfE1M6RisesUnderItsArmour) {
  start(6);
  if (HasFatalFailure()) return;
  const int dais = P_FindSectorFromTag(70, -1);
  ASSERT_GE(dais, 0);
  EXPECT_EQ(sectors[dais].floorheight, 0);
  MapObject* armour = nullptr;
  for (MapObject* mo : objects(MF_ITEM))
    if (mo->subsector->sector == &sectors[dais]) armour = mo;
  ASSERT_NE(armour, nullptr) << "nothing lies on the dais";
  for (int tic = 0; tic < 60; ++tic) P_Ticker();
  EXPECT_EQ(sectors[dais].floorheight, 0) << "it waits a moment first";
  for (int tic = 0; tic < 120; ++tic) P_Ticker();
  EXPECT_EQ(sectors[dais].floorheight, 24 * FRACUNIT) << "a step high";
  EXPECT_EQ(armour->z, 24 * FRACUNIT) << "what lies on it rose with it";
}

}  // namespace
