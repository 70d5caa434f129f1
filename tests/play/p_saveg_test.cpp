// The saved-game writer: the header, the five chunks with their lengths,
// player and object records whose references match records, the dated
// file name, the buffer growth; the save entry's refusals and failures; and
// the real program saving the sample's first level into its save folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include <glib.h>

#include "core/command.h"
#include "core/m_misc.h"
#include "core/z_zone.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "p_world.h"
#include "play/p_saveg.h"
#include "play/p_setup.h"
#include "savefile.h"

using namespace playworld;

namespace {

// The result of one P_SaveGameEx call, copied into containers by save() so that the tests can read
// it after the zone buffer is gone. It stays empty when the writer returned no buffer.
struct Saved {
  std::string name;
  std::vector<uint8_t> file;
};

Saved save(const char* description, size_t namesize = 128) {
  Saved s;
  // Filled with letters instead of zeros, so the name reads back correctly only if the writer ends
  // it itself.
  std::vector<char> name(namesize, 'x');
  size_t length = 0;
  uint8_t* buffer = nullptr;
  // Only the non-fatal checks can be used in this function, because a fatal one returns without a
  // value; the null buffer is therefore handled by hand below.
  EXPECT_EQ(P_SaveGameEx(description, name.data(), namesize, &length, &buffer), 1);
  if (!buffer) return s;
  s.name = name.data();
  s.file.assign(buffer, buffer + length);
  // The buffer belongs to the caller once the writer returns, and it must go back to the zone
  // after the copy.
  Z_Free(buffer);
  EXPECT_EQ(SaveBlock, nullptr);
  return s;
}

struct SaveTest : ::testing::Test {
  TableGuard guard;
  harness::TempDir dir;
  char location[sizeof SaveGameLocation];
  // A member and not a local, so the address handed to P_SpawnPlayer stays valid for the whole
  // test.
  MapThing start{};
  void SetUp() override {
    // The save folder is a global buffer; its old contents are kept here for TearDown, and the
    // tests write into a temporary folder.
    std::memcpy(location, SaveGameLocation, sizeof location);
    g_strlcpy(SaveGameLocation, dir.path.c_str(), sizeof SaveGameLocation);
    wadwriter::Map m;
    m.addRect(m.addSector({0, 128}), 0, 0, 1024, 512);
    // No slot is in the game while the map loads. Slot 0 joins afterwards and its body is spawned
    // by hand, so the tests know exactly which objects exist.
    for (int i = 0; i < MAXPLAYERS; ++i) playeringame[i] = 0;
    load(m);
    defineTestTypes();
    players[0] = Player{};
    playeringame[0] = 1;
    start = MapThing{100, 100, 0, 0, 1, 7, nullptr};
    P_SpawnPlayer(&start);
  }
  void TearDown() override {
    std::memcpy(SaveGameLocation, location, sizeof location);
    playeringame[0] = 0;
  }
};

}  // namespace

