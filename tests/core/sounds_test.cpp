// The sound and music tables and the rows added while running.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness.h"
#include "core/sounds.h"
#include "core/w_wad.h"
#include "core/w_wadex.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace {

// Gives each test its own memory zone by swapping l_MainZone, so that what a test allocates there
// goes away with the zone.
struct SoundTables : testing::Test {
  ZoneHeader* saved = nullptr;
  void SetUp() override {
    saved = l_MainZone;
    l_MainZone = ZP_NewZone(4 << 20);
  }
  void TearDown() override {
    // The tables are global and outlive the zone, so the added rows are emptied before it is
    // deleted. The old zone is put back last.
    S_InitRuntimeSounds();
    for (int i = mus_firstfree; i <= mus_lastfree; ++i) S_music[i].name = nullptr;
    W_Shutdown();
    ZP_DeleteZone(l_MainZone);
    l_MainZone = saved;
  }
};

TEST_F(SoundTables, FixedSoundRows) {
  EXPECT_EQ(S_sfx[sfx_none].name, nullptr);
  EXPECT_STREQ(S_sfx[sfx_pistol].name, "pistol");
  EXPECT_STREQ(S_sfx[22].name, "stnmov");
  EXPECT_EQ(S_sfx[22].priority, 119);
  EXPECT_STREQ(S_sfx[86].name, "chgun");
  EXPECT_STREQ(S_sfx[101].name, "sssit");
  EXPECT_STREQ(S_sfx[113].name, "floush");
  EXPECT_EQ(S_sfx[113].priority, 64);
  EXPECT_EQ(S_sfx[11].priority, 118);
  // Exclusive rows.
  for (int i = 1; i < NUMFIXEDSFX; ++i) {
    // These ranges make 2 + 15 + 6 = 23 exclusive rows; every other fixed row must hold 0.
    const bool exclusive = i == 32 || i == 33 || (i >= 36 && i <= 50) || (i >= 75 && i <= 80);
    EXPECT_EQ(S_sfx[i].exclusive, exclusive ? 1 : 0) << i;
    EXPECT_LE(strlen(S_sfx[i].name), 6u) << i;
    // The bitwise or is zero just when both fields are. Rows added while running hold -1 in them
    // instead.
    EXPECT_EQ(S_sfx[i].reserved1 | S_sfx[i].reserved2, 0) << i;
    EXPECT_EQ(S_sfx[i].data, nullptr) << i;
    if (i != sfx_chgun) {
      EXPECT_EQ(S_sfx[i].link, nullptr) << i;
      EXPECT_EQ(S_sfx[i].pitch, -1) << i;
      EXPECT_EQ(S_sfx[i].volume, -1) << i;
    }
  }
  // The one fixed row that borrows another's sound: it links to the pistol with its own pitch and
  // volume, which is why the loop above leaves it out.
  EXPECT_EQ(S_sfx[sfx_chgun].link, &S_sfx[sfx_pistol]);
  EXPECT_EQ(S_sfx[sfx_chgun].pitch, 150);
  EXPECT_EQ(S_sfx[sfx_chgun].volume, 0);
  // Skin sound slots.
  const char* slots[NUMSKINSOUNDS] = {"plpain", "slop", "oof", "pldeth", "pdiehi",
                                      "noway", "punch", "radio", "jump", "ouch"};
  int found = 0;
  for (int i = 1; i < NUMFIXEDSFX; ++i) {
    // A negative slot means that a skin cannot replace this sound. The others index the list
    // above, so its order matters.
    if (S_sfx[i].skinslot < 0) continue;
    ASSERT_LT(S_sfx[i].skinslot, NUMSKINSOUNDS);
    EXPECT_STREQ(S_sfx[i].name, slots[S_sfx[i].skinslot]);
    ++found;
  }
  EXPECT_EQ(found, NUMSKINSOUNDS);
  for (int i = sfx_freeslot0; i < NUMSFX; ++i) EXPECT_EQ(S_sfx[i].name, nullptr) << i;
}

TEST_F(SoundTables, MusicRows) {
  EXPECT_EQ(S_music[0].name, nullptr);
  int stems = 0;
  for (int i = 1; i < NUMMUSIC; ++i) {
    if (!S_music[i].name) continue;
    ++stems;
    // "D_" and six characters fill the eight that a lump name can have.
    EXPECT_LE(strlen(S_music[i].name), 6u) << i;
  }
  EXPECT_EQ(stems, 67);
  for (int i = 1; i < mus_firstfree; ++i) EXPECT_NE(S_music[i].name, nullptr) << i;
  // Rows the engine picks by number: episodes, map-numbered levels, titles.
  EXPECT_STREQ(S_music[(1 - 1) * 9 + 1].name, "e1m1");
  // The row is (episode - 1) * 9 + map, here 18 + 9 = 27. Numbered maps start after row 32, so
  // map32 is row 64. Inserting a row among these would shift the music of every later level.
  EXPECT_STREQ(S_music[(3 - 1) * 9 + 9].name, "e3m9");
  EXPECT_STREQ(S_music[32 + 1].name, "map01");
  EXPECT_STREQ(S_music[32 + 32].name, "map32");
  EXPECT_STREQ(S_music[29].name, "title");
  EXPECT_STREQ(S_music[66].name, "title2");
}

