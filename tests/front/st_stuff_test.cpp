// The status bar on memory screens: its widgets, where the bar lies in
// each mode, the translucent bar, the face and palettes driven by made-up
// player states, and the overlay HUD of split screens.
#include "front/st_stuff.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/st_lib.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "harness.h"
#include "memscreens.h"
#include "play/info.h"
#include "play/p_mobj.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "wadwriter.h"

namespace {

using harness::MemoryScreens;
using wadwriter::makeSolidPatch;

// Picture colours: each digit, key and face has a colour of its own.
constexpr uint8_t kTall = 10;    // + digit
constexpr uint8_t kShort = 30;   // + digit
constexpr uint8_t kMinus = 41;
constexpr uint8_t kKeys = 50;    // + key picture
constexpr uint8_t kBar = 100;
constexpr uint8_t kFaces = 120;  // + face index (below 162)
constexpr uint8_t kHealthIcon = 170;
constexpr uint8_t kGlyphs = 210;  // + digit of the small font
constexpr uint8_t kBack = 90;     // screen 1, the bar's background copy

wadwriter::Bytes Pic(int w, int h, uint8_t colour) {
  wadwriter::Bytes b;
  wadwriter::put16(b, w);
  b.push_back(0);
  b.push_back(0);
  wadwriter::put16(b, h);
  wadwriter::put16(b, 0);
  b.insert(b.end(), static_cast<size_t>(w) * h, colour);
  return b;
}

std::vector<std::string> FaceNames() {
  std::vector<std::string> n;
  for (int i = 0; i < 5; i++) {
    for (int j = 0; j < 3; j++) n.push_back("STFST" + std::to_string(i) + std::to_string(j));
    n.push_back("STFTR" + std::to_string(i) + "0");
    n.push_back("STFTL" + std::to_string(i) + "0");
    n.push_back("STFOUCH" + std::to_string(i));
    n.push_back("STFEVL" + std::to_string(i));
    n.push_back("STFKILL" + std::to_string(i));
  }
  n.push_back("STFGOD0");
  n.push_back("STFDEAD0");
  return n;
}

struct StatusBar : testing::Test {
  static void SetUpTestSuite() {
    static harness::TempDir dir;
    wadwriter::Archive a;
    a.magic = "IWAD";
    a.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::Bytes(768, 0)));
    a.marker("F_START");
    a.add("FLOOR7_2", wadwriter::makeFlat(3));
    a.marker("F_END");
    for (int d = 0; d < 10; d++) {
      a.add("STTNUM" + std::to_string(d), makeSolidPatch(4, 6, kTall + d));
      a.add("STYSNUM" + std::to_string(d), makeSolidPatch(2, 3, kShort + d));
      a.add("STCFN0" + std::to_string(48 + d), makeSolidPatch(3, 5, kGlyphs + d));
    }
    a.add("STTPRCNT", makeSolidPatch(4, 6, 40));
    a.add("STTMINUS", makeSolidPatch(3, 1, kMinus));
    for (int k = 0; k < 13; k++) a.add("STKEYS" + std::to_string(k), makeSolidPatch(3, 3, kKeys + k));
    a.add("STARMS", makeSolidPatch(40, 32, 45));
    for (int i = 2; i <= 7; i++) a.add("STGNUM" + std::to_string(i), makeSolidPatch(2, 3, 70 + i));
    a.add("STBAR", makeSolidPatch(320, 32, kBar));
    const std::vector<std::string> faces = FaceNames();
    for (size_t i = 0; i < faces.size(); i++) a.add(faces[i], makeSolidPatch(24, 29, kFaces + i));
    a.add("STFB0", makeSolidPatch(35, 32, 119));
    a.add("SBOHEALT", Pic(4, 4, kHealthIcon));
    a.add("SBOARMOR", Pic(4, 4, 171));
    a.add("SBOFRAGS", Pic(4, 4, 172));
    for (char w : std::string("1234568")) a.add(std::string("SBOAMMO") + w, Pic(4, 4, 173));
    const wadwriter::Bytes b = a.bytes();
    dir.write("bar.wad", std::string(b.begin(), b.end()));
    static std::string path = dir.file("bar.wad");
    const char* paths[] = {path.c_str(), nullptr};
    Z_Init();
    W_InitMultipleFiles(paths);
    ST_Init();
  }

  MapObject body{};
  MapObject monster{};

  void SetUp() override {
    for (auto& p : playeringame) p = 0;
    for (auto& p : players) p = Player{};
    for (int i = 0; i < 4; i++) consoleplayer[i] = displayplayer[i] = i;
    playeringame[0] = 1;
    players[0].mo = &body;
    players[0].health = 100;
    players[0].readyweapon = 1;  // the pistol: bullets
    players[0].ammo[0] = 50;
    cv_viewsize.value = 10;
    cv_scalestatusbar.value = 0;
    cv_st_transparent.value = 0;
    cv_splitscreen.value = 0;
    cv_deathmatch.value = 0;
    cv_infiniteammo.value = 0;
    st_overlay = 0;
    stbarheight = 32;
    ST_Start();
  }
  void TearDown() override {
    for (auto& p : players) p.mo = nullptr;
    for (auto& p : players) p.attacker = nullptr;
  }
};