TEST_F(SaveTest, TheFileIsAHeaderAndFiveChunksWhoseReferencesMatchRecords) {
  MapObject* a = spawn(300, 300, T_SOLID);
  MapObject* b = spawn(400, 300, T_SOLID);
  MapObject* gone = spawn(500, 300, T_SOLID);
  MapObject* still = spawn(600, 300, T_SOLID);
  // The object stays in the thinker ring but no longer has the object think function, which is
  // what decides whether it gets a record.
  still->thinker.function = reinterpret_cast<ThinkFunction>(&P_MobjNullThinker);
  P_SetTarget(&a->target, players[0].mo);
  P_SetTarget(&a->tracer, b);
  // The reference has to be taken before the removal, so that b still points at an object that is
  // out of the world when the file is written.
  P_SetTarget(&b->target, gone);
  P_RemoveMobj(gone);  // held by b, no longer in the world
  P_SetTarget(&players[0].attacker, a);
  players[0].readyweapon = 3;
  players[0].health = 77;

  const Saved s = save("My Save: 1-A!");
  const std::vector<uint8_t>& f = s.file;
  ASSERT_GT(f.size(), savefile::HEADER);
  // The header fields lie back to back: 24, 16, 64, 4 and 32 bytes, which end at offset 140.
  EXPECT_EQ(savefile::text(f, 0, 24), "Vantor 1.0a Save Game");
  EXPECT_EQ(savefile::text(f, 24, 16), "version 200");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the text after the bracket open.
  EXPECT_EQ(savefile::text(f, 40, 64).rfind("Vantor 1.0a \"Roasted Parsnip\" (", 0), 0u);
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 104, f.begin() + 108), (std::vector<uint8_t>{1, 0, 'a', 200}));
  EXPECT_EQ(savefile::text(f, 108, 32), "My Save: 1-A!");

  std::string error;
  const auto cs = savefile::chunks(f, error);
  ASSERT_EQ(error, "");
  std::vector<std::string> tags;
  for (const auto& c : cs) tags.push_back(c.tag);
  ASSERT_EQ(tags, (std::vector<std::string>{"gWAD", "cVAR", "gLVL", "pLCL", "mOBJ"}));
  // The last chunk must end on the last byte of the file, with nothing behind it.
  EXPECT_EQ(cs.back().body + cs.back().length, f.size());

  // The level: the map's name, the clock, skill, episode and map, the
  // random position.
  const auto* lvl = savefile::find(cs, "gLVL");
  // A named map adds 16 bytes in front of the rest: 8 that begin with mCMP and 8 for the name. The
  // unnamed map in a later test gives 65 - 16 = 49.
  EXPECT_EQ(lvl->length, 65u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[lvl->body]), 4), "mCMP");
  EXPECT_EQ(savefile::text(f, lvl->body + 8, 8), "MAP01");

  // Players: 32 records; slot 0's body and attacker are records, the
  // others' references are none.
  const auto* pl = savefile::find(cs, "pLCL");
  ASSERT_EQ(pl->length, 2 + 32 * savefile::PLAYERRECORD);
  // The record count is stored in two bytes, low byte first, ahead of the records.
  EXPECT_EQ(f[pl->body] | f[pl->body + 1] << 8, 32);
  const size_t p0 = pl->body + 2;
  // References are 64-bit ids and 0 stands for none. The first four of each player record take
  // bytes 0 to 31, which is why the loop over the empty slots steps by 8.
  const int64_t bodyId = savefile::i64(f, p0), attackerId = savefile::i64(f, p0 + 8);
  EXPECT_NE(bodyId, 0);
  EXPECT_EQ(savefile::i32(f, p0 + 49), 77);
  // The ready weapon is written as text, a number sign and the index, so weapon 3 reads as #3.
  EXPECT_EQ(savefile::text(f, p0 + 70, 24), "#3");
  for (int slot = 1; slot < 32; ++slot)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(savefile::i64(f, p0 + slot * savefile::PLAYERRECORD + k * 8), 0);

  // Objects: one record for each thinking object; every id in the file names
  // a record; the removed object and the still one are not recorded.
  const auto* mo = savefile::find(cs, "mOBJ");
  ASSERT_EQ(mo->length % savefile::OBJECTRECORD, 0u);
  // Keyed by id, so two records with the same id would collapse into one and the size would fall
  // short of the number of thinking objects.
  std::map<int64_t, size_t> records;
  for (size_t at : savefile::objects(*mo)) records[savefile::i64(f, at)] = at;
  size_t thinking = 0;
  for (Thinker* t : ring()) thinking += t->function == mobjThinkFunction();
  EXPECT_EQ(records.size(), thinking);
  EXPECT_EQ(records.size(), 3u);  // the body, a and b
  ASSERT_TRUE(records.count(bodyId));
  ASSERT_TRUE(records.count(attackerId));
  EXPECT_EQ(savefile::i32(f, records[bodyId] + 100), 0);       // player slot
  EXPECT_EQ(savefile::i32(f, records[attackerId] + 100), -1);  // not a body
  EXPECT_EQ(savefile::text(f, records[bodyId] + 32, 24), "MT_PLAYER");
  EXPECT_EQ(savefile::i64(f, records[attackerId] + 236), bodyId);  // a's target
  const int64_t tracerId = savefile::i64(f, records[attackerId] + 228);
  ASSERT_TRUE(records.count(tracerId));
  // A reference to an object without a record is written as 0, so no id in the file is left
  // pointing at nothing.
  EXPECT_EQ(savefile::i64(f, records[tracerId] + 236), 0);  // b's removed target
  EXPECT_EQ(savefile::i32(f, records[tracerId] + 172), 400 * U);
  EXPECT_EQ(savefile::i32(f, records[tracerId] + 264), -1);  // no spawn point
}

TEST_F(SaveTest, FileNamesKeepLowerCaseLettersDigitsAndDashes) {
  struct Case {
    const char* description;
    const char* filtered;
  };
  // Capitals become small letters, and spaces and other signs drop out. The forty digits are cut
  // to 31 in the name, while the header field keeps 32. The second case leaves nothing between the
  // two underscores.
  const Case cases[] = {{"My-Save!", "my-save"}, {"  ?!  ", ""}, {"ABC def 123", "abcdef123"},
                        {"0123456789012345678901234567890123456789", "0123456789012345678901234567890"}};
  for (const Case& c : cases) {
    const Saved s = save(c.description);
    const std::regex pattern(dir.path + "/[0-9]{12}_" + c.filtered + "_10a\\.vsv");
    EXPECT_TRUE(std::regex_match(s.name, pattern)) << s.name;
    // The header keeps the description as given, cut to its field.
    EXPECT_EQ(savefile::text(s.file, 108, 32), std::string(c.description).substr(0, 32));
  }
  // A folder whose name does not fit the name buffer is refused.
  std::vector<char> name(16, 'x');
  size_t length = 99;
  uint8_t* buffer = nullptr;
  harness::ConsoleCapture console;
  EXPECT_EQ(P_SaveGameEx("x", name.data(), name.size(), &length, &buffer), 0);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_NE(console.text().find("too long"), std::string::npos);
}