TEST_F(SoundTables, RuntimeSoundRowsFillUpAndEmpty) {
  const int first = S_AddSoundFx("skinpain", 1);
  EXPECT_EQ(first, sfx_freeslot0);
  // A reference into the table, so it shows the row as the call left it.
  const SfxInfo& row = S_sfx[first];
  EXPECT_STREQ(row.name, "skinpa");  // at most six characters
  EXPECT_EQ(row.exclusive, 1);
  EXPECT_EQ(row.priority, 60);
  EXPECT_EQ(row.link, nullptr);
  EXPECT_EQ(row.pitch, -1);
  EXPECT_EQ(row.volume, -1);
  EXPECT_EQ(row.skinslot, -1);
  EXPECT_EQ(row.reserved1, -1);
  EXPECT_EQ(row.reserved2, -1);
  EXPECT_EQ(S_AddSoundFx("two", 0), first + 1);

  // A removed row is reused; fixed rows cannot be removed.
  S_RemoveSoundFx(first);
  EXPECT_EQ(S_sfx[first].name, nullptr);
  S_RemoveSoundFx(sfx_pistol);
  EXPECT_STREQ(S_sfx[sfx_pistol].name, "pistol");
  S_RemoveSoundFx(NUMSFX);  // out of range: nothing
  // The search starts from the first run-time row, so the gap is filled before any row after
  // "two".
  EXPECT_EQ(S_AddSoundFx("again", 0), first);

  // Fill every run-time row; the next one is refused with a message.
  while (S_AddSoundFx("fill", 0) != 0) {
  }
  for (int i = sfx_freeslot0; i < NUMSFX; ++i) EXPECT_NE(S_sfx[i].name, nullptr) << i;
  // Capturing starts after the loop, because the call that ended the loop has already printed the
  // same message once.
  harness::ConsoleCapture capture;
  EXPECT_EQ(S_AddSoundFx("over", 0), 0);
  EXPECT_EQ(capture.text(), "\2No more free sound slots\n");

  S_InitRuntimeSounds();
  for (int i = sfx_freeslot0; i < NUMSFX; ++i) EXPECT_EQ(S_sfx[i].name, nullptr) << i;
  EXPECT_STREQ(S_sfx[113].name, "floush");
}

TEST_F(SoundTables, RuntimeSoundCountIs320) {
  int added = 0;
  while (S_AddSoundFx("s", 0) != 0) ++added;
  EXPECT_EQ(added, 320);
}

TEST_F(SoundTables, RuntimeMusicRows) {
  harness::TempDir dir;
  wadwriter::Archive wad;
  // Both names use the full eight characters. "longstem" is cut to "longst", so its lump is
  // D_LONGST.
  wad.lumps.push_back({"D_FIGHTS", {1, 2, 3}});
  wad.lumps.push_back({"D_LONGST", {4}});
  const std::string path = dir.file("music.wad");
  ASSERT_TRUE(wad.write(path));
  WX_Init();
  // The null pointer ends the list of files.
  const char* paths[] = {path.c_str(), nullptr};
  ASSERT_GT(W_InitMultipleFiles(paths), 0);

  const int row = S_AddMusic("fights");
  EXPECT_EQ(row, mus_firstfree);
  EXPECT_STREQ(S_music[row].name, "fights");
  EXPECT_EQ(S_music[row].lump, W_CheckNumForName("D_FIGHTS"));
  // The lump name takes the first six characters of the stem.
  const int longer = S_AddMusic("longstem");
  EXPECT_EQ(longer, mus_firstfree + 1);
  EXPECT_EQ(S_music[longer].lump, W_CheckNumForName("D_LONGST"));
  // Finding ignores case; a known stem is not added twice.
  EXPECT_EQ(S_FindMusic("FIGHTS"), row);
  // The search covers the fixed rows as well, not just the added ones.
  EXPECT_EQ(S_FindMusic("E1M1"), 1);

  // A missing lump is fatal, and leaves no half-filled row.
  {
    harness::FatalTrap trap;
    EXPECT_THROW(S_AddMusic("nolump"), harness::FatalError);
  }
  // The row must still be free, since the loop below expects its first song to land there.
  EXPECT_EQ(S_music[mus_firstfree + 2].name, nullptr);

  // Fill the free rows; the next one is refused with a message.
  for (int i = mus_firstfree + 2; i <= mus_lastfree; ++i) EXPECT_EQ(S_AddMusic("fights"), i);
  harness::ConsoleCapture capture;
  EXPECT_EQ(S_AddMusic("fights"), 0);
  EXPECT_EQ(capture.text(), "All music slots are full!\n");
  // The last row lies beyond mus_lastfree and stays unnamed even when the free rows are full.
  EXPECT_EQ(S_music[NUMMUSIC - 1].name, nullptr);
}

}  // namespace