// ---- Widgets ----------------------------------------------------------------

struct Widgets : StatusBar, testing::WithParamInterface<int> {};

TEST_P(Widgets, NumbersShowTheirLastDigitsAMinusOrOnlyTheirBackground) {
  const int s = GetParam() / 320;
  MemoryScreens m(GetParam(), GetParam() * 200 / 320);
  cv_viewsize.value = 11;  // scaled bar: layout units times the scale
  int32_t value = 0, on = 1;
  StNumber w;
  STlib_initNum(&w, 100, 50, tallnum, &value, &on, 3);
  struct Case {
    int value;
    // Digit, and the left and right edges of its places in layout units.
    std::vector<std::tuple<int, int, int>> digits;
    int places;
    bool minus;
  };
  const Case cases[] = {
      {1234, {{2, 88, 92}, {3, 92, 96}, {4, 96, 100}}, 3, false},
      {-5, {{5, 96, 100}}, 1, true},
      {0, {{0, 96, 100}}, 1, false},
      {-1234, {{9, 92, 100}}, 2, true},  // three places show at most 99 below zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    m.fill(0, 0);
    m.fill(1, kBack);
    value = c.value;
    STlib_updateNum(&w);
    for (auto [digit, left, right] : c.digits)
      EXPECT_EQ(m.find(kTall + digit), (MemoryScreens::Box{left * s, 50 * s, right * s - 1, 56 * s - 1}));
    const long drawn = static_cast<long>(c.places) * 24 * s * s;
    EXPECT_EQ(m.count(kMinus) > 0, c.minus);
    if (c.minus) {
      EXPECT_EQ(m.find(kMinus).x1, (std::get<1>(c.digits.front()) - 8) * s);
    }
    // The digit places not drawn (nor covered by the minus) hold the background again.
    EXPECT_EQ(m.count(kBack, 88 * s, 50 * s, 100 * s, 56 * s),
              12 * 6 * s * s - drawn - m.count(kMinus, 88 * s, 50 * s, 100 * s, 56 * s));
  }
  // 1994 restores the places and draws nothing.
  m.fill(0, 0);
  value = ST_NOTHING;
  STlib_updateNum(&w);
  EXPECT_EQ(m.count(kBack), 12 * 6 * s * s);
  EXPECT_EQ(m.count(0), static_cast<long>(vid.width) * vid.height - 12 * 6 * s * s);
}

TEST_P(Widgets, IconsRestoreExactlyTheRectangleOfTheOldPicture) {
  const int s = GetParam() / 320;
  MemoryScreens m(GetParam(), GetParam() * 200 / 320);
  cv_viewsize.value = 11;
  m.fill(0, 0);
  m.fill(1, kBack);
  Patch* pictures[2] = {faces[0], keys[0]};  // 24 x 29, then 3 x 3
  int32_t index = 0, on = 1;
  StMultIcon w;
  STlib_initMultIcon(&w, 40, 20, pictures, &index, &on);
  STlib_updateMultIcon(&w, 0);
  EXPECT_EQ(m.count(kFaces), 24 * 29 * s * s);
  index = 1;
  STlib_updateMultIcon(&w, 0);
  EXPECT_EQ(m.count(kFaces), 0);
  EXPECT_EQ(m.count(kKeys), 9 * s * s);
  EXPECT_EQ(m.count(kBack, 40 * s, 20 * s, 64 * s, 49 * s), (24 * 29 - 9) * s * s);
  EXPECT_EQ(m.count(0), static_cast<long>(vid.width) * vid.height - 24 * 29 * s * s);
  // An index of -1 leaves the last picture where it is.
  index = -1;
  STlib_updateMultIcon(&w, 1);
  EXPECT_EQ(m.count(kKeys), 9 * s * s);

  int32_t flag = 1;
  StBinIcon b;
  STlib_initBinIcon(&b, 200, 20, keys[5], &flag, &on);
  STlib_updateBinIcon(&b, 0);
  EXPECT_EQ(m.count(kKeys + 5), 9 * s * s);
  flag = 0;
  STlib_updateBinIcon(&b, 0);
  EXPECT_EQ(m.count(kKeys + 5), 0);
  EXPECT_EQ(m.count(kBack, 200 * s, 20 * s, 203 * s, 23 * s), 9 * s * s);
}

