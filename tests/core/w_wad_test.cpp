// The classic archive layer: loading and its result codes, lookups by name
// and number, reading and caching lumps, and the archive search on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

using harness::CommandLine;
using harness::setLE32;
using harness::writeBytes;
using wadwriter::Archive;
using wadwriter::Bytes;

namespace {

// A fresh zone and empty archive lists for every test.
struct WadTest : harness::ArchiveTest {
  // Writes the archive into the test's directory and returns its path, for tests that load the
  // file themselves, compare messages against the path or load it twice.
  std::string write(const std::string& name, const Archive& archive) { return harness::writeArchive(dir, name, archive); }
  // Returns what W_LoadWadFile returns: the zero-based archive number on success, a negative
  // WADRESULT_ code on refusal. The temporary path string lives until the call has ended, so
  // passing its c_str() is enough.
  int load(const std::string& name, const Archive& archive) { return W_LoadWadFile(write(name, archive).c_str()); }
};

std::string lumpText(int lump) {
  const char* data = static_cast<const char*>(W_CacheLumpNum(lump, PU_STATIC));
  return data ? std::string(data, static_cast<size_t>(W_LumpLength(lump))) : std::string("<none>");
}

// ---- Lookups --------------------------------------------------------------------

struct TwoArchives : WadTest {
  WadFile* base = nullptr;
  WadFile* addon = nullptr;
  // Global lump numbers used by the tests below. The first archive holds 0 PLAYPAL, 1 and 2 TWICE,
  // 3 LONGNAME, 4 F_START, 5 FLOOR1, 6 F_END, 7 lower; the second holds 8 PLAYPAL, 9 F_START, 10
  // FLOOR2, 11 F_END. Adding or reordering a lump here shifts the numbers they expect.
  void SetUp() override {
    WadTest::SetUp();
    Archive a;
    a.magic = "IWAD";
    a.add("PLAYPAL", "base palette").add("TWICE", "first").add("TWICE", "second").add("LONGNAME", "eight");
    a.marker("F_START").add("FLOOR1", "f1").marker("F_END").add("lower", "stored in lower case");
    Archive b;
    b.add("PLAYPAL", "addon palette").marker("F_START").add("FLOOR2", "f2").marker("F_END");
    // The load order matters: the result is the archive's number, and the later archive wins a
    // newest-first lookup. The ASSERTs stop the setup before base and addon are fetched from
    // archives that did not load.
    ASSERT_EQ(load("base.wad", a), 0);
    ASSERT_EQ(load("addon.wad", b), 1);
    base = W_GetWadForNum(0);
    addon = W_GetWadForNum(1);
  }
};

TEST_F(TwoArchives, NamesResolveNewestFirstOrOldestFirst) {
  struct Case {
    const char* name;
    const char* newest;  // W_CheckNumForName
    const char* oldest;  // W_CheckNumForNameFirst
  };
  // TWICE shows that the direction also holds inside one archive: lump 2 is the newest, lump 1 the
  // oldest. LONGNAM shows that a name must match in full, since it is only a prefix of LONGNAME.
  // The empty name matches nothing, markers included.
  const Case cases[] = {
      {"PLAYPAL", "addon palette", "base palette"},
      {"playpal", "addon palette", "base palette"},
      {"PlayPal", "addon palette", "base palette"},
      {"TWICE", "second", "first"},
      {"LONGNAME", "eight", "eight"},
      {"LONGNAMEX", "eight", "eight"},  // only 8 characters count
      {"LOWER", "stored in lower case", "stored in lower case"},
      {"FLOOR2", "f2", "f2"},
      {"MISSING", "<none>", "<none>"},
      {"LONGNAM", "<none>", "<none>"},
      {"", "<none>", "<none>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lumpText(W_CheckNumForName(c.name)), c.newest) << c.name;
    EXPECT_EQ(lumpText(W_CheckNumForNameFirst(c.name)), c.oldest) << c.name;
  }
  EXPECT_EQ(W_CheckNumForName(nullptr), -1);
}

// W_LumpsSoFar gives the number of lumps before an archive, which is also the global number of its
// first lump: 0 for the first, 8 for the second. A global number is that offset plus the position
// inside the archive.
TEST_F(TwoArchives, GlobalNumbersRunAcrossArchivesInLoadOrder) {
  EXPECT_EQ(W_NumWadFiles(), 2);
  EXPECT_EQ(W_LumpsSoFar(base), 0);
  EXPECT_EQ(W_LumpsSoFar(addon), 8);
  EXPECT_EQ(W_LumpsSoFar(nullptr), -1);
  EXPECT_EQ(W_CheckNumForName("PLAYPAL"), 8);
  EXPECT_EQ(W_CheckNumForNameFirst("PLAYPAL"), 0);
  EXPECT_EQ(W_CheckNumForName("TWICE"), 2);
  // Takes each of the 12 numbers to its entry and back, so both directions must agree on where the
  // first archive ends: 7 still belongs to base, 8 is the first of addon.
  for (int lump = 0; lump < 12; lump++) {
    LumpInfo* info = W_GetEntry(lump);
    ASSERT_NE(info, nullptr) << lump;
    EXPECT_EQ(info->wad, lump < 8 ? base : addon);
    EXPECT_EQ(W_GetNumForEntry(info), lump);
  }
  // Twelve lumps make 11 the last valid number. Out of range, an entry is null and a length is 0,
  // so callers get a harmless answer instead of a fatal error.
  EXPECT_EQ(W_GetEntry(12), nullptr);
  EXPECT_EQ(W_GetEntry(-1), nullptr);
  EXPECT_EQ(W_GetNumForEntry(nullptr), -1);
  EXPECT_EQ(W_LumpLength(12), 0);
  EXPECT_EQ(W_LumpLength(W_CheckNumForName("FLOOR1")), 2);
  EXPECT_EQ(W_GetWadForNum(2), nullptr);
  // The two calls count differently: W_GetWadForNum takes a zero-based number, where addon is 1,
  // while W_GetNumForWad answers one-based, so the same archive gives 2.
  EXPECT_EQ(W_GetNumForWad(addon), 2);
  EXPECT_STREQ(W_GetEntry(7)->name, "lower");  // case as stored
}

TEST_F(TwoArchives, MarkerRangesAreWalkedArchiveByArchive) {
  struct Case {
    WadFile* wad;
    const char* name;
    int start;
    int expected;
  };
  // The start counts from the archive's own first lump and is itself included, but the result is a
  // global number. In addon, F_END is local lump 3, so a search from 2 gives 8 + 3 = 11, and one
  // from 4 is already past the end. TWICE from 0 gives 1, so this search runs forward, oldest
  // first, and it never moves on to another archive.
  const Case cases[] = {
      {base, "F_START", 0, 4},  {base, "f_end", 0, 6},    {base, "FLOOR1", 5, 5}, {base, "FLOOR1", 6, -1},
      {base, "TWICE", 0, 1},    {base, "TWICE", 2, 2},    {base, "TWICE", 3, -1}, {base, "FLOOR2", 0, -1},
      {addon, "F_START", 0, 9}, {addon, "F_END", 2, 11},  {addon, "F_END", 4, -1}, {addon, "PLAYPAL", 99, -1},
      {nullptr, "F_START", 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(W_CheckNumForNamePwadPtr(c.name, c.wad, c.start), c.expected) << c.name << " from " << c.start;
  // The same search with the archive given by its zero-based number instead of its pointer.
  EXPECT_EQ(W_CheckNumForNamePwad("F_START", 1, 0), 9);
}

TEST_F(TwoArchives, RequiredLookupsAreFatalWhenMissing) {
  // While the trap is in place a fatal error arrives as a harness::FatalError exception, so the
  // test can inspect the message and carry on.
  harness::FatalTrap trap;
  EXPECT_EQ(W_GetNumForName("playpal"), 8);
  EXPECT_EQ(W_GetNumForNameFirst("playpal"), 0);
  try {
    // The expected message names W_GetNumForName: caching by name goes through the required
    // lookup, so a missing lump is fatal here, where W_CacheLumpNum would return null for a bad
    // number.
    W_CacheLumpName("NOSUCH", PU_STATIC);
    FAIL();
  } catch (const harness::FatalError& e) {
    EXPECT_STREQ(e.what(), "W_GetNumForName: \"NOSUCH\" not found!\n");
  }
  EXPECT_THROW(W_GetNumForNameFirst("NOSUCH"), harness::FatalError);
}

// ---- Loading and its result codes ---------------------------------------------

TEST_F(WadTest, LoadResultsNameWhatIsWrong) {
  Archive good;
  good.add("DATA", "0123456789abcdef");
  const Bytes bytes = good.bytes();  // header, 16 data bytes at 12, directory at 28
  struct Case {
    const char* label;
    Bytes data;
    int result;
    const char* text;
  };
  // Copies the good archive and applies one change to the copy, so each case built this way is
  // refused for that change alone.
  auto with = [&](auto change) {
    Bytes b = bytes;
    change(b);
    return b;
  };
  // The good file is 44 bytes: the count at 4, the directory offset at 8, and one entry with its
  // position at 28 and its size at 32. In "lumpend" the lump ends at 12 + 33 = 45, one byte too
  // far. In "lumpwrap" position and size add up to 0xffffffe0, which is -32 in signed 32-bit
  // arithmetic and would pass a plain comparison with the file size. "hugecount" overflows in the
  // same way when multiplied by the 16 bytes of an entry.
  const Case cases[] = {
      {"empty", {}, WADRESULT_BADHEADER, "Invalid WAD File"},
      {"short", {'P', 'W'}, WADRESULT_BADHEADER, "Invalid WAD File"},
      {"magic", with([](Bytes& b) { b[0] = 'X'; }), WADRESULT_BADMAGIC, "Unsupported format"},
      {"lowermagic", with([](Bytes& b) { b[0] = 'p'; }), WADRESULT_BADMAGIC, "Unsupported format"},
      {"nocount", {'P', 'W', 'A', 'D', 1, 0}, WADRESULT_BADCOUNT, "Index past EOF"},
      {"nooffset", {'I', 'W', 'A', 'D', 0, 0, 0, 0, 1}, WADRESULT_BADOFFSET, "Index offset past EOF"},
      {"truncdir", with([](Bytes& b) { b.resize(b.size() - 4); }), WADRESULT_BADCOUNT, "Index past EOF"},
      {"count", with([](Bytes& b) { setLE32(b, 4, 2); }), WADRESULT_BADCOUNT, "Index past EOF"},
      {"hugecount", with([](Bytes& b) { setLE32(b, 4, 0x7fffffff); }), WADRESULT_BADCOUNT, "Index past EOF"},
      {"negcount", with([](Bytes& b) { setLE32(b, 4, -1); }), WADRESULT_BADCOUNT, "Index past EOF"},
      {"offset", with([](Bytes& b) { setLE32(b, 8, 1000); }), WADRESULT_BADOFFSET, "Index offset past EOF"},
      {"negoffset", with([](Bytes& b) { setLE32(b, 8, -16); }), WADRESULT_BADOFFSET, "Index offset past EOF"},
      {"lumpend", with([](Bytes& b) { setLE32(b, 32, 33); }), WADRESULT_BADLUMP, "Lump past EOF"},
      {"lumppos", with([](Bytes& b) { setLE32(b, 28, 40); }), WADRESULT_BADLUMP, "Lump past EOF"},
      {"lumpneg", with([](Bytes& b) { setLE32(b, 32, -5); }), WADRESULT_BADLUMP, "Lump past EOF"},
      {"lumpwrap", with([](Bytes& b) { setLE32(b, 28, 0x7ffffff0); setLE32(b, 32, 0x7ffffff0); }),
       WADRESULT_BADLUMP, "Lump past EOF"},
      {"good", bytes, 0, "Success"},
  };
  harness::ConsoleCapture capture;
  // The good case has to stay last: the refused ones expect no archive to be loaded, and the
  // lookup after the loop needs its lump.
  for (const Case& c : cases) {
    const std::string path = dir.file(std::string(c.label) + ".wad");
    writeBytes(path, c.data);
    capture.clear();
    // The list of paths ends with a null pointer.
    const char* paths[] = {path.c_str(), nullptr};
    harness::FatalTrap trap;
    // Stays -1 when the call ends in the fatal error. That is what happens for each bad file,
    // because it is the only one in the list and nothing gets loaded.
    int loaded = -1;
    try {
      loaded = W_InitMultipleFiles(paths);
    } catch (const harness::FatalError& e) {
      EXPECT_STREQ(e.what(), "W_InitMultipleFiles: no files found\n");
    }
    EXPECT_NE(capture.text().find("W_InitMultipleFiles: " + path + ": " + c.text + "\n"), std::string::npos)
        << c.label << "\n" << capture.text();
    if (c.result >= 0) {
      EXPECT_EQ(loaded, 1);
    } else {
      // W_InitMultipleFiles shows the reason only as text, so the file is loaded once more on its
      // own to see the result code.
      EXPECT_EQ(W_LoadWadFile(path.c_str()), c.result) << c.label;
      EXPECT_EQ(W_NumWadFiles(), 0) << c.label;
    }
    // Refusals beyond the magic say which file and what is wrong.
    if (c.result <= WADRESULT_BADCOUNT) {
      EXPECT_NE(capture.text().find("W_LoadWadFile: \"" + path + "\": "), std::string::npos) << capture.text();
    }
  }
  EXPECT_EQ(lumpText(W_CheckNumForName("DATA")), "0123456789abcdef");
}

// A directory of `count` markers, so the file stays small per lump.
Bytes markerArchive(int32_t count) {
  // The header's last four bytes place the directory at 12, right behind the header, as there is
  // no lump data.
  Bytes b = {'P', 'W', 'A', 'D', 0, 0, 0, 0, 12, 0, 0, 0};
  setLE32(b, 4, count);
  // An entry takes 16 bytes: position, size, then eight for the name. resize() fills with zeros,
  // which makes every size 0, and that is what makes a lump a marker. For 600000 entries the file
  // is 9600012 bytes.
  b.resize(12 + static_cast<size_t>(count) * 16);
  // Only the first letter of the name is set; the zeros behind it end the name. Entry 1, for
  // example, gets its letter at 12 + 16 + 8 = 36.
  for (int32_t i = 0; i < count; i++) b[12 + static_cast<size_t>(i) * 16 + 8] = 'M';
  return b;
}

// A directory the zone cannot hold is refused with the file's name, never a
// fatal allocation failure: the directory itself (8 MB zone, 9.6 MB of
// entries), or the lump table built from a directory that fits.
TEST_F(WadTest, DirectoriesTooLargeForTheZoneAreRefused) {
  const struct {
    const char* label;
    int32_t count;
    const char* why;
  } cases[] = {
      {"directory", 600000, "the directory of 600000 lumps is too large for the memory"},
      {"table", 200000, "200000 lumps are too many for the memory"},
  };
  harness::ConsoleCapture capture;
  for (const auto& c : cases) {
    const std::string path = dir.file(std::string(c.label) + ".wad");
    writeBytes(path, markerArchive(c.count));
    capture.clear();
    EXPECT_EQ(W_LoadWadFile(path.c_str()), WADRESULT_TOOLARGE) << c.label;
    EXPECT_NE(capture.text().find("W_LoadWadFile: \"" + path + "\": " + c.why), std::string::npos)
        << c.label << "\n" << capture.text();
    EXPECT_EQ(W_NumWadFiles(), 0);
    EXPECT_EQ(l_FirstWAD, nullptr) << c.label;  // the extended layer refused it too
    // Every unit is free again, so a refusal at either stage must give back whatever it had
    // allocated up to then.
    EXPECT_EQ(l_MainZone->freeunits, l_MainZone->totalunits) << c.label;
  }
  // Purgeable blocks are room: a directory that fits once they go loads.
  const std::string path = dir.file("fits.wad");
  writeBytes(path, markerArchive(20000));
  // Sixty blocks of 128 KB take 7.5 MB of the zone, so the load has to purge some of them. Each
  // element is registered as its block's owner pointer, so the vector gets its full size first and
  // must not move its elements afterwards.
  std::vector<void*> cache(60);
  for (void*& block : cache) block = Z_Malloc(128 * 1024, PU_CACHE, &block);
  EXPECT_EQ(W_LoadWadFile(path.c_str()), 0);
  // All the lumps share one name, and the newest of 20000 is the last.
  EXPECT_EQ(W_CheckNumForName("M"), 19999);
}

// A pipe given as an archive would block the loader until a writer comes;
// a device would read as zeros. Both layers refuse them.
TEST_F(WadTest, OnlyRegularFilesAreLoaded) {
  const std::string pipe = dir.file("pipe.wad");
  // Opening a pipe for reading waits for a writer, so the file type has to be found out without
  // such an open. If that check breaks, this test hangs rather than fails.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  harness::ConsoleCapture capture;
  for (const std::string& path : {pipe, std::string("/dev/zero")}) {
    capture.clear();
    EXPECT_EQ(W_LoadWadFile(path.c_str()), WADRESULT_OPENFAILED) << path;
    EXPECT_NE(capture.text().find("W_LoadWadFile: \"" + path + "\" is not a regular file.\n"), std::string::npos)
        << capture.text();
    // The extended layer is also called directly, so it has to refuse the file itself and cannot
    // rely on the classic loader's check.
    EXPECT_EQ(WX_LoadWAD(path.c_str()), nullptr) << path;
  }
  EXPECT_EQ(W_NumWadFiles(), 0);
  EXPECT_EQ(l_FirstWAD, nullptr);
}

TEST_F(WadTest, MarkersMayPointAnywhereAndAnEmptyArchiveLoads) {
  Archive a;
  a.marker("S_START").marker("S_END");
  // Markers carry no data, so the directory directly follows the 12-byte header and offset 12 is
  // the first entry's position. A size of 0 exempts that position from the check against the file
  // size.
  Bytes b = a.bytes();
  setLE32(b, 12, 999999);  // the first marker's position: never read
  writeBytes(dir.file("markers.wad"), b);
  EXPECT_EQ(W_LoadWadFile(dir.file("markers.wad").c_str()), 0);
  // An archive without lumps still takes an archive number, here 1, though it adds nothing to the
  // global lump numbers.
  EXPECT_EQ(load("empty.wad", Archive{}), 1);
  EXPECT_EQ(W_CheckNumForName("S_END"), 1);
  EXPECT_EQ(W_CacheLumpNum(0, PU_STATIC), nullptr);
}

TEST_F(WadTest, MissingFileReportsTheSystemError) {
  harness::ConsoleCapture capture;
  const std::string path = dir.file("absent.wad");
  const char* paths[] = {path.c_str(), nullptr};
  harness::FatalTrap trap;
  // The only file is missing, so the call ends in the fatal error; the system's reason must have
  // been printed before that.
  EXPECT_THROW(W_InitMultipleFiles(paths), harness::FatalError);
  EXPECT_NE(capture.text().find(path + ": " + strerror(ENOENT)), std::string::npos) << capture.text();
}

TEST_F(WadTest, SamePathTwiceInAnotherCaseIsOneArchive) {
  Archive a;
  a.add("ONE", "1");
  const std::string path = write("Same.wad", a);
  std::string upper = path;
  // Only the eight characters of the file name change case; the directory part stays as it was.
  upper.replace(upper.size() - 8, 8, "SAME.WAD");
  EXPECT_EQ(W_LoadWadFile(path.c_str()), 0);
  // The case-blind comparison is on the stored path: the other spelling
  // need not exist on disk.
  EXPECT_EQ(W_LoadWadFile(upper.c_str()), 0);
  EXPECT_EQ(W_NumWadFiles(), 1);
  EXPECT_EQ(W_GetWadForName(upper.c_str()), W_GetWadForNum(0));
  // Nor is the extended layer given a second copy, of an archive or of a
  // file the classic layer does not keep.
  dir.write("single.lmp", "lump");
  // Repeats both loads so that a missing check for duplicates would show as extra copies. The two
  // expected are Same.wad and single.lmp; the latter has no archive header, so only the extended
  // layer keeps it.
  for (int i = 0; i < 3; i++) {
    W_LoadWadFile(path.c_str());
    W_LoadWadFile(dir.file("single.lmp").c_str());
  }
  int copies = 0;
  for (WXWad* w = l_FirstWAD; w; w = w->next) copies++;
  EXPECT_EQ(copies, 2);
  // The list linked by vnext is a ring, unlike the one linked by next, which ends in null.
  // Repeated loads must leave the ring closed.
  EXPECT_EQ(l_LastVWAD->vnext, l_FirstVWAD);
}

TEST_F(WadTest, PatchFilesAreReroutedInBothLayers) {
  // The extension alone decides, in either case and in both spellings. The content is never
  // checked as an archive, so the result is WADRESULT_REROUTED instead of a complaint about the
  // header.
  const std::string paths[] = {dir.file("fix.deh"), dir.file("FIX2.DEH"), dir.file("more.dehacked")};
  for (const std::string& path : paths) {
    dir.write(W_BaseName(path.c_str()), "Thing 1\n");
    EXPECT_EQ(W_LoadWadFile(path.c_str()), WADRESULT_REROUTED) << path;
  }
  EXPECT_EQ(W_NumWadFiles(), 0);
  // The extended layer holds each as one "DEHACKED" entry.
  int count = 0;
  for (WXWad* wad = l_FirstWAD; wad; wad = wad->next) {
    EXPECT_EQ(wad->format, WXF_DEH);
    EXPECT_STREQ(wad->entries[0].name, "DEHACKED");
    count++;
  }
  EXPECT_EQ(count, 3);
  // A name merely ending in "deh" is not a patch file.
  dir.write("notadeh", "xxxxxxxxxxxx");
  // The twelve bytes fill a whole header, so the refusal is about the magic and not about a short
  // file.
  EXPECT_EQ(W_LoadWadFile(dir.file("notadeh").c_str()), WADRESULT_BADMAGIC);
}

TEST_F(WadTest, DeveloperModeTellsTheLoadingSteps) {
  // Four loads follow, one for each message: a good archive, a missing file, a full header with
  // the wrong magic, and a single byte that is too short for a header.
  devparm = 1;
  harness::ConsoleCapture capture;
  Archive a;
  a.add("X", "x");
  const std::string path = write("dev.wad", a);
  W_LoadWadFile(path.c_str());
  W_LoadWadFile(dir.file("none.wad").c_str());
  dir.write("bad.wad", "JUNKJUNKJUNK");
  W_LoadWadFile(dir.file("bad.wad").c_str());
  dir.write("b.wad", "P");
  W_LoadWadFile(dir.file("b.wad").c_str());
  const std::string text = capture.text();
  EXPECT_NE(text.find("W_LoadWadFile: Successfully loaded \"" + path + "\"!\n"), std::string::npos) << text;
  EXPECT_NE(text.find("W_LoadWadFile: tFile is NULL!\n"), std::string::npos);
  EXPECT_NE(text.find("W_LoadWadFile: \"" + dir.file("bad.wad") + "\" is not a PWAD!\n"), std::string::npos);
  EXPECT_NE(text.find("W_LoadWadFile: Failed to read header!\n"), std::string::npos);
}

// ---- Reading and caching ------------------------------------------------------

TEST_F(WadTest, ReadLumpHeaderReadsWithinTheLump) {
  Archive a;
  a.add("FIRST", "abcdef").add("SECOND", "XYZ");
  load("r.wad", a);
  char buffer[16] = {};
  // A length below the lump's size is allowed and reads just its beginning; W_ReadLump below takes
  // the whole lump.
  EXPECT_EQ(W_ReadLumpHeader(0, buffer, 4), 1);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(W_ReadLump(1, buffer), 1);
  EXPECT_EQ(std::string(buffer, 3), "XYZ");
  memset(buffer, 0, sizeof buffer);
  // More than the lump holds would be the next lump's bytes: refused.
  EXPECT_EQ(W_ReadLumpHeader(0, buffer, 7), 0);
  // Lump 5 does not exist, so even a request for no bytes fails with 0. A null destination, in
  // contrast, is fatal even for a valid lump and no bytes.
  EXPECT_EQ(W_ReadLumpHeader(5, buffer, 0), 0);
  harness::FatalTrap trap;
  try {
    W_ReadLumpHeader(0, nullptr, 0);
    FAIL();
  } catch (const harness::FatalError& e) {
    EXPECT_STREQ(e.what(), "W_ReadLumpHeader: Dest is NULL!\n");
  }
}

TEST_F(WadTest, CachedLumpKeepsTheMostPermanentTag) {
  Archive a;
  a.add("DATA", "data");
  load("c.wad", a);
  struct Case {
    std::vector<uint32_t> requests;
    int tag;
  };
  // A lower tag value is more permanent: 1 for PU_STATIC, 7 for PU_LEVEL, 101 for PU_CACHE. The
  // outcome is the lowest value requested, in whatever order: 101 then 7 lowers the tag to 7,
  // while 7 then 101 leaves it alone. Otherwise a later PU_CACHE request could make a block
  // purgeable while an earlier user still holds it.
  const Case cases[] = {
      {{PU_CACHE, PU_STATIC}, 1},     {{PU_STATIC, PU_CACHE}, 1},  {{PU_LEVEL, PU_CACHE}, 7},
      {{PU_CACHE, PU_LEVEL}, 7},      {{PU_LEVEL, PU_STATIC}, 1},  {{PU_CACHE, PU_CACHE}, 101},
      {{PU_STATIC, PU_LEVEL, PU_CACHE}, 1},
  };
  // The raw lump and its picture wrapping live in slots of their own; both
  // keep the most permanent tag.
  const struct {
    int slot;
    void* (*cache)(uint32_t tag);
  } slots[] = {{LUMP_CACHE_RAW, [](uint32_t tag) { return W_CacheLumpNum(0, tag); }},
               {LUMP_CACHE_PIC, [](uint32_t tag) { return W_CacheRawAsPic(0, 2, 2, tag); }}};
  for (const auto& s : slots) {
    for (const Case& c : cases) {
      void* first = nullptr;
      for (uint32_t tag : c.requests) {
        void* block = s.cache(tag);
        if (!first) first = block;
        // Later requests must return the block already cached; a second copy would leave the first
        // caller with a block that the slot no longer refers to.
        EXPECT_EQ(block, first);
      }
      EXPECT_EQ(Z_GetTagFromPtr(first), c.tag) << "slot " << s.slot;
      // Freeing the block also clears the lump's cache slot, its owner pointer. The next case
      // depends on that to start with an uncached lump and a fresh tag.
      Z_Free(first);
      EXPECT_EQ(W_GetEntry(0)->cache[s.slot], nullptr);
    }
  }
}

TEST_F(WadTest, ReleasedLumpIsPurgedAndReadAgain) {
  Archive a;
  a.add("DATA", "payload").marker("MARK");
  load("p.wad", a);
  void* block = W_CacheLumpName("data", PU_STATIC);
  // From here on the pointer is only borrowed: a purge may free the block at any allocation, so it
  // must be fetched again through the cache before further use.
  Z_ChangeTag(block, PU_CACHE);  // how a user lets a lump go
  EXPECT_EQ(Z_FreeTags(PU_PURGELEVEL, PU_MAXPURGELEVEL), 1);
  EXPECT_EQ(W_GetEntry(0)->cache[0], nullptr);
  // The emptied slot makes the cache read the lump from the archive again.
  EXPECT_EQ(lumpText(0), "payload");
  EXPECT_EQ(W_CacheLumpNum(1, PU_STATIC), nullptr);  // markers are never cached
  EXPECT_EQ(W_CacheLumpNum(-1, PU_STATIC), nullptr);
  EXPECT_EQ(W_CacheLumpNum(2, PU_STATIC), nullptr);
}

TEST_F(WadTest, LumpLargerThanTheZoneIsNamedInTheError) {
  // The small zone is put in place before any archive is loaded, because the loader keeps its
  // tables in the zone and they would vanish with the old one.
  ZP_DeleteZone(l_MainZone);
  l_MainZone = ZP_NewZone(64 * 1024);
  Archive a;
  a.add("HUGE", Bytes(70000, 1));
  const std::string path = write("huge.wad", a);
  // Loading succeeds although the lump cannot fit: the directory is read now, the lump's data only
  // when it is cached.
  ASSERT_EQ(W_LoadWadFile(path.c_str()), 0);
  harness::FatalTrap trap;
  try {
    W_CacheLumpNum(0, PU_CACHE);
    FAIL();
  } catch (const harness::FatalError& e) {
    EXPECT_EQ(std::string(e.what()),
              "W_CacheLumpNum: Lump \"HUGE\" of \"" + path + "\" (70000 bytes) is larger than the zone.\n");
  }
  // Smaller than the zone, but larger than the room the held blocks leave.
  Archive b;
  b.add("LARGE", Bytes(40000, 1));
  const std::string second = write("large.wad", b);
  ASSERT_EQ(W_LoadWadFile(second.c_str()), 1);
  // The zone has 65536 bytes, so 40000 would fit by itself. With 30000 held at most 35536 are
  // left, and PU_STATIC keeps the block from being purged to make room, which leads to the second
  // message.
  Z_Malloc(30000, PU_STATIC, nullptr);
  try {
    W_CacheLumpNum(W_GetNumForName("LARGE"), PU_CACHE);
    FAIL();
  } catch (const harness::FatalError& e) {
    EXPECT_EQ(std::string(e.what()),
              "W_CacheLumpNum: Lump \"LARGE\" of \"" + second + "\" (40000 bytes) is larger than the free memory.\n");
  }
}

TEST_F(WadTest, PatchNameFallsBackToTheStandInPicture) {
  // The two pictures differ in size and colour, so a fallback used for the wrong name cannot
  // compare equal.
  const Bytes standin = wadwriter::makeSolidPatch(2, 2, 5);
  const Bytes real = wadwriter::makeSolidPatch(3, 1, 7);
  Archive a;
  a.add("BRDR_MM", standin).add("REAL", real);
  load("pics.wad", a);
  EXPECT_EQ(memcmp(W_CachePatchName("REAL", PU_STATIC), real.data(), real.size()), 0);
  EXPECT_EQ(memcmp(W_CachePatchName("NOPIC", PU_STATIC), standin.data(), standin.size()), 0);
  // Both calls return the same pointer: a patch fetched by number shares the lump's raw cache slot
  // and takes no second block.
  EXPECT_EQ(W_CachePatchNum(1, PU_STATIC), W_CacheLumpNum(1, PU_STATIC));
}

TEST_F(WadTest, RawScreenIsWrappedAsAPic) {
  Bytes pixels;
  for (int i = 0; i < 6; i++) pixels.push_back(static_cast<uint8_t>(10 + i));
  Archive a;
  a.add("RAW", pixels);
  load("raw.wad", a);
  // The width is chosen to need two bytes, which shows their order: 300 is 44 + 1 * 256, stored as
  // 44, 1. The six pixels do not fill 300 by 2; the dimensions go into the header as given, and
  // the lump's bytes follow at offset 8.
  auto* pic = static_cast<uint8_t*>(W_CacheRawAsPic(0, 300, 2, PU_CACHE));
  ASSERT_NE(pic, nullptr);
  const uint8_t header[8] = {300 & 0xff, 300 >> 8, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(memcmp(pic, header, 8), 0);
  EXPECT_EQ(memcmp(pic + 8, pixels.data(), 6), 0);
  // The second request finds the block in its slot and only raises its tag from PU_CACHE to
  // PU_STATIC.
  EXPECT_EQ(W_CacheRawAsPic(0, 300, 2, PU_STATIC), pic);
  EXPECT_EQ(Z_GetTagFromPtr(pic), static_cast<int>(PU_STATIC));
  EXPECT_EQ(W_GetEntry(0)->cache[LUMP_CACHE_PIC], pic);
  // The wrapping leaves no raw copy behind, so a lump used only as a picture occupies the zone
  // once.
  EXPECT_EQ(W_GetEntry(0)->cache[LUMP_CACHE_RAW], nullptr);
  EXPECT_EQ(W_CacheRawAsPic(5, 1, 1, PU_STATIC), nullptr);
}

// ---- Search on disk -------------------------------------------------------------

std::vector<std::string> searched(const std::string& text) {
  // Collects the candidates in the order they were printed. A line such as W_FindWad: Searching
  // "./game.wad"... yields ./game.wad.
  std::vector<std::string> out;
  const std::string prefix = "W_FindWad: Searching \"";
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    const size_t start = at + prefix.size();
    out.push_back(text.substr(start, text.find("\"...", start) - start));
  }
  return out;
}

// The directory of this test program, with a trailing slash.
std::string programDir() {
  char path[4096];
  // readlink() does not terminate its result, so one byte is kept back for the terminator.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // A failed call returns -1 and leaves an empty path. rfind() then finds no slash, and npos + 1
  // wraps to 0, so the function returns an empty string.
  path[n > 0 ? n : 0] = '\0';
  std::string p = path;
  return p.substr(0, p.rfind('/') + 1);
}

// The two search variables, each unset where null.
struct Environment : harness::Environment {
  Environment(const char* dir, const char* path) {
    set("BRAKWADDIR", dir);
    set("BRAKWADPATH", path);
  }
};

TEST_F(WadTest, SearchOrderCoversOptionsAndEnvironment) {
  // -waddir takes several directories, up to the next option, so x.wad is not among them. Trailing
  // slashes are dropped before the name is joined on, however many there are.
  CommandLine line({"vantor", "-waddir", "/opt/a//", "/opt/b", "-file", "x.wad"});
  Environment env("/env/dir/", "/p1:/p2/::/p3");
  devparm = 1;
  harness::ConsoleCapture capture;
  char found[256];
  EXPECT_EQ(W_FindWad("game.wad", found, sizeof found), 0);
  // The order is the name as given, the current directory, its bin, the -waddir directories,
  // BRAKWADDIR, the parts of BRAKWADPATH and last the program's own directory. The empty part
  // between the two colons gives "/game.wad".
  const std::vector<std::string> expected = {"game.wad",          "./game.wad",     "./bin/game.wad",
                                             "/opt/a/game.wad",   "/opt/b/game.wad", "/env/dir/game.wad",
                                             "/p1/game.wad",      "/p2/game.wad",   "/game.wad",
                                             "/p3/game.wad",      programDir() + "game.wad"};
  EXPECT_EQ(searched(capture.text()), expected);

  capture.clear();
  EXPECT_EQ(W_FindWad("sub/game.wad", found, sizeof found), 0);
  const std::vector<std::string> split = searched(capture.text());
  // A name with a directory part is tried twice in each of the 11 places, first in full and then
  // as the bare file name, which makes 22. Places count from 0, so /opt/a, place 3, has entries 6
  // and 7.
  ASSERT_EQ(split.size(), 22u);
  EXPECT_EQ(split[0], "sub/game.wad");
  EXPECT_EQ(split[1], "game.wad");
  EXPECT_EQ(split[6], "/opt/a/sub/game.wad");
  EXPECT_EQ(split[7], "/opt/a/game.wad");
  EXPECT_EQ(W_FindWad(nullptr, found, sizeof found), 0);
}

TEST_F(WadTest, SearchFindsTheFirstReadableCandidate) {
  Archive a;
  write("here.wad", a);
  const std::string other = dir.path + "/other";
  // Creates a directory named here.wad, which the search meets first, and the x directory that the
  // next write needs.
  ASSERT_EQ(system(("mkdir -p " + other + "/here.wad " + dir.path + "/x").c_str()), 0);
  write("x/late.wad", a);
  // A directory of the same name is not an archive.
  Environment env(nullptr, (other + ":" + dir.path + "/x:" + dir.path).c_str());
  char found[256];
  ASSERT_EQ(W_FindWad("here.wad", found, sizeof found), 1);
  EXPECT_EQ(std::string(found), dir.path + "/here.wad");
  // There is no directory called nowhere, so only the bare file name can match, in x.
  ASSERT_EQ(W_FindWad("nowhere/late.wad", found, sizeof found), 1);
  EXPECT_EQ(std::string(found), dir.path + "/x/late.wad");
}

TEST_F(WadTest, SearchEndsNextToTheProgram) {
  // The build writes the resource archive beside the program.
  Environment env(nullptr, nullptr);
  // The process number keeps test programs running at the same time from using each other's file.
  const std::string name = "beside-" + std::to_string(getpid()) + ".wad";
  const std::string beside = programDir() + name;
  { std::ofstream f(beside); f << "PWAD"; }
  char found[256], cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // Leaves the starting directory, which might be the program's own. There the name as given would
  // match at once, and the last place would never be tried.
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  const int result = W_FindWad(name.c_str(), found, sizeof found);
  // The directory is restored and the file removed before the result is checked, because a failing
  // ASSERT returns from the test at once.
  ASSERT_EQ(chdir(cwd), 0);
  std::remove(beside.c_str());
  ASSERT_EQ(result, 1);
  EXPECT_EQ(std::string(found), beside);
}

TEST_F(WadTest, OverlongCandidatesAreRefusedNotCut) {
  // "found.wa" exists: a candidate cut at the destination's size would find it.
  Archive a;
  write("found.wa", a);
  Environment env(dir.path.c_str(), nullptr);
  const std::string full = dir.path + "/found.wad";
  // With one character lost to the terminator, a cut candidate would end in "found.wa", the file
  // that exists.
  std::vector<char> small(full.size());  // one byte short of the terminator
  EXPECT_EQ(W_FindWad("found.wad", small.data(), small.size()), 0);
  write("found.wad", a);
  // Now the right file exists as well, but its path still does not fit, so the answer stays 0 and
  // not a shortened path.
  EXPECT_EQ(W_FindWad("found.wad", small.data(), small.size()), 0);
  std::vector<char> enough(full.size() + 1);
  EXPECT_EQ(W_FindWad("found.wad", enough.data(), enough.size()), 1);
  EXPECT_EQ(std::string(enough.data()), full);
  // A directory name of 600 characters is longer than Linux file systems accept. That candidate
  // must simply fail and let the search go on to BRAKWADPATH.
  const std::string longdir(600, 'd');
  Environment env2(("/" + longdir).c_str(), dir.path.c_str());
  char found[1024];
  EXPECT_EQ(W_FindWad("found.wad", found, sizeof found), 1);
  EXPECT_EQ(std::string(found), full);
}

TEST_F(WadTest, BaseNameIsTheTextAfterTheLastSlash) {
  EXPECT_STREQ(W_BaseName("a/b/c.wad"), "c.wad");
  EXPECT_STREQ(W_BaseName("c.wad"), "c.wad");
  // A path that ends in a slash has an empty base name, not the name of its last directory; null
  // is passed through.
  EXPECT_STREQ(W_BaseName("dir/"), "");
  EXPECT_EQ(W_BaseName(nullptr), nullptr);
}

}  // namespace
