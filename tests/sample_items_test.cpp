// The sample levels carry pickups of every kind and barrels that explode.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "game/d_player.h"
#include "harness.h"
#include "play/p_map.h"
#include "play/info.h"
#include "play/p_inter.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_data.h"
#include "render/r_defs.h"

namespace {

// Loads sample levels and checks them by looking at their live map objects and by playing: a chain
// of exploding barrels and a trip through two teleporter pads. levelThings walks the thinker list,
// a ring closed by thinkercap, and picks out map objects by their think function. Its result is a
// snapshot, so it is taken again after tics that may remove objects. Both tests load archives,
// textures, flats and colormaps before setting up a level.
std::vector<MapObject*> levelThings() {
  std::vector<MapObject*> out;
  for (Thinker* t = thinkercap.next; t != &thinkercap; t = t->next)
    if (t->function == mobjThinkFunction()) out.push_back(reinterpret_cast<MapObject*>(t));
  return out;
}

TEST(SampleItems, PickupsOfEveryKindAndBarrelsThatExplode) {
  harness::FatalTrap trap;
  if (!l_MainZone) Z_Init();
  ASSERT_GE(W_LoadWadFile((harness::buildDir() + "/vantorsample.wad").c_str()), 0);
  ASSERT_GE(W_LoadWadFile((harness::buildDir() + "/vantor.wad").c_str()), 0);
  R_LoadTextures();
  R_InitFlats();
  R_InitColormaps();
  gamemode = 4;
  gameskill = 2;

  // Gathered over both maps, so a kind of pickup passes if either level has it.
  std::set<int32_t> sprites;
  for (const int map : {1, 2}) {
    SCOPED_TRACE(map);
    harness::ConsoleCapture console;
    ASSERT_EQ(P_SetupLevel(1, map, 0, nullptr), 1);
    EXPECT_EQ(console.text().find("Unknown type"), std::string::npos);
    for (MapObject* mo : levelThings())
      if (mo->flags & MF_ITEM) sprites.insert(mo->sprite);

    if (map == 1) {
      // Shooting one barrel of the group in the yard sets off the others.
      std::vector<MapObject*> barrels;
      for (MapObject* mo : levelThings())
        if (mo->type == MT_BARREL) barrels.push_back(mo);
      ASSERT_GE(barrels.size(), 3u);
      P_DamageMobj(barrels[2], nullptr, nullptr, 100);
      for (int tic = 0; tic < 70; tic++) P_Ticker();
      int standing = 0;
      for (MapObject* mo : levelThings())
        if (mo->type == MT_BARREL && !P_MobjRemoved(mo) && mo->health > 0) ++standing;
      // With three barrels at most one may be left: the damaged one and at least one neighbour
      // must be gone.
      EXPECT_LE(standing, static_cast<int>(barrels.size()) - 2);
    }
    Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);
  }
  // Health, armour, ammunition, all six keys, weapons and powers, and the
  // markers the teleporter pads lead to.
  for (const int32_t sprite : {SPR_STIM, SPR_MEDI, SPR_BON1, SPR_SOUL, SPR_ARM1, SPR_ARM2, SPR_BON2, SPR_CLIP,
                               SPR_AMMO, SPR_SHEL, SPR_SBOX, SPR_ROCK, SPR_BROK, SPR_CELL, SPR_CELP, SPR_BPAK,
                               SPR_BKEY, SPR_YKEY, SPR_RKEY, SPR_BSKU, SPR_YSKU, SPR_RSKU, SPR_SHOT, SPR_MGUN,
                               SPR_LAUN, SPR_PLAS, SPR_CSAW, SPR_BFUG, SPR_PINV, SPR_PSTR, SPR_PINS, SPR_SUIT,
                               SPR_PMAP, SPR_PVIS})
    EXPECT_TRUE(sprites.count(sprite)) << sprnames[sprite];
}

TEST(SampleItems, ThePadInTheHallTakesThePlayerToTheUpperRoomAndBack) {
  harness::FatalTrap trap;
  if (!l_MainZone) Z_Init();
  ASSERT_GE(W_LoadWadFile((harness::buildDir() + "/vantorsample.wad").c_str()), 0);
  ASSERT_GE(W_LoadWadFile((harness::buildDir() + "/vantor.wad").c_str()), 0);
  R_LoadTextures();
  R_InitFlats();
  R_InitColormaps();
  gamemode = 4;
  playeringame[0] = 1;
  // A player who is in the game and waiting to be reborn gets a body from level setup, which the
  // walks below need.
  players[0].playerstate = PST_REBORN;
  ASSERT_EQ(P_SetupLevel(1, 1, 0, nullptr), 1);
  MapObject* body = players[0].mo;
  ASSERT_NE(body, nullptr);
  // Cells of the drawing: x = 64 cx + 32, y = 64 (18 - cy) - 32.
  auto cell = [](int c) { return (64 * c + 32) * FRACUNIT; };
  // Rows count down from the top: row 1 lies at y = 1056 and row 12 at y = 352.
  auto row = [](int r) { return (64 * (18 - r) - 32) * FRACUNIT; };
  // Walks east in steps, as movement does, until something moves it.
  auto walkEast = [&](int from, int r) {
    ASSERT_TRUE(P_TeleportMove(body, cell(from), row(r)));
    // x is counted apart from the body, eight steps of 8 units to a cell. A change of y means the
    // pad has fired, and the loop must stop there or the next step would try to move the body back
    // to the old row.
    for (Fixed x = cell(from); x < cell(from + 1) && body->y == row(r); x += 8 * FRACUNIT)
      P_TryMove(body, x + 8 * FRACUNIT, row(r), false);
  };
  walkEast(9, 1);
  EXPECT_EQ(body->x, cell(13));
  EXPECT_EQ(body->y, row(12));
  EXPECT_EQ(body->z, 96 * FRACUNIT);
  // No tic runs in this test, so the delay set by the teleport has not begun to count down.
  EXPECT_EQ(body->reactiontime, 18);
  // And the pad in the upper room's corner leads back to the hall.
  walkEast(19, 11);
  EXPECT_EQ(body->x, cell(9));
  EXPECT_EQ(body->y, row(3));
  EXPECT_EQ(body->z, 0);
  Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);
  playeringame[0] = 0;
  players[0] = Player{};
}

}  // namespace