INSTANTIATE_TEST_SUITE_P(Modes, Widgets, testing::Values(320, 640));

// ---- The bar --------------------------------------------------------------------

TEST_F(StatusBar, CentredOneToOneOrScaledToTheWidth) {
  MemoryScreens m(640, 400);
  struct Case {
    int scale;
    int height;
    MemoryScreens::Box bar;
  };
  for (const Case& c : {Case{0, 32, {160, 368, 479, 399}}, Case{1, 64, {0, 336, 639, 399}}}) {
    SCOPED_TRACE(c.scale);
    m.fill(0, 0);
    m.fill(1, 0);
    cv_scalestatusbar.value = c.scale;
    stbarheight = c.height;
    st_recalc = 1;
    ST_Drawer(1);
    EXPECT_EQ(m.find(kBar), c.bar);
    // The face lies 143 units from the bar's left edge.
    EXPECT_EQ(m.find(kFaces + st_faceindex).x1, c.bar.x1 + 143 * (c.scale ? 2 : 1));
  }
}

TEST_F(StatusBar, TheTranslucentBarBlendsThroughItsTable) {
  MemoryScreens m(320, 200);
  std::vector<uint8_t> tables(NUMTRANSTABLES * TRANSTABLESIZE);
  for (int s = 0; s < 256; s++)
    for (int d = 0; d < 256; d++) {
      tables[static_cast<size_t>(s) * 256 + d] = static_cast<uint8_t>(s + d);                  // medium
      tables[2 * TRANSTABLESIZE + static_cast<size_t>(s) * 256 + d] = static_cast<uint8_t>(s - d);  // high
    }
  uint8_t* saved = transtables;
  transtables = tables.data();
  cv_st_transparent.value = 1;
  st_recalc = 1;
  for (int mode : {0, 1}) {
    m.fill(0, 5);  // the view
    cv_st_transparentmode.value = mode;
    ST_Drawer(0);
    // A point of the bar that no widget covers.
    EXPECT_EQ(m.at(2, 199), mode ? kBar - 5 : kBar + 5);
    EXPECT_EQ(m.at(2, 160), 5);  // above the bar the view is untouched
  }
  transtables = saved;
}

// ---- Face, keys, ammunition and palettes ------------------------------------------

TEST_F(StatusBar, FaceFollowsDamageFireAndPowers) {
  Player& p = players[0];
  p.attacker = &monster;
  auto tick = [](int n) {
    for (int i = 0; i < n; i++) ST_Ticker();
  };
  tick(1);
  EXPECT_GE(st_faceindex, 0);
  EXPECT_LE(st_faceindex, 2);  // full health looks straight

  // 25 damage in one tic: the ouch face of the new pain level, for 35 tics.
  monster.x = 100 * FRACUNIT;
  p.health = 75;
  p.damagecount = 25;
  tick(1);
  p.damagecount = 0;
  EXPECT_EQ(st_faceindex, 8 + 5);
  tick(34);
  EXPECT_EQ(st_faceindex, 8 + 5);
  tick(1);
  EXPECT_GE(st_faceindex, 8);
  EXPECT_LE(st_faceindex, 10);

  // Small hits turn the face toward the attacker, or rage when it is ahead.
  struct Side {
    Fixed x, y;
    int offset;
  };
  for (const Side& side : {Side{0, 100 * FRACUNIT, 4}, Side{0, -100 * FRACUNIT, 3}, Side{100 * FRACUNIT, 0, 7}}) {
    SCOPED_TRACE(side.offset);
    tick(40);  // the last look wears off
    monster.x = side.x;
    monster.y = side.y;
    p.health -= 5;
    p.damagecount = 5;
    tick(1);
    p.damagecount = 0;
    EXPECT_EQ(st_faceindex, 8 * ((500 - 5 * p.health) / 101) + side.offset);
  }

  // Two seconds of fire bring the rampage face; it stays while fire is held.
  tick(40);
  p.health = 100;
  p.attackdown = 1;
  tick(70);
  EXPECT_NE(st_faceindex, 7);
  tick(1);
  EXPECT_EQ(st_faceindex, 7);
  tick(50);
  EXPECT_EQ(st_faceindex, 7);
  p.attackdown = 0;
  tick(2);
  EXPECT_LE(st_faceindex, 2);

  p.cheats = CF_GODMODE;
  tick(1);
  EXPECT_EQ(st_faceindex, ST_GODFACE);
  p.cheats = 0;

  // Health a script drove far below zero shows the dead face.
  p.health = -50;
  tick(1);
  EXPECT_EQ(st_faceindex, ST_DEADFACE);
  EXPECT_LT(st_faceindex, ST_NUMFACES);
}

