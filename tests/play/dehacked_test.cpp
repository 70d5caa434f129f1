// Text patches applied in-process: every section's table changes, the
// references by number to the tables as they stood when a patch began, and
// the refusals that must leave every table as it was.
#include "play/dehacked.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/sounds.h"
#include "harness.h"
#include "game/d_player.h"
#include "game/m_cheat.h"
#include "play/dstrings.h"
#include "play/info.h"
#include "play/p_inter.h"
#include "play/p_map.h"

namespace {

// Everything a patch may touch, copied so a test can compare and restore.
struct Tables {
  std::vector<MapObjectInfo> things{mobjinfo, mobjinfo + NUMMOBJTYPES};
  std::vector<StateDef> frames{states, states + NUMSTATES};
  std::vector<WeaponInfo> weapons1{wpnlev1info, wpnlev1info + 9}, weapons2{wpnlev2info, wpnlev2info + 9};
  // Only the addresses are kept here. A patch can also rewrite the letters behind them in place,
  // which is why spritetexts holds the names themselves.
  std::vector<char*> sprites{sprnames, sprnames + NUMSPRITES};
  std::vector<std::string> spritetexts, soundtexts;
  std::vector<SfxInfo> sounds{S_sfx, S_sfx + NUMSFX};
  std::vector<const char*> texts{text, text + NUMTEXT};
  std::vector<std::string> banners;
  // The order must match the pointer array in restore(), because values and targets are paired by
  // position alone. A rule added to one list must be added at the same place in the other.
  std::vector<int32_t> rules{MAXHEALTH, max_armor, maxsoul, green_armor_class, blue_armor_class,
                             soul_health, mega_health, god_health, mxfa_armor, mxfa_armor_class,
                             mxkfa_armor, mxkfa_armor_class, initial_health, initial_bullets,
                             clipammo[0], clipammo[1], maxammo[0], GetWeaponAmmo[1], infight};
  std::vector<uint8_t> godcheat{cheat_god.sequence, cheat_god.sequence + 6};
  // The names are read through the live pointers while the tables are still unpatched. A sound
  // without a name is recorded as an empty string, since a std::string cannot be built from null.
  Tables() {
    for (int i = 0; i < NUMSPRITES; ++i) spritetexts.emplace_back(sprnames[i]);
    for (int i = 0; i < NUMFIXEDSFX; ++i) soundtexts.emplace_back(S_sfx[i].name ? S_sfx[i].name : "");
    for (auto& b : titlebanners) banners.emplace_back(b);
  }
  // Rows are compared as raw bytes, so pointers inside them compare by address. A name rewritten
  // in place would pass that check, and the separate text vectors catch it.
  bool operator==(const Tables& o) const {
    return memcmp(things.data(), o.things.data(), things.size() * sizeof(MapObjectInfo)) == 0 &&
           memcmp(frames.data(), o.frames.data(), frames.size() * sizeof(StateDef)) == 0 &&
           memcmp(weapons1.data(), o.weapons1.data(), weapons1.size() * sizeof(WeaponInfo)) == 0 &&
           memcmp(weapons2.data(), o.weapons2.data(), weapons2.size() * sizeof(WeaponInfo)) == 0 &&
           sprites == o.sprites && spritetexts == o.spritetexts && soundtexts == o.soundtexts &&
           memcmp(sounds.data(), o.sounds.data(), sounds.size() * sizeof(SfxInfo)) == 0 &&
           texts == o.texts && banners == o.banners && rules == o.rules && godcheat == o.godcheat;
  }
  // Puts the saved state back, pointers before letters. strcpy writes through sprnames[i] and
  // S_sfx[i].name, so those must point at their original storage first. After a patch that aims
  // sprite 2 at sprite 0's name, copying letters first would write name 2 over name 0.
  void restore() const {
    std::copy(things.begin(), things.end(), mobjinfo);
    std::copy(frames.begin(), frames.end(), states);
    std::copy(weapons1.begin(), weapons1.end(), wpnlev1info);
    std::copy(weapons2.begin(), weapons2.end(), wpnlev2info);
    std::copy(sprites.begin(), sprites.end(), sprnames);
    for (int i = 0; i < NUMSPRITES; ++i) strcpy(sprnames[i], spritetexts[i].c_str());
    std::copy(sounds.begin(), sounds.end(), S_sfx);
    // Starts at 1, leaving out row 0: strcpy needs a real destination, and a name may be null, as
    // the constructor allows.
    for (int i = 1; i < NUMFIXEDSFX; ++i) strcpy(S_sfx[i].name, soundtexts[i].c_str());
    // Pointers are enough here, as the letters of these rows are not saved.
    std::copy(texts.begin(), texts.end(), text);
    for (int i = 0; i < 4; ++i) strcpy(titlebanners[i], banners[i].c_str());
    int32_t* r[] = {&MAXHEALTH, &max_armor, &maxsoul, &green_armor_class, &blue_armor_class,
                    &soul_health, &mega_health, &god_health, &mxfa_armor, &mxfa_armor_class,
                    &mxkfa_armor, &mxkfa_armor_class, &initial_health, &initial_bullets,
                    &clipammo[0], &clipammo[1], &maxammo[0], &GetWeaponAmmo[1], &infight};
    for (size_t i = 0; i < rules.size(); ++i) *r[i] = rules[i];
    std::copy(godcheat.begin(), godcheat.end(), cheat_god.sequence);
  }
};

// The buffer takes a writable pointer, so the patch is copied into a local string first. That copy
// dies on return, so a replacement text that a test reads afterwards must live in storage of its
// own.
void Apply(const std::string& patch) {
  std::string copy = patch;
  DehackedBuffer buffer{copy.data(), copy.data(), copy.size()};
  DEH_LoadDehackedFile(&buffer);
}

// Feeds the keys one at a time and reports only the result of the last one, so a sequence
// completed earlier in the string does not count. Progress stays in the cheat between calls, and
// an empty string gives false.
bool Types(CheatSeq& cheat, const char* keys) {
  int done = 0;
  for (const char* k = keys; *k; ++k) done = cht_CheckCheat(&cheat, static_cast<uint8_t>(*k));
  return done == 1;
}

// The framework builds a new object for each test, so `before` is a snapshot taken just ahead of
// the test body. TearDown runs even when an assertion ended the test early, so changes to the
// saved tables don't reach the next one.
class Patch : public ::testing::Test {
 protected:
  // Runs once, ahead of the first fixture object, so the snapshot of cheat_god is taken after
  // cht_Init.
  static void SetUpTestSuite() { cht_Init(); }
  void TearDown() override { before.restore(); }
  Tables before;
};

TEST_F(Patch, EverySectionChangesExactlyItsFields) {
  // Things count from 1, so "Thing 1" is mobjinfo[0], while frames, sounds, weapons and ammo count
  // from 0. In "Text 4 4" the two lengths split the run-together line into PISG and POOP.
  Apply(
      "Patch File for DeHackEd v3.0\n# a comment\n\nBrak version = 19\nPatch format = 6\n\n"
      "Thing 1 (Player)\nHit points = 150\nPain chance = 77\nPain sound = 3\nBits = 4\nSpeed = 9\n\n"
      "Frame 12\nSprite number = 5\nSprite subnumber = 2\nDuration = 7\nNext frame = 13\n\n"
      "Pointer 3 (Frame 20)\nCodep Frame = 30\n\n"
      "Sound 5\nZero/One = 1\nValue = 99\n\n"
      "Sprite 2\nOffset = 151328\n\n"
      "Text 4 4\nPISGPOOP\n"
      "Weapon 2\nAmmo type = 3\nBobbing frame = 40\nShooting frame = 41\n\n"
      "Ammo 1\nMax ammo = 60\nPer ammo = 6\n\n"
      "Misc 0\nInitial Health = 120\nMax Armor = 250\nMXFA Armor = 150\nMXFA Armor Class = 1\n"
      "BFG Cells/Shot = 30\nMonsters Infight = 0\n\n"
      "Cheat 0\nGod mode = xyzzy\n");
  EXPECT_EQ(mobjinfo[0].spawnhealth, 150);
  EXPECT_EQ(mobjinfo[0].painchance, 77);
  EXPECT_EQ(mobjinfo[0].painsound, 3);
  EXPECT_EQ(mobjinfo[0].flags, 4);
  EXPECT_EQ(mobjinfo[0].speed, 9);
  EXPECT_EQ(mobjinfo[0].mass, before.things[0].mass);
  // The other rows must be byte for byte the same, which catches a write to the wrong thing.
  EXPECT_EQ(0, memcmp(&mobjinfo[1], &before.things[1], sizeof(MapObjectInfo) * (NUMMOBJTYPES - 1)));
  EXPECT_EQ(states[12].sprite, 5);
  EXPECT_EQ(states[12].frame, 2);
  EXPECT_EQ(states[12].tics, 7);
  EXPECT_EQ(states[12].nextstate, 13);
  // The frame in brackets, 20, receives the action and "Codep Frame" names the giver, 30. Both
  // views of the action are compared.
  EXPECT_EQ(states[20].action.acp1, before.frames[30].action.acp1);
  EXPECT_EQ(states[20].action.acp2, before.frames[30].action.acp2);
  EXPECT_EQ(S_sfx[5].exclusive, 1);
  EXPECT_EQ(S_sfx[5].priority, 99);
  EXPECT_EQ(sprnames[2], before.sprites[0]);  // takes sprite 0's name storage
  // Read through the saved pointer, so this looks at the original storage whatever sprnames[3]
  // points to now.
  EXPECT_STREQ(before.sprites[3], "POOP");    // renamed in place
  // One Weapon section changes both level tables.
  for (WeaponInfo* w : {&wpnlev1info[2], &wpnlev2info[2]}) {
    EXPECT_EQ(w->ammo, 3);
    EXPECT_EQ(w->readystate, 40);
    EXPECT_EQ(w->atkstate, 41);
    // The patch never names this field; it follows the shooting frame.
    EXPECT_EQ(w->holdatkstate, 41);
  }
  EXPECT_EQ(maxammo[1], 60);
  EXPECT_EQ(clipammo[1], 6);
  // A pickup gives two clips: "Per ammo = 6" becomes 12 for weapons using ammo 1. The ammo type is
  // read after the patch, so weapon 2, moved to ammo 3, is not checked here.
  for (int i = 0; i < 9; ++i) {
    if (wpnlev1info[i].ammo == 1) EXPECT_EQ(GetWeaponAmmo[i], 12) << "weapon " << i;
  }
  EXPECT_EQ(initial_health, 120);
  EXPECT_EQ(max_armor, 250);
  EXPECT_EQ(mxfa_armor, 150);
  EXPECT_EQ(mxfa_armor_class, 1);
  EXPECT_EQ(wpnlev1info[6].ammopershot, 30);
  EXPECT_EQ(wpnlev2info[6].ammopershot, 30);
  // The file says 0 and the rule reads 1, so this value is not stored as written.
  EXPECT_EQ(infight, 1);
  EXPECT_TRUE(Types(cheat_god, "xyzzy"));
  EXPECT_EQ(deh_num_error, 0);
  EXPECT_EQ(deh_loaded, 1);
}

TEST_F(Patch, PointersReferToTheTablesAsThePatchBegan) {
  Apply("Pointer 0 (Frame 10)\nCodep Frame = 20\n\nPointer 1 (Frame 20)\nCodep Frame = 30\n");
  EXPECT_EQ(states[10].action.acp1, before.frames[20].action.acp1);
  EXPECT_EQ(states[20].action.acp1, before.frames[30].action.acp1);
  // A later patch sees the earlier one's changes.
  Apply("Pointer 2 (Frame 40)\nCodep Frame = 10\n");
  // Frame 10 now holds the action frame 20 had at the start, so frame 40 gets that one.
  EXPECT_EQ(states[40].action.acp1, before.frames[20].action.acp1);
}

TEST_F(Patch, RefusedValuesLeaveEveryTableAsItWas) {
  // Each entry is a patch of its own. Both a record number and a reference are tried out of range,
  // as with 984 in "Frame 984" and "Next frame = 984". Others break the heading, the text lengths
  // or the value.
  const char* refused[] = {
      "Thing 0\nHit points = 5\n",
      "Thing 154\nHit points = 5\n",
      "Frame 984\nDuration = 5\n",
      "Frame 5\nNext frame = 984\n",
      "Frame 5\nSprite number = 142\n",
      "Thing 1\nInitial frame = -1\n",
      "Thing 1\nAlert sound = 434\n",
      "Thing 1\nBits = SOLID+SHOOTABLE\n",
      "Pointer 0 (Frame 10)\nCodep Frame = 984\n",
      "Pointer 0 (Frame 10\nCodep Frame = 20\n",
      "Sprite 3\nOffset = 100\n",
      "Text 2001 1\nx\n",
      "Text 0 4\nPOOP\n",
      "Text 4\nPISG\n",
      "Text 4 5\nPISGLONGR\n",
      "Text 6 7\npistolrevolv\n",
      "Weapon 1\nAmmo type = 7\n",
      "Weapon 9\nAmmo type = 1\n",
      "Ammo 4\nMax ammo = 1\n",
      "Sound 120\nOffset = 150360\n",
      "Sound 434\nValue = 1\n",
      "Cheat 0\nGod mode = \n",
      "Cheat 0\nGod mode = a\xff" "b\n",
      "Cheat 0\nGod mode = averyveryverylongsequence\n",
      "Misc 0\nUnknown rule = 5\n",
      "Nonsense 1\n",
      "Thing\n",
  };
  for (const char* patch : refused) {
    Apply(patch);
    // A fresh snapshot of the live tables is compared with the one taken before the test.
    EXPECT_TRUE(Tables() == before) << patch;
    // The count starts again with each patch, so an earlier refusal cannot satisfy this. One bad
    // heading may count more than once, hence "at least".
    EXPECT_GE(deh_num_error, 1) << patch;
    // Keeps one entry that did get through from failing those after it.
    before.restore();
  }
}

TEST_F(Patch, TextRowsMatchWholeNamesMatchByPrefix) {
  // A row is replaced only by a text of exactly its length and content.
  const std::string row = text[TXT_GAMESAVED];
  // The old text is the row without its last character, so it matches only as a prefix and must
  // change nothing.
  Apply("Text " + std::to_string(row.size() - 1) + " 3\n" + row.substr(0, row.size() - 1) + "new\n");
  EXPECT_EQ(std::string(text[TXT_GAMESAVED]), row);
  Apply("Text " + std::to_string(row.size()) + " 5\n" + row + "Saved\n");
  EXPECT_STREQ(text[TXT_GAMESAVED], "Saved");
  // A sound name matches by its start and is renamed in place.
  Apply("Text 3 5\npisshoot\n");
  // "pis" is only the start of the name, yet the whole name is replaced: the rest of the old one
  // is not kept behind "shoot".
  EXPECT_STREQ(S_sfx[sfx_pistol].name, "shoot");
  // A banner keeps the title and drops the version.
  Apply("Text 23 22\nBRAK Shareware Startup My Own Game v1.9 Start\n");
  EXPECT_STREQ(text[TXT_TITLEBANNER], "My Own Game");
}

TEST_F(Patch, LinesWithoutValueOrTrailingEmptyLineStillApply) {
  // Covers carriage returns before the line ends and a last line that stops without one.
  Apply("Thing 2\r\nHit points\r\nSpeed = 11");
  EXPECT_EQ(mobjinfo[1].spawnhealth, 0);  // a known key without "=" stores 0
  EXPECT_EQ(mobjinfo[1].speed, 11);
  // The line without "=" is counted as an error even though its 0 is stored.
  EXPECT_EQ(deh_num_error, 1);
  Apply("Thing 3\nPain = 5\nDeath = 7\n");
  EXPECT_EQ(deh_num_error, 0);  // "Pain" and "Death" alone change nothing, silently
  EXPECT_EQ(mobjinfo[2].painchance, before.things[2].painchance);
}

TEST_F(Patch, CheatKeepsItsParameterSlots) {
  Apply("Cheat 0\nLevel Warp = qq\n");
  // The new letters replace only the fixed part, and two digits must still follow. After "qq1" one
  // is missing; the "2" typed next completes the same attempt.
  EXPECT_FALSE(Types(cheat_clev, "qq1"));
  EXPECT_TRUE(Types(cheat_clev, "2"));
  // Two digits and the terminating null.
  char digits[3];
  cht_GetParam(&cheat_clev, digits);
  EXPECT_STREQ(digits, "12");
}

// The real program applies a patch given with "-deh" before it prints the
// rest of its start-up lines.
TEST(PatchProgram, ReplacedStartupTextIsPrinted) {
  harness::TempDir dir;
  const std::string old = "M_Init: Init miscellaneous info.\n";
  const std::string replacement = "Loading our own rules.\n";
  // The lengths include each text's newline, giving "Text 33 23". The loader takes characters by
  // count, so the newline inside the old text does not end it.
  dir.write("rules.deh", "Text " + std::to_string(old.size()) + " " + std::to_string(replacement.size()) +
                             "\n" + old + replacement + "\n");
  const std::string base = harness::buildDir() + "/vantorsample.wad";
  const harness::RunResult r = harness::runVantor({"-iwad", base, "-deh", dir.file("rules.deh"), "+quit"},
                                                  dir.path, {{"BRAKWADDIR", ""}, {"BRAKWADPATH", ""}}, 60);
  if (r.status == 1) GTEST_SKIP() << "no display";
  EXPECT_EQ(r.status, 0) << r.err;
  // Both checks are needed: the new line must appear and the old one must be gone, not merely
  // joined by it.
  EXPECT_NE(r.out.find(replacement), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(old), std::string::npos) << r.out;
}

}  // namespace
