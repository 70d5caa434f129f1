// The finale: when the typed text moves on to the end picture, a key that
// shows it all, the cast call's keys and its wrap, and hostile pictures and
// sprites that must draw clean.
#include "front/f_finale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "harness.h"
#include "memscreens.h"
#include "play/info.h"
#include "render/r_things.h"
#include "wadwriter.h"

namespace {

using harness::MemoryScreens;

struct Finale : testing::Test {
  static void SetUpTestSuite() {
    static harness::TempDir dir;
    wadwriter::Archive a;
    a.magic = "IWAD";
    a.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::Bytes(768, 0)));
    a.add("BOSSBACK", wadwriter::makeSolidPatch(320, 200, 3));
    // A narrow scrolling pair, far taller than the screen.
    a.add("PFUB1", wadwriter::makeSolidPatch(7, 400, 4));
    a.add("PFUB2", wadwriter::makeSolidPatch(3, 260, 5));
    a.add("END0", wadwriter::makeSolidPatch(10, 10, 6));
    const wadwriter::Bytes b = a.bytes();
    dir.write("fin.wad", std::string(b.begin(), b.end()));
    static std::string path = dir.file("fin.wad");
    const char* paths[] = {path.c_str(), nullptr};
    Z_Init();
    W_InitMultipleFiles(paths);
  }
  void SetUp() override {
    gamemode = shareware;
    gameepisode = 1;
    gamemap = 8;
    gameaction = ga_nothing;
    F_StartFinale();
  }
  static int key() {
    InputEvent e{ev_keydown, 'a', 0, 0, 0};
    return F_Responder(&e);
  }
  static void tick(int n) {
    for (int i = 0; i < n; i++) F_Ticker();
  }
};

const std::string kHundred(100, 'x');

TEST_F(Finale, AHundredByteTextMovesOnAtItsTicAndAKeyShowsItAllWithoutMovingIt) {
  for (bool pressed : {false, true}) {
    SCOPED_TRACE(pressed);
    F_StartFinale();
    finaletext = kHundred.c_str();
    if (pressed) {
      tick(50);
      EXPECT_EQ(key(), 1);
      tick(1);
      EXPECT_GE((finalecount - 10) / 3, 100);  // the whole text shows
      tick(499);
    } else {
      tick(550);
    }
    EXPECT_EQ(finalestage, 0);
    tick(1);
    EXPECT_EQ(finalestage, 1);
  }
}

TEST_F(Finale, NumberedMapsWaitForKeysThenGoOn) {
  gamemode = commercial;
  gamemap = 6;
  F_StartFinale();
  finaletext = kHundred.c_str();
  tick(100);
  key();
  tick(1);
  EXPECT_EQ(gameaction, ga_nothing);  // the first key shows the text
  tick(5000);
  EXPECT_EQ(finalestage, 0);  // and it waits
  EXPECT_EQ(gameaction, ga_nothing);
  key();
  tick(1);
  EXPECT_EQ(gameaction, ga_worlddone);
  gameaction = ga_nothing;
}

TEST_F(Finale, CastKeysKillTheWalkerIgnoreTheDyingAndTheListWraps) {
  gamemode = commercial;
  gamemap = 30;
  F_StartCast();
  EXPECT_EQ(castnum, 0);
  EXPECT_EQ(caststate, &states[mobjinfo[castorder[0].type].seestate]);
  tick(3);
  EXPECT_EQ(key(), 1);
  EXPECT_TRUE(castdeath);
  StateDef* dying = caststate;
  EXPECT_EQ(dying, &states[mobjinfo[castorder[0].type].deathstate]);
  EXPECT_EQ(key(), 1);  // eaten and ignored
  EXPECT_EQ(caststate, dying);
  for (int i = 0; i < 2000 && castnum == 0; i++) tick(1);
  EXPECT_EQ(castnum, 1);
  EXPECT_FALSE(castdeath);
  // The player closes the list; after its death the cast starts again.
  castnum = 16;
  key();
  for (int i = 0; i < 2000 && castnum == 16; i++) tick(1);
  EXPECT_EQ(castnum, 0);
}

TEST_F(Finale, NarrowScrollingPicturesAndFramelessSpritesDrawClean) {
  MemoryScreens m(640, 400);
  gameepisode = 3;
  finalestage = 1;
  for (int64_t count : {0, 231, 500, 870, 1130, 1200, 1300}) {
    finalecount = count;
    F_Drawer();
  }
  EXPECT_GT(m.count(4) + m.count(5), 0);

  // A sprite without frames, and one whose frame is past its last.
  SpriteDef* savedsprites = sprites;
  const int savednum = numsprites;
  std::vector<SpriteDef> defs(NUMSPRITES, SpriteDef{0, nullptr});
  sprites = defs.data();
  numsprites = NUMSPRITES;
  F_StartCast();
  F_Drawer();
  SpriteFrame one{};
  one.rotate = 0;
  for (int& l : one.lumppat) l = -1;
  defs[caststate->sprite] = {1, &one};
  caststate = &states[0];
  F_Drawer();
  sprites = savedsprites;
  numsprites = savednum;
  EXPECT_GT(m.count(3), 0);  // the page behind the cast
}

}  // namespace
