// Animation definitions and switch pairs from their lumps and built-in
// tables, switch flipping and the buttons that turn switches back.
#include <gtest/gtest.h>

#include "game/d_main.h"
#include "core/w_wad.h"
#include "game/d_vdf.h"
#include "p_sectors.h"
#include "play/p_switch.h"
#include "render/r_data.h"

using namespace playworld;
using namespace sectorworld;

namespace {

// Builds ANIMATED and SWITCHES lumps byte by byte, loads a level over them and checks the tables
// the game fills: anims up to lastanim, and switchlist with numswitches. The button tests then
// flip textures on the level's first line and run tics until its button turns them back. Tables,
// buttons and gamemode are globals, so loading comes first, and a changed gamemode only shows
// after P_InitSwitchList runs again.
wadwriter::Bytes animRecord(int kind, const std::string& first, const std::string& last, int speed) {
  wadwriter::Bytes b;
  auto name9 = [&](const std::string& n) {
    for (int i = 0; i < 9; ++i) b.push_back(i < static_cast<int>(n.size()) ? static_cast<uint8_t>(n[i]) : 0);
  };
  b.push_back(static_cast<uint8_t>(kind));
  name9(last);
  name9(first);
  wadwriter::put32(b, speed);
  return b;
}

// A record is 20 bytes: two 9-byte names padded with zeros, then a 16-bit episode.
wadwriter::Bytes switchRecord(const std::string& off, const std::string& on, int episode) {
  wadwriter::Bytes b;
  auto name9 = [&](const std::string& n) {
    for (int i = 0; i < 9; ++i) b.push_back(i < static_cast<int>(n.size()) ? static_cast<uint8_t>(n[i]) : 0);
  };
  name9(off);
  name9(on);
  wadwriter::put16(b, episode);
  return b;
}

wadwriter::Bytes join(std::initializer_list<wadwriter::Bytes> parts) {
  wadwriter::Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct SwitchTest : ::testing::Test {
  TableGuard guard;
  // Taken when the fixture is constructed, before a test changes gamemode, so TearDown can put it
  // back.
  int32_t mode = gamemode;
  // Archives stay loaded for the whole run, and the newest "SWITCHES" or
  // "ANIMATED" lump of any of them counts: each test starts from none, so an
  // earlier test's lumps cannot decide what this one reads.
  void SetUp() override { W_Shutdown(); }
  void TearDown() override { gamemode = mode; }
  // The list is flat: pair i has its off texture at 2 * i and its on texture at 2 * i + 1. With
  // two pairs the -1 end mark must be at index 4.
  std::vector<std::pair<int, int>> pairs() {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < numswitches; ++i) out.push_back({switchlist[2 * i], switchlist[2 * i + 1]});
    EXPECT_EQ(switchlist[2 * numswitches], -1);
    return out;
  }
  int tex(const char* name) { return R_CheckTextureNumForName(name); }
};

TEST_F(SwitchTest, AnimationRecordsAreReadWholeAndBadOnesSkipped) {
  wadwriter::Archive extra;
  wadwriter::Bytes lump = join({animRecord(1, "NOSUCH", "ANIM3", 8), animRecord(1, "ANIM1", "ANIM3", 0),
                                animRecord(1, "ANIM1", "ANIM3", 5), animRecord(0, "SLIME1", "SLIME3", 4)});
  // Four records of 23 bytes make 92; the 10 extra bytes are too few for a fifth, and no end
  // record precedes them.
  lump.resize(lump.size() + 10, 0);  // a cut record at the end
  extra.add("ANIMATED", lump);
  harness::ConsoleCapture capture;
  loadLevel(rowMap({{0, 128}}), extra);
  ASSERT_EQ(lastanim - anims, 2);
  EXPECT_EQ(anims[0].istexture, 1);
  EXPECT_EQ(anims[0].basepic, tex("ANIM1"));
  // The count includes both ends: ANIM1 to ANIM3 is 3.
  EXPECT_EQ(anims[0].numpics, 3);
  EXPECT_EQ(anims[0].speed, 5);
  EXPECT_EQ(anims[1].istexture, 0);
  EXPECT_EQ(anims[1].numpics, 3);
  EXPECT_EQ(lastanim->istexture, -1);
  EXPECT_NE(capture.text().find("speed 0"), std::string::npos);
}

TEST_F(SwitchTest, TheSwitchesLumpGivesPairsUpToTheEditionAndSkipsUnknownNames) {
  wadwriter::Archive extra;
  // The episode 0 record ends the list, so the ANIM1 pair behind it appears in neither result. The
  // episode 3 pair is left out in mode 0 and taken in mode 2.
  extra.add("SWITCHES", join({switchRecord("SW1TEST", "SW2TEST", 1), switchRecord("SW1NONE", "SW2NONE", 1),
                              switchRecord("SW1OTHER", "SW2OTHER", 3), switchRecord("", "", 0),
                              switchRecord("ANIM1", "ANIM2", 1)}));
  loadLevel(rowMap({{0, 128}}), extra);
  gamemode = 0;
  P_InitSwitchList();
  EXPECT_EQ(pairs(), (std::vector<std::pair<int, int>>{{tex("SW1TEST"), tex("SW2TEST")}}));
  gamemode = 2;
  P_InitSwitchList();
  EXPECT_EQ(pairs(), (std::vector<std::pair<int, int>>{{tex("SW1TEST"), tex("SW2TEST")}, {tex("SW1OTHER"), tex("SW2OTHER")}}));
}

TEST_F(SwitchTest, BuiltInPairsAreTakenByEdition) {
  wadwriter::Archive extra;
  wadwriter::addTextures(extra, {"WALL", "SKY1", "SW1BRCOM", "SW2BRCOM", "SW1BLUE", "SW2BLUE", "SW1SKULL", "SW2SKULL"});
  loadLevel(rowMap({{0, 128}}), extra);
  struct Case {
    int mode;
    size_t count;
  } cases[] = {{0, 1}, {1, 2}, {3, 2}, {2, 3}};
  for (const Case& c : cases) {
    gamemode = c.mode;
    P_InitSwitchList();
    EXPECT_EQ(pairs().size(), c.count) << "game mode " << c.mode;
  }
}

struct ButtonTest : SwitchTest {
  Line* l = nullptr;
  void SetUp() override {
    SwitchTest::SetUp();
    wadwriter::Archive extra;
    extra.add("SWITCHES", join({switchRecord("SW1TEST", "SW2TEST", 1), switchRecord("", "", 0)}));
    loadLevel(rowMap({{0, 128}}), extra);
    // Set after loading, because the pointer must refer to this level's lines.
    l = &lines[0];
  }
  Side& side() { return sides[l->sidenum[0]]; }
};

TEST_F(ButtonTest, TheFirstMatchingPartFlipsTopThenMiddleThenBottom) {
  side().toptexture = static_cast<int16_t>(tex("WALL"));
  side().midtexture = 0;
  side().bottomtexture = static_cast<int16_t>(tex("SW1TEST"));
  l->special = 62;
  P_ChangeSwitchTexture(l, 1);
  EXPECT_EQ(side().bottomtexture, tex("SW2TEST"));
  EXPECT_EQ(side().toptexture, tex("WALL"));
  EXPECT_EQ(l->special, 62);
  // The on texture flips back to off too.
  side().toptexture = static_cast<int16_t>(tex("SW2TEST"));
  // The bottom still shows SW2TEST from the first flip, so both parts match and the top must win.
  // Passing 0 makes the switch single use, which clears the special.
  P_ChangeSwitchTexture(l, 0);
  EXPECT_EQ(side().toptexture, tex("SW1TEST"));
  EXPECT_EQ(l->special, 0);
}

TEST_F(ButtonTest, AButtonPerLineTurnsTheSwitchBackAfterItsTime) {
  side().midtexture = static_cast<int16_t>(tex("SW1TEST"));
  P_ChangeSwitchTexture(l, 1);
  runTics(10);
  side().midtexture = static_cast<int16_t>(tex("SW1TEST"));
  P_ChangeSwitchTexture(l, 1);  // used again while its button runs
  int used = 0;
  for (const Button& b : buttonlist) used += b.btimer != 0;
  EXPECT_EQ(used, 1);
  // 10 + 25 = 35 tics since the first press. Had the second press restarted the button, 10 tics
  // would remain and the texture would still be SW2TEST.
  runTics(25);
  EXPECT_EQ(side().midtexture, tex("SW1TEST")) << "the first button's time ran out";
  for (const Button& b : buttonlist) EXPECT_EQ(b.btimer, 0);
  // Level start frees every slot.
  P_ChangeSwitchTexture(l, 1);
  P_SpawnSpecials();
  for (const Button& b : buttonlist) EXPECT_EQ(b.btimer, 0);
}

TEST_F(ButtonTest, RunningOutOfButtonSlotsIsFatal) {
  // A line that already has a running button gets no second one, so filling the slots takes a
  // different line for each.
  std::vector<Line> many(MAXBUTTONS + 1);
  for (int i = 0; i < MAXBUTTONS; ++i) P_StartButton(&many[i], 0, 1, 35);
  harness::FatalTrap trap;
  EXPECT_THROW(P_StartButton(&many[MAXBUTTONS], 0, 1, 35), harness::FatalError);
  // The slots point into the local vector, so they must be emptied before it is destroyed.
  P_ClearButtons();
}

TEST_F(SwitchTest, ACycleOfOnePictureIsFatal) {
  wadwriter::Archive extra;
  // First and last are the same picture, a cycle of one. The 23 bytes of 0xff form the end record.
  extra.add("ANIMATED", join({animRecord(1, "ANIM2", "ANIM2", 8), wadwriter::Bytes(23, 0xff)}));
  loadLevel(rowMap({{0, 128}}));
  // Read again over an archive with the bad record.
  harness::TempDir dir;
  wadwriter::Archive a = sectorResources(extra);
  wadwriter::addMap(a, "MAP01", rowMap({{0, 128}}));
  ASSERT_TRUE(a.write(dir.file("bad.wad")));
  harness::FatalTrap trap;
  try {
    P_SetupLevel(1, 1, 0, dir.file("bad.wad").c_str());
    FAIL() << "no fatal error";
  } catch (const harness::FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("bad cycle from ANIM2 to ANIM2"), std::string::npos) << e.what();
  }
}

}  // namespace
