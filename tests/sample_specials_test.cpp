// The specials wing of the sample base archive, in-process: its switch
// opens its door, its stairs build, its exits end the level, and every
// special the wing shows is there and set up at level start.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "harness.h"
#include "play/info.h"
#include "play/p_map.h"
#include "play/p_maputl.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_specials.h"
#include "play/p_switch.h"
#include "play/p_tick.h"
#include "render/r_data.h"
#include "render/r_defs.h"
#include "render/r_point.h"

namespace {

struct SampleSpecials : testing::Test {
  Player saved = players[0];
  int32_t state = gamestate;
  int32_t tarv = tarvsupport;
  int32_t exitvar = cv_allowexitlevel.value;
  void SetUp() override {
    harness::FatalTrap trap;
    if (!l_MainZone) Z_Init();
    static bool loaded = false;
    if (!loaded) {
      const std::string sample = harness::buildDir() + "/vantorsample.wad";
      const std::string resource = harness::buildDir() + "/vantor.wad";
      ASSERT_GE(W_LoadWadFile(sample.c_str()), 0);
      ASSERT_GE(W_LoadWadFile(resource.c_str()), 0);
      R_LoadTextures();
      R_InitFlats();
      R_InitColormaps();
      loaded = true;
    }
    gamemode = 4;
    tarvsupport = 1;
    ASSERT_EQ(P_SetupLevel(1, 3, 0, nullptr), 1);
    gamestate = GS_LEVEL;
    gameaction = ga_nothing;
  }
  void TearDown() override {
    if (players[0].mo) players[0].mo->player = nullptr;
    players[0] = saved;
    gamestate = state;
    gameaction = ga_nothing;
    tarvsupport = tarv;
    cv_allowexitlevel.value = exitvar;
  }
  MapObject* player() {
    MapObject* mo = P_SpawnMobj(0, 0, 0, MT_POSSESSED);
    mo->player = &players[0];
    players[0].mo = mo;
    players[0].cards = 0;
    return mo;
  }
  Line* lineWith(int special) {
    for (int i = 0; i < numlines; ++i)
      if (lines[i].special == special) return &lines[i];
    return nullptr;
  }
  void run(int tics) {
    for (int i = 0; i < tics; ++i) {
      P_RunThinkers();
      P_UpdateSpecials();
      ++leveltime;
    }
  }
};

TEST_F(SampleSpecials, TheFirstSwitchOpensItsDoorAndFlipsBack) {
  Line* sw = lineWith(63);
  ASSERT_NE(sw, nullptr);
  const int off = sides[sw->sidenum[0]].midtexture;
  EXPECT_EQ(off, R_CheckTextureNumForName("SW1BASIC"));
  const int door = P_FindSectorFromTag(sw->tag, -1);
  ASSERT_GE(door, 0);
  EXPECT_EQ(sectors[door].ceilingheight, sectors[door].floorheight) << "closed at start";
  EXPECT_EQ(P_UseSpecialLine(player(), sw, 0), 1);
  EXPECT_EQ(sides[sw->sidenum[0]].midtexture, R_CheckTextureNumForName("SW2BASIC"));
  run(70);
  EXPECT_GT(sectors[door].ceilingheight, sectors[door].floorheight + 56 * FRACUNIT) << "open enough to walk through";
  EXPECT_EQ(sides[sw->sidenum[0]].midtexture, off) << "the switch flipped back";
}

TEST_F(SampleSpecials, FromItsStartThePlayerReachesTheSwitchByUse) {
  const MapThing* start = nullptr;
  for (int i = 0; i < nummapthings; ++i)
    if (mapthings[i].type == 1) start = &mapthings[i];
  ASSERT_NE(start, nullptr);
  MapObject* mo = player();
  P_UnsetThingPosition(mo);
  mo->x = start->x * FRACUNIT;
  mo->y = start->y * FRACUNIT;
  P_SetThingPosition(mo);
  mo->angle = ANG45 * static_cast<uint32_t>(start->angle / 45);  // as things spawn
  players[0].mo = mo;
  Line* sw = lineWith(63);
  ASSERT_NE(sw, nullptr);
  const int door = P_FindSectorFromTag(sw->tag, -1);
  P_UseLines(&players[0]);
  EXPECT_NE(sectors[door].ceilingdata, nullptr);
}

TEST_F(SampleSpecials, TheStairsBuildToTheLanding) {
  Line* trigger = lineWith(8);
  ASSERT_NE(trigger, nullptr);
  P_ActivateCrossedLine(trigger, 0, player());
  run(200);
  const int first = P_FindSectorFromTag(trigger->tag, -1);
  ASSERT_GE(first, 0);
  EXPECT_EQ(sectors[first].floorheight, 8 * FRACUNIT);
  // The last step meets the landing: no step of the way is over 24 units.
  Sector* s = &sectors[first];
  for (int step = 0; step < 4; ++step) {
    Sector* next = nullptr;
    for (int i = 0; i < s->linecount; ++i)
      if (s->lines[i]->frontsector == s && s->lines[i]->backsector) next = s->lines[i]->backsector;
    ASSERT_NE(next, nullptr);
    EXPECT_LE(next->floorheight - s->floorheight, 24 * FRACUNIT) << step;
    s = next;
  }
}

TEST_F(SampleSpecials, BothExitsEndTheLevel) {
  cv_allowexitlevel.value = 1;
  for (int special : {11, 51}) {
    Line* exit = lineWith(special);
    ASSERT_NE(exit, nullptr) << special;
    gameaction = ga_nothing;
    EXPECT_EQ(P_UseSpecialLine(player(), exit, 0), 1);
    EXPECT_EQ(gameaction, ga_completed) << special;
    EXPECT_EQ(secretexit, special == 51 ? 1 : 0);
  }
}

TEST_F(SampleSpecials, EveryShownSpecialIsThere) {
  std::set<int> lineSpecials, sectorSpecials;
  for (int i = 0; i < numlines; ++i) lineSpecials.insert(lines[i].special);
  for (int i = 0; i < numsectors; ++i) sectorSpecials.insert(sectors[i].special);
  // Doors: fast, by each key, by hand; secret and exits; scroll, conveyor,
  // friction, the bridge; the lift, crusher, moving floor and stairs.
  for (int s : {117, 26, 27, 28, 1, 31, 11, 51, 48, 253, 223, 281, 62, 88, 73, 87, 8, 63})
    EXPECT_TRUE(lineSpecials.count(s)) << "line special " << s;
  EXPECT_TRUE(sectorSpecials.count(7)) << "damaging pool";
  EXPECT_TRUE(sectorSpecials.count(9)) << "secret";
  EXPECT_TRUE(sectorSpecials.count(0x100)) << "icy floor";
  EXPECT_EQ(totalsecret, 1);
  // The timed door and the lights were spawned (their specials cleared).
  int lightThinkers = 0, movers = 0;
  for (Thinker* t = thinkercap.next; t != &thinkercap; t = t->next)
    if (t->function != mobjThinkFunction()) ++lightThinkers;
  for (int i = 0; i < numsectors; ++i) movers += sectors[i].ceilingdata != nullptr;
  EXPECT_GE(lightThinkers, 7 + 1 + 3);  // lights, the timed door, scrollers and friction
  EXPECT_EQ(movers, 1) << "the timed door waits";
  // The bridge stands in the pit.
  int bridges = 0;
  for (int i = 0; i < numsectors; ++i)
    if (sectors[i].ffloors) ++bridges;
  EXPECT_EQ(bridges, 1);
  // The animations and switches of the archive's own lumps.
  EXPECT_GE(lastanim - anims, 2);
  EXPECT_GE(numswitches, 2);
}

// Every part of the wing lies on a way a player can walk from the start:
// steps up of at most 24 units, room of at least 56, any drop; the sectors
// that move (doors, lifts, the moving floor) count as passable, and the
// stairs are built first.
TEST_F(SampleSpecials, EveryPartCanBeReachedFromTheStart) {
  P_ActivateCrossedLine(lineWith(8), 0, player());
  run(300);
  const MapThing* start = nullptr;
  for (int i = 0; i < nummapthings; ++i)
    if (mapthings[i].type == 1) start = &mapthings[i];
  ASSERT_NE(start, nullptr);
  const Sector* first = R_PointInSubsector(start->x * FRACUNIT, start->y * FRACUNIT)->sector;
  std::vector<bool> moves(numsectors, false);
  for (int i = 0; i < numsectors; ++i) moves[i] = sectors[i].tag != 0 || sectors[i].ceilingdata;
  for (int i = 0; i < numlines; ++i)
    if (lines[i].special && lines[i].backsector) moves[lines[i].backsector - sectors] = true;
  std::vector<bool> seen(numsectors, false);
  std::vector<const Sector*> todo{first};
  seen[first - sectors] = true;
  while (!todo.empty()) {
    const Sector* s = todo.back();
    todo.pop_back();
    for (int i = 0; i < s->linecount; ++i) {
      const Line* l = s->lines[i];
      if (!l->backsector || (l->flags & ML_BLOCKING)) continue;
      const Sector* o = l->frontsector == s ? l->backsector : l->frontsector;
      const int n = static_cast<int>(o - sectors);
      if (seen[n]) continue;
      const bool step = o->floorheight - s->floorheight <= 24 * FRACUNIT;
      const bool room = std::min(o->ceilingheight, s->ceilingheight) - std::max(o->floorheight, s->floorheight) >= 56 * FRACUNIT;
      if (!moves[n] && !moves[s - sectors] && !(step && room)) continue;
      seen[n] = true;
      todo.push_back(o);
    }
  }
  for (int special : {117, 26, 27, 28, 31, 11, 51, 48, 62, 88, 73, 87, 63}) {
    const Line* l = lineWith(special);
    ASSERT_NE(l, nullptr) << special;
    EXPECT_TRUE(seen[l->frontsector - sectors]) << "line special " << special << " out of reach";
  }
  // Every sector but the out-of-reach control sectors of the bridge and the ice.
  for (int i = 0; i < numsectors; ++i) {
    bool control = false;
    for (int k = 0; k < sectors[i].linecount; ++k)
      if (sectors[i].lines[k]->special == 281 || sectors[i].lines[k]->special == 223) control = true;
    EXPECT_NE(seen[i], control) << "sector " << i;
  }
}

}  // namespace