TEST_F(SaveTest, AnEmptyLevelAndAnUnnamedMapGiveTheShortChunks) {
  // This takes the player's body out as well, so the object chunk is still written but has length
  // 0.
  for (Thinker* t : ring())
    if (t->function == mobjThinkFunction()) P_RemoveMobj(reinterpret_cast<MapObject*>(t));
  char* named = levelmapname;
  levelmapname = nullptr;
  const Saved s = save("x");
  // Put back before the first fatal check, which could otherwise leave the test with the global
  // still null.
  levelmapname = named;
  std::string error;
  const auto cs = savefile::chunks(s.file, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(savefile::find(cs, "mOBJ")->length, 0u);
  const auto* lvl = savefile::find(cs, "gLVL");
  EXPECT_EQ(lvl->length, 49u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.file[lvl->body]), 4), "mGTK");
}

TEST_F(SaveTest, RoomIsMadeExactlyWhenARequestPassesTheBlockEnd) {
  SaveStart = static_cast<uint8_t*>(Z_Malloc(512, PU_STATIC, nullptr));
  SaveLimit = 512;
  for (int i = 0; i < 500; ++i) SaveStart[i] = static_cast<uint8_t>(i);
  // With 500 of 512 bytes used, 12 are left: a request for 12 ends exactly at the limit and
  // changes nothing, while 13 would pass it by one.
  SaveBlock = SaveStart + 500;
  uint8_t* const first = SaveStart;
  P_CheckSizeEx(12);
  EXPECT_EQ(SaveStart, first);
  EXPECT_EQ(SaveLimit, 512u);
  P_CheckSizeEx(13);
  EXPECT_EQ(SaveLimit, 1024u);
  // The block may move when it grows, so the write position has to keep its distance from the
  // start, not its address.
  EXPECT_EQ(SaveBlock - SaveStart, 500);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(SaveStart[i], static_cast<uint8_t>(i));
  P_CheckSizeEx(3000);
  // The old limit plus the request is rounded down to a multiple of 512 and one more 512 is added:
  // 4024 becomes 3584, then 4096. The request for 13 went the same way, 525 to 512 to 1024.
  EXPECT_EQ(SaveLimit, (1024u + 3000u) / 512 * 512 + 512);
  Z_Free(SaveStart);
  // The writer's globals must not keep pointing at the freed block; save() also expects SaveBlock
  // to be null after a run.
  SaveStart = SaveBlock = nullptr;
  SaveLimit = 0;
}

TEST_F(SaveTest, TheSaveEntryRefusesOutsideAGameKeepsAPendingExitAndReportsAFailedWrite) {
  harness::ConsoleCapture console;
  const int32_t state = gamestate, action = gameaction;

  gamestate = GS_NULL;
  G_DoSaveGame(0, "x");
  EXPECT_NE(console.text().find("You can't save the game if you are not inside of a game!"), std::string::npos);

  console.clear();
  gamestate = GS_LEVEL;
  // Saving must leave an action that is already pending in place, or the level's exit would be
  // lost.
  gameaction = ga_completed;  // the level ends in this tic
  G_DoSaveGame(0, "x");
  EXPECT_NE(console.text().find("G_DoSaveGame: Game saved!"), std::string::npos) << console.text();
  EXPECT_EQ(gameaction, ga_completed);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) files += e.path().extension() == ".vsv";
  // One file in the folder also shows that the refused call above wrote none.
  EXPECT_EQ(files, 1);

  // A save folder that is a file: the write fails and says so.
  console.clear();
  dir.write("blocked", "");
  // A path that runs through a plain file cannot be opened by any user, whereas missing write
  // permission would not stop an administrator.
  g_strlcpy(SaveGameLocation, dir.file("blocked").c_str(), sizeof SaveGameLocation);
  G_DoSaveGame(0, "x");
  EXPECT_EQ(console.text().find("Game saved!"), std::string::npos);
  EXPECT_NE(console.text().find("Could not write"), std::string::npos);

  gamestate = state;
  gameaction = action;
}

// ---- The real program ---------------------------------------------------------

