// The extended archive layer: formats by extension, entry names, the lookup
// stack, reference-counted caching and agreement with the classic layer on
// which archives are sound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures.h"
#include "harness.h"
#include "platform/i_system.h"
#include "core/m_argv.h"
#include "core/w_wad.h"
#include "core/w_wadex.h"
#include "wadwriter.h"
#include "core/z_zone.h"

using wadwriter::Archive;
using harness::setLE32;
using harness::writeBytes;
using wadwriter::Bytes;

namespace {

// Teardown runs the base class first and then looks at both ends of the stack, so each test here
// also checks that nothing is left on it, whatever the test itself pushed.
struct WXTest : harness::ArchiveTest {
  void TearDown() override {
    harness::ArchiveTest::TearDown();
    // Unloading every archive empties the lookup stack.
    EXPECT_EQ(l_FirstVWAD, nullptr);
    EXPECT_EQ(l_LastVWAD, nullptr);
  }
  // Writes the bytes into the test's own directory and loads them by full path. A refused file
  // comes back as null, so callers that expect success have to assert on it.
  WXWad* loadFile(const std::string& name, const Bytes& data) {
    writeBytes(dir.file(name), data);
    return WX_LoadWAD(dir.file(name).c_str());
  }
  // With push set, the archive goes on the newest end of the stack, where searches with a null
  // archive can find it. Without it, the archive is loaded but can be reached only through the
  // returned pointer.
  WXWad* loadArchive(const std::string& name, const Archive& a, bool push = true) {
    WXWad* wad = loadFile(name, a.bytes());
    if (wad && push) WX_VirtualPushPop(wad, 0, 1);
    return wad;
  }
};

std::string entryText(WXEntry* entry) {
  const char* data = static_cast<const char*>(WX_CacheEntry(entry));
  if (!data) return "<none>";
  std::string text(data, WX_GetEntrySize(entry));
  WX_UseEntry(entry, 0);
  return text;
}

// The extension decides how a file is read. Three letters are compared, so "WADX" counts as a wad
// while "wa" is too short and becomes a plain lump.
TEST_F(WXTest, FormatIsChosenByTheFirstThreeLettersOfTheExtension) {
  Archive a;
  a.add("INSIDE", "x");
  struct Case {
    const char* file;
    bool archive;
    int format;
    const char* entry;  // single-lump and patch files: the one entry's name
  };
  // A name without a dot is its own extension: "wadfile" starts with "wad" and is read as an
  // archive, "noext" matches nothing and is a lump. Just the last extension is cut from the entry
  // name, so "a.b.mus" gives "A.B". Patch files get the fixed name DEHACKED whatever the file is
  // called.
  const Case cases[] = {
      {"song.lmp", false, WXF_LUMP, "SONG"},      {"SONG.LMP", false, WXF_LUMP, "SONG"},
      {"a.b.mus", false, WXF_LUMP, "A.B"},        {"noext", false, WXF_LUMP, "NOEXT"},
      {"fix.deh", false, WXF_DEH, "DEHACKED"},    {"fix.DEHACKED", false, WXF_DEH, "DEHACKED"},
      {"game.wad", true, WXF_WAD, "INSIDE"},      {"game.WADX", true, WXF_WAD, "INSIDE"},
      {"wadfile", true, WXF_WAD, "INSIDE"},       {"x.wa", false, WXF_LUMP, "X"},
  };
  for (const Case& c : cases) {
    // Files that are not archives hold two raw bytes, and the whole file must come back as the
    // data of the one entry.
    WXWad* wad = loadFile(c.file, c.archive ? a.bytes() : Bytes{'h', 'i'});
    ASSERT_NE(wad, nullptr) << c.file;
    EXPECT_EQ(wad->format, c.format) << c.file;
    ASSERT_EQ(wad->numentries, 1u) << c.file;
    EXPECT_STREQ(wad->entries[0].name, c.entry) << c.file;
    EXPECT_STREQ(wad->basename, c.file);
    if (!c.archive) {
      EXPECT_EQ(entryText(&wad->entries[0]), "hi");
    }
    WX_UnLoadWAD(wad);
  }
}

TEST_F(WXTest, ArchiveNamesAreUpperCasedAndTheTopBitIsAFlag) {
  Archive a;
  a.add("lower", "1").add("MiXeD", "2").add("EIGHTCHR", "3");
  Bytes b = a.bytes();
  // The directory is the last part of the file, with 16 bytes for each of the three lumps.
  const size_t dir = b.size() - 3 * 16;
  // Record 1 starts 16 bytes into the directory and its name 8 bytes into the record. Setting the
  // top bit turns 'm' (0x6D) into 0xED; the loader has to move that bit into the flags and still
  // produce MIXED.
  b[dir + 16 + 8] = static_cast<uint8_t>('m' | 0x80);
  WXWad* wad = loadFile("names.wad", b);
  ASSERT_NE(wad, nullptr);
  EXPECT_STREQ(wad->entries[0].name, "LOWER");
  EXPECT_EQ(wad->entries[0].flags, 0u);
  EXPECT_STREQ(wad->entries[1].name, "MIXED");
  EXPECT_EQ(wad->entries[1].flags, WXEF_HIGHBIT);
  // Eight letters fill the name field in the file and leave no room for a terminator, so the
  // loaded name must add its own.
  EXPECT_STREQ(wad->entries[2].name, "EIGHTCHR");
  EXPECT_EQ(wad->entries[2].hash, WX_Hash("eightchr"));
  EXPECT_EQ(WX_EntryForName(wad, "mixed", 0), &wad->entries[1]);
  // A buffer of four takes three letters and the terminator.
  char name[4];
  WX_GetEntryName(&wad->entries[2], name, sizeof name);
  EXPECT_STREQ(name, "EIG");
}

// Direction matters within one archive as well as between archives: DUP occurs twice in the older
// file, and a backward search returns the later copy, a forward search the earlier one.
TEST_F(WXTest, StackResolvesNewestOrOldestAndNamesIgnoreCase) {
  Archive older, newer;
  older.add("SHARED", "old").add("ONLYOLD", "o").add("DUP", "dup1").add("DUP", "dup2");
  newer.add("SHARED", "new").add("LONGNAME", "l");
  WXWad* a = loadArchive("older.wad", older);
  WXWad* b = loadArchive("newer.wad", newer);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(l_FirstVWAD, a);
  EXPECT_EQ(l_LastVWAD, b);
  struct Case {
    const char* name;
    int forward;
    const char* text;
  };
  // Names must match in full. LONGNAMEX is not cut to eight letters to hit LONGNAME, and LONGNAM
  // does not match as a prefix.
  const Case cases[] = {
      {"SHARED", 0, "new"},  {"shared", 1, "old"},     {"ONLYOLD", 0, "o"},      {"DUP", 0, "dup2"},
      {"DUP", 1, "dup1"},    {"LongName", 0, "l"},     {"LONGNAMEX", 0, "<none>"}, {"LONGNAM", 0, "<none>"},
      {"NOTHERE", 1, "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(entryText(WX_EntryForName(nullptr, c.name, c.forward)), c.text) << c.name;
  // Naming an archive limits the search to it, so the newer SHARED is not seen here and the older
  // archive's ONLYOLD is not found through b.
  EXPECT_EQ(entryText(WX_EntryForName(a, "SHARED", 0)), "old");
  EXPECT_EQ(WX_EntryForName(b, "ONLYOLD", 0), nullptr);
  EXPECT_EQ(WX_EntryForName(nullptr, nullptr, 0), nullptr);
}

// The second argument selects push (0) or pop (1), the third the newest end (1) or the oldest (0).
// The result is 1 if the stack changed and 0 if there was nothing to do.
TEST_F(WXTest, PushAndPopKeepBothEndsRight) {
  Archive x;
  x.add("X", "x");
  WXWad* a = loadArchive("a.wad", x, false);
  WXWad* b = loadArchive("b.wad", x, false);
  WXWad* c = loadArchive("c.wad", x, false);
  EXPECT_EQ(WX_VirtualPushPop(nullptr, 1, 1), 0);  // empty stack
  EXPECT_EQ(WX_VirtualPushPop(a, 0, 1), 1);
  EXPECT_EQ(WX_VirtualPushPop(a, 0, 1), 0);  // already on the stack
  EXPECT_EQ(WX_VirtualPushPop(b, 0, 1), 1);
  EXPECT_EQ(WX_VirtualPushPop(c, 0, 0), 1);  // at the oldest end
  // Oldest to newest: c, a, b.
  EXPECT_EQ(l_FirstVWAD, c);
  EXPECT_EQ(l_LastVWAD, b);
  // Links read against their names: vprev leads to the newer neighbour and vnext to the older one.
  // Code that walks from l_FirstVWAD must therefore follow vprev.
  EXPECT_EQ(c->vprev, a);
  EXPECT_EQ(a->vprev, b);
  EXPECT_EQ(b->vnext, a);
  EXPECT_EQ(WX_VirtualPushPop(a, 1, 1), 1);  // from the middle
  EXPECT_EQ(c->vprev, b);
  EXPECT_EQ(b->vnext, c);
  EXPECT_EQ(WX_VirtualPushPop(a, 1, 1), 0);
  // A pop without an archive takes whatever sits at the chosen end. With a gone the stack is c, b,
  // so this removes b and leaves c as both ends.
  EXPECT_EQ(WX_VirtualPushPop(nullptr, 1, 1), 1);  // newest: b
  EXPECT_EQ(l_LastVWAD, c);
  EXPECT_EQ(l_FirstVWAD, c);
  EXPECT_EQ(WX_VirtualPushPop(nullptr, 1, 0), 1);
  EXPECT_EQ(l_FirstVWAD, nullptr);
  EXPECT_EQ(l_LastVWAD, nullptr);
  // Unloading a member takes it off the stack and out of the list.
  WX_VirtualPushPop(b, 0, 1);
  WX_VirtualPushPop(c, 0, 1);
  WX_UnLoadWAD(c);
  EXPECT_EQ(l_LastVWAD, b);
  EXPECT_EQ(b->vprev, nullptr);
  // The list of loaded archives is separate from the stack and keeps load order. Archive a was
  // popped long ago but is still loaded, so it stays at the head with b after it.
  EXPECT_EQ(l_FirstWAD, a);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->next, nullptr);
}

TEST_F(WXTest, CachedDataLivesWhileReferenced) {
  Archive a;
  a.add("MUSIC", "notes");
  WXWad* wad = loadArchive("m.wad", a);
  WXEntry* entry = WX_EntryForName(nullptr, "MUSIC", 0);
  ASSERT_NE(entry, nullptr);
  // The first call loads the data and the second hands out the same block, each adding one
  // reference. Two calls therefore need two releases.
  void* first = WX_CacheEntry(entry);
  EXPECT_EQ(WX_CacheEntry(entry), first);
  EXPECT_EQ(entry->refcount, 2);
  EXPECT_EQ(WX_UseEntry(entry, 0), 1);
  EXPECT_EQ(WX_ClearUnused(), 0u);
  EXPECT_EQ(entry->data, first);
  // Dropping the last reference does not free the data at once. It stays until WX_ClearUnused
  // runs, which is why that call now reports one entry released.
  EXPECT_EQ(WX_UseEntry(entry, 0), 0);
  EXPECT_EQ(WX_ClearUnused(), 1u);
  EXPECT_EQ(entry->data, nullptr);
  // A released entry can be cached again from its archive. The helper returns its reference, so
  // the next line counts from zero to one.
  EXPECT_EQ(entryText(entry), "notes");
  EXPECT_EQ(WX_UseEntry(entry, 1), 1);
  EXPECT_EQ(WX_UseEntry(nullptr, 1), 0);
  EXPECT_EQ(WX_CacheEntry(nullptr), nullptr);
  (void)wad;
}

TEST_F(WXTest, ZoneShortageReleasesUnreferencedEntries) {
  // The comma expression deletes the old zone before making the small one. Blocks from the old
  // zone are gone after that, so WX_Init has to run again before anything is loaded.
  l_MainZone = (ZP_DeleteZone(l_MainZone), ZP_NewZone(64 * 1024));
  WX_Init();
  Archive a;
  a.add("BIG", Bytes(20000, 1)).add("HELD", Bytes(4000, 2));
  loadArchive("z.wad", a);
  WXEntry* big = WX_EntryForName(nullptr, "BIG", 0);
  WXEntry* held = WX_EntryForName(nullptr, "HELD", 0);
  WX_CacheEntry(held);
  WX_CacheEntry(big);
  // BIG is now cached without a reference and HELD still has one. This difference decides which of
  // them the shortage may take.
  WX_UseEntry(big, 0);
  devparm = 1;
  // The release message is looked for in console output, so devparm and the capture must both be
  // in place before the allocation that causes the shortage.
  harness::ConsoleCapture capture;
  // Fits only once the unreferenced entry has gone.
  Z_Malloc(40000, PU_STATIC, nullptr);
  EXPECT_EQ(big->data, nullptr);
  ASSERT_NE(held->data, nullptr);
  // Reading the last byte shows that the whole held block survived, not just its start.
  EXPECT_EQ(static_cast<uint8_t*>(held->data)[3999], 2);
  EXPECT_NE(capture.text().find("freed 1 lumps"), std::string::npos) << capture.text();
}

// An entry with no room is refused (NULL), not a fatal error, once the
// unreferenced entries have been let go for it.
TEST_F(WXTest, EntryWithoutRoomIsRefusedAfterReleasingUnusedOnes) {
  l_MainZone = (ZP_DeleteZone(l_MainZone), ZP_NewZone(64 * 1024));
  WX_Init();
  Archive a;
  // The sizes are chosen against a zone of 65536 bytes. HELD, BIG and LARGE need 74000 together,
  // but LARGE fits beside HELD at 54000 once BIG is gone. HUGE and HELD need 67000, so HUGE cannot
  // fit while HELD is referenced.
  a.add("HELD", Bytes(4000, 2)).add("BIG", Bytes(20000, 1)).add("LARGE", Bytes(50000, 3));
  a.add("HUGE", Bytes(63000, 4));
  loadArchive("r.wad", a);
  WXEntry* held = WX_EntryForName(nullptr, "HELD", 0);
  WXEntry* big = WX_EntryForName(nullptr, "BIG", 0);
  ASSERT_NE(WX_CacheEntry(held), nullptr);
  for (const char* name : {"HUGE", "LARGE"}) {
    // BIG is loaded again on each pass because the previous pass pushed it out. Without this the
    // second name would find nothing to release.
    ASSERT_NE(WX_CacheEntry(big), nullptr);
    WX_UseEntry(big, 0);
    WXEntry* entry = WX_EntryForName(nullptr, name, 0);
    const auto* data = static_cast<const uint8_t*>(WX_CacheEntry(entry));
    EXPECT_EQ(big->data, nullptr) << name;  // let go to make room
    EXPECT_EQ(static_cast<uint8_t*>(held->data)[3999], 2) << name;
    if (std::string(name) == "HUGE") {
      EXPECT_EQ(data, nullptr);
      // A refused load must not count as a reference, or the entry would look in use with no data
      // behind it.
      EXPECT_EQ(entry->refcount, 0);
    } else {
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(data[49999], 3);
    }
  }
}

TEST_F(WXTest, EntryWalkIsBoundedByTheEndMark) {
  Archive a;
  a.add("A", "1").add("B", "2").add("C", "3");
  WXWad* wad = loadArchive("w.wad", a);
  // Index -2 asks for the end mark, one past the last entry. It serves as a limit for comparing
  // and is not an entry to read.
  WXEntry* end = WX_GetNumEntry(wad, -2);
  std::string names;
  for (WXEntry* e = WX_GetNumEntry(wad, 0); e && e != end; e = WX_RoveEntry(e, 1)) names += e->name;
  EXPECT_EQ(names, "ABC");
  // An index past the end is held to the last entry, unlike -1, which gives null.
  EXPECT_EQ(WX_GetNumEntry(wad, 99), &wad->entries[2]);
  EXPECT_EQ(WX_GetNumEntry(wad, -1), nullptr);
  EXPECT_EQ(WX_GetNumEntry(nullptr, 0), nullptr);
  // Three steps from entry 0 land exactly on the end mark, which is allowed. Four steps go beyond
  // it, and two steps back from entry 1 would be index -1; both give null.
  EXPECT_EQ(WX_RoveEntry(&wad->entries[0], 3), end);
  EXPECT_EQ(WX_RoveEntry(&wad->entries[0], 4), nullptr);
  EXPECT_EQ(WX_RoveEntry(&wad->entries[1], -2), nullptr);
  EXPECT_EQ(WX_RoveEntry(nullptr, 1), nullptr);
  void** pointer = nullptr;
  size_t* size = nullptr;
  // The caller receives the addresses of the archive's own fields, so writing through them changes
  // the archive. A single named archive has just index 0.
  EXPECT_EQ(WX_GetVirtualPrivateData(wad, 0, &pointer, &size), 1);
  EXPECT_EQ(pointer, &wad->privatedata);
  EXPECT_EQ(size, &wad->privatesize);
  EXPECT_EQ(WX_GetVirtualPrivateData(wad, 1, &pointer, &size), 0);
}

// Both layers take the same archives and refuse the same ones.
TEST_F(WXTest, BothLayersAgreeOnWhichArchivesAreSound) {
  Archive good;
  good.add("DATA", "0123456789abcdef").marker("MARK");
  const Bytes bytes = good.bytes();  // data at 12, directory at 28
  // Each broken case starts from a fresh copy of the sound file, so one change cannot leak into
  // the next case.
  auto with = [&](auto change) {
    Bytes b = bytes;
    change(b);
    return b;
  };
  struct Case {
    const char* label;
    Bytes data;
    bool sound;
  };
  // The sound file is 60 bytes: header 12, data 16, directory 32. A count of 3 needs 28 + 48 = 76
  // bytes, a directory offset of 61 lies past the end, and a lump of 50 bytes at 12 would end at
  // 62. The far marker is accepted because it has no data, so its position of 5000 is not held
  // against the file.
  const Case cases[] = {
      {"good", bytes, true},
      {"empty", Archive{}.bytes(), true},
      {"farmarker", with([](Bytes& b) { setLE32(b, 44, 5000); }), true},
      {"short", {'P', 'W', 'A', 'D', 1}, false},
      {"magic", with([](Bytes& b) { b[3] = 'X'; }), false},
      {"truncdir", with([](Bytes& b) { b.resize(b.size() - 1); }), false},
      {"count", with([](Bytes& b) { setLE32(b, 4, 3); }), false},
      {"negcount", with([](Bytes& b) { setLE32(b, 4, -2); }), false},
      {"offset", with([](Bytes& b) { setLE32(b, 8, 61); }), false},
      {"lumpend", with([](Bytes& b) { setLE32(b, 32, 50); }), false},
      {"lumppos", with([](Bytes& b) { setLE32(b, 28, -1); }), false},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.label) + ".wad";
    writeBytes(dir.file(name), c.data);
    WXWad* wx = WX_LoadWAD(dir.file(name).c_str());
    const int classic = W_LoadWadFile(dir.file(name).c_str());  // loads the extended copy too
    EXPECT_EQ(wx != nullptr, c.sound) << c.label;
    EXPECT_EQ(classic >= 0, c.sound) << c.label << " " << classic;
    if (wx) WX_UnLoadWAD(wx);
  }
}

TEST_F(WXTest, SearchListAndLocate) {
  devparm = 1;
  harness::ConsoleCapture capture;
  {
    // The inner scope ends the command line once WX_Init has read it; the lookups below use the
    // list that was built from it.
    harness::CommandLine line({"vantor", "-waddir", dir.path, dir.path + "/sub"});
    EXPECT_EQ(WX_Init(), 1);
  }
  // Three built-in places come first, then the directories from the command line in their given
  // order, each with a slash added. The sub directory is created further down, so the list takes
  // it without needing files in it.
  EXPECT_EQ(capture.text(), "WX_Init: Searching in: \"\", \"./\", \"bin/\", \"" + dir.path + "/\", \"" + dir.path +
                                "/sub/\"\n");
  ASSERT_EQ(l_SearchCount, 5);
  ASSERT_EQ(system(("mkdir -p " + dir.path + "/sub").c_str()), 0);
  dir.write("sub/tune.lmp", "t");
  char found[512];
  ASSERT_EQ(WX_LocateWAD("tune.lmp", found, sizeof found), 1);
  EXPECT_EQ(std::string(found), dir.path + "/sub/tune.lmp");
  ASSERT_EQ(WX_LocateWAD("elsewhere/tune.lmp", found, sizeof found), 1);  // by its base name
  EXPECT_EQ(std::string(found), dir.path + "/sub/tune.lmp");
  EXPECT_EQ(WX_LocateWAD("tune.lmp", found, 0), 0);
  // A destination too small for the whole path is never filled with a cut one.
  char tiny[8];
  EXPECT_EQ(WX_LocateWAD("tune.lmp", tiny, sizeof tiny), 0);
  // A name of 600 letters is longer than the 512-byte buffer and must be refused, not cut.
  EXPECT_EQ(WX_LocateWAD(std::string(600, 'n').c_str(), found, sizeof found), 0);
  EXPECT_EQ(WX_LoadWAD("no-such-file.wad"), nullptr);
  EXPECT_EQ(WX_LoadWAD(nullptr), nullptr);
}

TEST_F(WXTest, NameHelpers) {
  EXPECT_STREQ(WX_BaseName("dir/sub/file.wad"), "file.wad");
  EXPECT_EQ(WX_BaseName(nullptr), nullptr);
  EXPECT_STREQ(WX_BaseExtension("file.tar.wad"), "wad");
  // With no dot the whole name is returned, which is what makes a file called "wadfile" load as an
  // archive.
  EXPECT_STREQ(WX_BaseExtension("file"), "file");
  // Both hash functions must agree and ignore case, since a name may be hashed through either one.
  EXPECT_EQ(WX_Hash("Name"), Z_Hash("NAME"));
}

}  // namespace