TEST_F(StatusBar, KeysAmmunitionAndPalettesOfMadeUpStates) {
  Player& p = players[0];
  struct Case {
    const char* what;
    uint8_t cards;
    std::vector<int> keys;
  };
  for (const Case& c : {Case{"blue card and skull", it_bluecard | it_blueskull, {6, -1, -1}},
                        Case{"yellow skull", it_yellowskull, {-1, 4, -1}},
                        Case{"red card", it_redcard, {-1, -1, 2}}}) {
    SCOPED_TRACE(c.what);
    p.cards = c.cards;
    ST_Ticker();
    EXPECT_EQ(std::vector<int>(keyboxes, keyboxes + 3), c.keys);
  }

  // The ready weapon's ammunition; none for the fist, a patched type or a
  // weapon number outside the table.
  WeaponInfo table[9] = {};
  for (auto& w : table) w.ammo = 0;
  table[0].ammo = 5;
  table[2].ammo = 7;
  p.weaponinfo = table;
  p.ammo[0] = 42;
  for (auto [weapon, shown] : std::vector<std::pair<int, int>>{{1, 42}, {0, ST_NOTHING}, {2, ST_NOTHING}, {12, ST_NOTHING}}) {
    p.readyweapon = weapon;
    ST_Ticker();
    EXPECT_EQ(st_readyammo, shown) << "weapon " << weapon;
  }
  p.weaponinfo = nullptr;

  MemoryScreens m(320, 200);
  struct Flash {
    int damage, bonus, ironfeet, split, palette;
  };
  for (const Flash& f : {Flash{10, 0, 0, 0, 3}, Flash{100, 0, 0, 0, 8}, Flash{0, 6, 0, 0, 10}, Flash{0, 40, 0, 0, 12},
                         Flash{0, 0, 200, 0, 13}, Flash{0, 0, 0, 0, 0}, Flash{10, 6, 0, 1, 0}}) {
    p.damagecount = f.damage;
    p.bonuscount = f.bonus;
    p.powers[pw_ironfeet] = f.ironfeet;
    cv_splitscreen.value = f.split;
    ST_doPaletteStuff();
    EXPECT_EQ(st_palette, f.palette) << f.damage << " " << f.bonus << " " << f.ironfeet << " " << f.split;
  }
}

// ---- Overlay HUD ------------------------------------------------------------------

TEST_F(StatusBar, FourSplitScreensShowEachPlayersOwnOverlay) {
  MemoryScreens m(640, 400);
  m.fill(0, 0);
  cv_splitscreen.value = 3;
  cv_viewsize.value = 11;
  st_overlay = 1;
  CV_Set(&cv_stbaroverlay, "h");
  for (int i = 0; i < 3; i++) {
    playeringame[i] = 1;
    players[i].health = 1 + i;  // one digit each, of its own colour
  }
  ST_Drawer(0);
  const int halfw = 320, halfh = 200;
  for (int q = 0; q < 4; q++) {
    SCOPED_TRACE(q);
    const int x1 = (q & 1) * halfw, y1 = (q >> 1) * halfh;
    for (int d = 1; d <= 3; d++)
      EXPECT_EQ(m.count(kGlyphs + d, x1, y1, x1 + halfw, y1 + halfh) > 0, q < 3 && d == q + 1);
    EXPECT_EQ(m.count(kHealthIcon, x1, y1, x1 + halfw, y1 + halfh) > 0, q < 3);
  }
  // The face and palette of the next tic belong to the bar's player again.
  players[2].damagecount = 50;
  st_palette = -1;
  cv_splitscreen.value = 0;
  ST_doPaletteStuff();
  EXPECT_EQ(st_palette, 0);
  CV_Set(&cv_stbaroverlay, "kahmf");
}

TEST_F(StatusBar, OneViewOverlayDrawsItemsInTheOrderAndCountOfTheLetters) {
  MemoryScreens m(320, 200);
  cv_viewsize.value = 11;
  st_overlay = 1;
  players[0].cards = it_redcard;
  for (const char* items : {"h", "HH", "k", "z"}) {
    SCOPED_TRACE(items);
    m.fill(0, 0);
    CV_Set(&cv_stbaroverlay, items);
    ST_Drawer(0);
    const std::string s = items;
    EXPECT_EQ(m.count(kHealthIcon) > 0, s.find_first_of("hH") != std::string::npos);
    if (s == "HH") {
      EXPECT_EQ(m.count(kHealthIcon), 16);  // twice in the same place
    }
    // Health 100 in big digits ending at 50 units, at the bottom left.
    EXPECT_EQ(m.count(kTall + 1) > 0, s.find_first_of("hH") != std::string::npos);
    EXPECT_EQ(m.count(kKeys + 2) > 0, s == "k");
  }
  CV_Set(&cv_stbaroverlay, "kahmf");
}

}  // namespace