namespace {

// Gives back an empty vector if the file cannot be opened.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ProgramSave : ::testing::Test {
  harness::TempDir dir;
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running as well, so these tests need a display
    // but do not fail without one.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
  harness::RunResult run() {
    // The script drives the game without input: it lets the level run for 35 tics, saves into slot
    // 0 and leaves a few more tics for the save before quitting.
    dir.write("autoexec.cfg", "wait 35\nsave 0 My-Save!\nwait 2\nquit\n");
    return harness::runVantor({"-iwad", harness::buildDir() + "/vantorsample.wad", "+map", "E1M1"}, dir.path, {}, 120);
  }
};

}  // namespace

TEST_F(ProgramSave, SavingTheFirstLevelWritesAFileTheParserCanWalk) {
  const harness::RunResult r = run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("G_DoSaveGame: Game saved!"), std::string::npos) << r.out;

  // The save folder is the per-user directory the configuration went to.
  std::vector<std::string> saves;
  // The search goes through all subfolders, so a save written to the wrong place is found too and
  // then fails the path check below.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path))
    if (e.path().extension() == ".vsv") saves.push_back(e.path().string());
  ASSERT_EQ(saves.size(), 1u) << r.out;
  EXPECT_TRUE(std::regex_match(saves[0], std::regex(dir.path + "/\\.vantor/[0-9]{12}_my-save_10a\\.vsv"))) << saves[0];

  const std::vector<uint8_t> f = readFile(saves[0]);
  std::string error;
  const auto cs = savefile::chunks(f, error);
  ASSERT_EQ(error, "");
  std::vector<std::string> tags;
  for (const auto& c : cs) tags.push_back(c.tag);
  ASSERT_EQ(tags, (std::vector<std::string>{"gWAD", "cVAR", "gLVL", "pLCL", "mOBJ"}));
  EXPECT_EQ(cs.back().body + cs.back().length, f.size());

  // The archives: the sample (its name cut to 8), not the resource archive.
  const auto* wad = savefile::find(cs, "gWAD");
  ASSERT_EQ(wad->length, 28u);
  EXPECT_EQ(savefile::text(f, wad->body, 8), "VANTORSA");
  EXPECT_EQ(savefile::text(f, wad->body + 8, 4), ".wad");

  // Saved variables, as name and text pairs.
  const auto* cvar = savefile::find(cs, "cVAR");
  std::set<std::string> names;
  // Each string ends with a zero byte, hence the extra 1 in each step: fastmonsters takes 12 + 1 =
  // 13 bytes. An empty value still takes one byte.
  for (size_t at = cvar->body; at < cvar->body + cvar->length;) {
    const std::string n = reinterpret_cast<const char*>(&f[at]);
    at += n.size() + 1;
    const std::string v = reinterpret_cast<const char*>(&f[at]);
    at += v.size() + 1;
    names.insert(n);
  }
  EXPECT_TRUE(names.count("fastmonsters"));
  EXPECT_FALSE(names.count("dc_classicmeleerange"));

  const auto* pl = savefile::find(cs, "pLCL");
  ASSERT_EQ(pl->length, 2 + 32 * savefile::PLAYERRECORD);
  // The first reference of slot 0, right behind the two count bytes, is the player's body; the
  // loop below looks for the record with that id.
  const int64_t bodyId = savefile::i64(f, pl->body + 2);
  const auto* mo = savefile::find(cs, "mOBJ");
  ASSERT_EQ(mo->length % savefile::OBJECTRECORD, 0u);
  bool bodyFound = false;
  int monsters = 0;
  for (size_t at : savefile::objects(*mo)) {
    if (savefile::i64(f, at) == bodyId) {
      bodyFound = true;
      EXPECT_EQ(savefile::i32(f, at + 100), 0);
    }
    monsters += savefile::text(f, at + 32, 24) == "MT_TROOP";
  }
  EXPECT_TRUE(bodyFound);
  // At least one monster shows that the level's own things were saved and not just the player.
  EXPECT_GE(monsters, 1);
}

TEST_F(ProgramSave, AnUnwritableSaveFolderReportsFailureAndTheGameGoesOn) {
  // The per-user directory is a file: nothing can be written under it.
  dir.write(".vantor", "");
  const harness::RunResult r = run();
  // A status of 0 means that the script got past the failed save to its quit line.
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("Game saved!"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Could not write"), std::string::npos) << r.out;
}

namespace {
// The command handler is a plain function without a context argument, so it leaves its findings in
// this variable.
std::vector<std::string> loads;
void recordLoad() { loads.push_back(std::string(COM_Argv(0)) + " " + COM_Argv(1)); }
}  // namespace

TEST(LoadGame, QueuesALoadLineAndNothingIsRead) {
  COM_Init();
  COM_AddCommand("load", recordLoad);
  G_LoadGame(3);
  COM_BufExecute();
  EXPECT_EQ(loads, std::vector<std::string>{"load 3"});
  EXPECT_EQ(P_LoadGame(), 0);
  EXPECT_EQ(P_LoadGameEx(), 0);
}
