// Configuration files, file and text helpers, and PCX screenshots.
#include <gtest/gtest.h>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/command.h"
#include "fixtures.h"
#include "harness.h"
#include "core/m_argv.h"
#include "platform/i_util.h"
#include "core/m_misc.h"
#include "core/w_wad.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace {

using harness::CommandLine;

// A file that cannot be opened gives an empty vector, which the callers' size or content checks
// then report. The result of fgetc stays an int so that a 0xff byte is not taken for the end of
// the file.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  int c;
  while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return out;
}

// Each configuration file in these tests sets this variable to a different word, so its value
// tells which file was run.
ConsoleVariable cv_mc_value = {"mc_value", "default", CV_SAVE, nullptr, nullptr};

// Runs with a scratch working directory and HOME, restoring both after.
struct Config : testing::Test {
  harness::TempDir work, home;
  std::string oldcwd;
  // Runs once for the whole suite, so the variable and the commands are registered a single time,
  // while each test gets its own fixture and directories.
  static void SetUpTestSuite() {
    COM_Init();
    CV_RegisterVar(&cv_mc_value);
    COM_AddCommand("saveconfig", Command_SaveConfig_f);
    COM_AddCommand("loadconfig", Command_LoadConfig_f);
    COM_AddCommand("changeconfig", Command_ChangeConfig_f);
  }
  void SetUp() override {
    char buffer[4096];
    oldcwd = getcwd(buffer, sizeof buffer);
    ASSERT_EQ(chdir(work.path.c_str()), 0);
    Reset();
  }
  // Puts back the globals that M_FirstLoadConfig and the commands change. SetUp calls it for each
  // test, and ChoiceOfTheFile again for each row, because its rows share one fixture.
  void Reset() {
    myargc = 0;
    myargv = nullptr;
    setenv("HOME", home.path.c_str(), 1);
    std::strcpy(configfile, "vantor.cfg");
    std::strcpy(SaveGameLocation, ".");
    std::strcpy(savegamename, "vantorsv%d.bsg");
    gameconfig_loaded = 0;
    // If a test still finds "default" here, no configuration file has set the variable.
    CV_Set(&cv_mc_value, "default");
  }
  void TearDown() override {
    // Runs whatever is still queued, so that none of it spills into the next test, and does so
    // before leaving the directory that relative file names refer to.
    COM_BufExecute();
    EXPECT_EQ(chdir(oldcwd.c_str()), 0);
    unsetenv("HOME");
  }
};

}  // namespace

TEST_F(Config, ChoiceOfTheFile) {
  enum Local { None, Writable, ReadOnly };
  // A file given by "-config" comes first, then the local file, then the one under HOME; "-cdrom"
  // passes over the local file. The file that is read need not be the one that is saved: a
  // read-only file still supplies its values, but configfile moves to the home directory, or stays
  // where it is when HOME is not set.
  struct Case {
    const char* name;
    bool homeSet;
    Local local;
    std::vector<std::string> args;
    const char* value;       // of mc_value after start-up and one more pass
    std::string configfile;  // relative to the work ("./"), home ("~") or absolute
  } cases[] = {
      {"nothing anywhere", false, None, {}, "default", "./vantor.cfg"},
      {"local file", true, Writable, {}, "local", "./vantor.cfg"},
      {"home file", true, None, {}, "home", "~/.vantor/vantor.cfg"},
      {"read-only local, home", true, ReadOnly, {}, "local", "~/.vantor/vantor.cfg"},
      {"read-only local, no home", false, ReadOnly, {}, "local", "./vantor.cfg"},
      {"-config", true, Writable, {"-config", "given.cfg"}, "given", "given.cfg"},
      {"-config read-only", true, None, {"-config", "frozen.cfg"}, "frozen", "~/.vantor/vantor.cfg"},
      {"-cdrom", true, Writable, {"-cdrom"}, "home", "~/.vantor/vantor.cfg"},
  };
  for (const Case& c : cases) {
    Reset();
    // Must follow Reset, which sets HOME again for every row.
    if (!c.homeSet) unsetenv("HOME");
    const std::string homedir = home.path + "/.vantor";
    // From the second row on the directory already exists, so the result is not checked. The home
    // file is written even for rows without HOME, where the value then shows that it was not read.
    mkdir(homedir.c_str(), 0755);
    home.write(".vantor/vantor.cfg", "mc_value home\n");
    if (c.local != None) work.write("vantor.cfg", "mc_value local\n");
    if (c.local == ReadOnly) chmod(work.file("vantor.cfg").c_str(), 0444);
    work.write("given.cfg", "mc_value given\n");
    work.write("frozen.cfg", "mc_value frozen\n");
    chmod(work.file("frozen.cfg").c_str(), 0444);
    CommandLine line("prog", c.args);

    harness::ConsoleCapture capture;
    // Start-up may leave commands in the console buffer, so the value is compared after one more
    // pass over it.
    M_FirstLoadConfig();
    COM_BufExecute();
    EXPECT_STREQ(cv_mc_value.string, c.value) << c.name << "\n" << capture.text();
    std::string expected = c.configfile;
    if (expected.rfind("~", 0) == 0) expected = home.path + expected.substr(1);
    EXPECT_EQ(configfile, expected) << c.name;
    // When the home directory is chosen, the saved games move there along with the configuration.
    // The "%d" of the name has to survive the added prefix.
    if (expected.rfind(home.path, 0) == 0) {
      EXPECT_EQ(SaveGameLocation, homedir) << c.name;
      EXPECT_EQ(savegamename, homedir + "/vantorsv%d.bsg") << c.name;
    } else {
      EXPECT_STREQ(SaveGameLocation, ".") << c.name;
    }

    // The settings in effect are what the exit writes to the chosen file.
    M_SaveConfig(nullptr);
    // A "./" name is looked up in the work directory. "given.cfg" is used as it stands, which
    // works because SetUp made that directory the current one.
    const std::string path = expected.rfind("./", 0) == 0 ? work.file(expected.substr(2)) : expected;
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const std::string saved(bytes.begin(), bytes.end());
    // Leaves out a single row, the read-only local file without HOME, where the chosen file cannot
    // be written.
    if (c.local != ReadOnly || c.homeSet) {
      EXPECT_NE(saved.find(std::string("mc_value \"") + c.value + "\"\n"), std::string::npos) << c.name << saved;
    }
    // The next row may need the local file to be absent. Removing it also clears the read-only
    // mode, since deleting depends on the directory's permissions and not on the file's own.
    unlink(work.file("vantor.cfg").c_str());
  }
}

TEST_F(Config, HomeDirectoryIsMadeWritable) {
  // HOME is an empty directory here, so M_FirstLoadConfig has to create .vantor by itself.
  M_FirstLoadConfig();
  struct stat info;
  ASSERT_EQ(stat((home.path + "/.vantor").c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_EQ(gameconfig_loaded, 1);
  M_SaveConfig(nullptr);
  const std::string saved = home.read(".vantor/vantor.cfg");
  EXPECT_EQ(saved.rfind("// Vantor Configuration File (Version 1.0a \"Roasted Parsnip\"; Tarnel Version 2.0)\n", 0), 0u)
      << saved;
}

TEST_F(Config, WrittenConfigurationRunsBackToTheSameValues) {
  // The variables are static because the registry still refers to them when this test has
  // returned. The entry with the null name ends the list.
  static PossibleValue levels[] = {{0, "MIN"}, {9, "MAX"}, {0, nullptr}};
  static ConsoleVariable range = {"mc_range", "4", CV_SAVE, levels, nullptr};
  static ConsoleVariable flag = {"mc_flag", "On", CV_SAVE, CV_OnOff, nullptr};
  static ConsoleVariable number = {"mc_number", "0.5", CV_SAVE | CV_FLOAT, nullptr, nullptr};
  for (ConsoleVariable* v : {&range, &flag, &number}) CV_RegisterVar(v);
  CV_Set(&range, "7");
  CV_Set(&flag, "Off");
  CV_Set(&number, "-2.75");
  // Holds the characters that mean something to the console: a quote ends a string, a semicolon
  // ends a command and "//" starts a comment. Written without escapes, the line would not read
  // back as one value.
  CV_Set(&cv_mc_value, "say \"hi\"; quit // \\o/ {:'}");
  M_SaveConfig("round.cfg");
  // Back to the defaults, so that the values checked below can come from nowhere but the file.
  for (ConsoleVariable* v : {&range, &flag, &number, &cv_mc_value}) CV_Set(v, v->defaultvalue);
  COM_BufAddText("exec round.cfg\n");
  COM_BufExecute();
  EXPECT_STREQ(range.string, "7");
  EXPECT_STREQ(flag.string, "Off");
  // Fixed point with 16 fraction bits: 0.75 * 65536 is 49152, so -2.75 is -131072 - 49152 =
  // -180224.
  EXPECT_EQ(number.value, -2 * 65536 - 49152);
  EXPECT_STREQ(cv_mc_value.string, "say \"hi\"; quit // \\o/ {:'}");
  // Saving under a name also makes that name the current configuration file.
  EXPECT_STREQ(configfile, "round.cfg");
}

TEST_F(Config, LongHomeIsNotUsed) {
  // With 2001 characters HOME is treated as if it were not set, and the choice falls back to the
  // current directory.
  const std::string longhome = "/" + std::string(2000, 'h');
  setenv("HOME", longhome.c_str(), 1);
  M_FirstLoadConfig();
  EXPECT_STREQ(configfile, "./vantor.cfg");
}

TEST_F(Config, LongConfigPathIsRefusedNotCut) {
  // A real, writable file whose path is longer than the name buffer: cut
  // short it would name another file, so it is not used at all.
  std::string path;
  // Five levels of 221 characters and the 8 of "long.cfg" make 1113. The length is spread over
  // several directories because file systems commonly limit a single name to 255 bytes. Each pass
  // creates one level, parents first.
  for (int level = 0; level < 5; ++level) {
    path += std::string(220, static_cast<char>('a' + level)) + "/";
    ASSERT_EQ(mkdir(work.file(path).c_str(), 0755), 0);
  }
  path += "long.cfg";
  // Stops the test if configfile is ever made large enough to hold this path, since the refusal
  // would then not be tested.
  ASSERT_GT(path.size(), sizeof configfile);
  work.write(path, "mc_value long\n");
  CommandLine line("prog", {"-config", path});
  harness::ConsoleCapture capture;
  M_FirstLoadConfig();
  COM_BufExecute();
  EXPECT_NE(capture.text().find("... is too long (" + std::to_string(path.size()) + " characters)\n"),
            std::string::npos)
      << capture.text();
  // After the refusal the choice goes on as if "-config" had not been given. No home file exists
  // yet, so the variable keeps its default.
  EXPECT_EQ(configfile, home.path + "/.vantor/vantor.cfg");
  EXPECT_STREQ(cv_mc_value.string, "default");
}

TEST_F(Config, ConfigurationCommands) {
  // The extension is added when the last part of the path has none. The dot in "dir.d" belongs to
  // a directory and does not count.
  struct Case {
    const char* name;
    const char* configfile;
  } cases[] = {{"mine", "mine.cfg"}, {"mine.txt", "mine.txt"}, {"dir.d/mine", "dir.d/mine.cfg"}};
  mkdir(work.file("dir.d").c_str(), 0755);
  for (const Case& c : cases) {
    // The value saved in each file is the name used to save it, so that loading shows which file
    // was read.
    CV_Set(&cv_mc_value, c.name);
    COM_BufAddText(va("saveconfig \"%s\"\n", c.name));
    COM_BufExecute();
    EXPECT_STREQ(configfile, c.configfile);
    CV_Set(&cv_mc_value, "other");
    // Both the value and configfile are spoiled before loading, so the checks below cannot pass on
    // what saveconfig left behind.
    std::strcpy(configfile, "elsewhere.cfg");
    COM_BufAddText(va("loadconfig %s\n", c.name));
    COM_BufExecute();
    EXPECT_STREQ(configfile, c.configfile);
    EXPECT_STREQ(cv_mc_value.string, c.name);
  }
  // changeconfig saves the current settings and loads the other file.
  CV_Set(&cv_mc_value, "first");
  // The current file is still dir.d/mine.cfg from the last row above, so "first" is saved there.
  // mine.txt keeps the value that the second row wrote.
  COM_BufAddText("changeconfig mine.txt\n");
  COM_BufExecute();
  EXPECT_STREQ(configfile, "mine.txt");
  EXPECT_STREQ(cv_mc_value.string, "mine.txt");
  EXPECT_NE(work.read("dir.d/mine.cfg").find("mc_value \"first\""), std::string::npos);

  harness::ConsoleCapture capture;
  // None or two names where one is needed: each command prints its usage and changes nothing.
  COM_BufAddText("saveconfig;loadconfig a b;changeconfig\n");
  COM_BufExecute();
  EXPECT_EQ(capture.text(),
            "saveconfig <filename[.cfg]> : save config to a file\n"
            "loadconfig <filename[.cfg]> : load config from a file\n"
            "changeconfig <filaname[.cfg]> : save current config and load another\n");
  capture.clear();
  M_SaveConfig((work.path + "/no/such/dir.cfg").c_str());
  EXPECT_EQ(capture.text(), "Couldn't save game config file " + work.path + "/no/such/dir.cfg\n");
  // A failed save leaves the current file as it was, unlike a successful one.
  EXPECT_STREQ(configfile, "mine.txt");
}

TEST(FileHelpers, Extensions) {
  // The two functions disagree on "dir.d/mine": FIL_DefaultExtension looks at the last part of the
  // path and adds ".cfg", while FIL_CheckExtension accepts the directory's dot. A dot at the very
  // start of the path counts for neither, but the one in "a/.b" counts for both.
  struct Case {
    const char* path;
    const char* extended;
    bool hasExtension;
  } cases[] = {
      {"mine", "mine.cfg", false},        {"mine.txt", "mine.txt", true},
      {"dir.d/mine", "dir.d/mine.cfg", true}, {".hidden", ".hidden.cfg", false},
      {"a/.b", "a/.b", true},             {"", ".cfg", false},
  };
  for (const Case& c : cases) {
    char path[64];
    std::strcpy(path, c.path);
    EXPECT_TRUE(FIL_DefaultExtension(path, sizeof path, ".cfg"));
    EXPECT_STREQ(path, c.extended);
    EXPECT_EQ(FIL_CheckExtension(c.path), c.hasExtension) << c.path;
  }
  // The result would need 6 + 4 + 1 = 11 bytes, so the call fails and leaves the text untouched
  // instead of cutting it.
  char small[8] = "abcdef";
  EXPECT_FALSE(FIL_DefaultExtension(small, sizeof small, ".cfg"));
  EXPECT_STREQ(small, "abcdef");
}

TEST(FileHelpers, BaseNames) {
  // The result is always eight bytes, in capitals and filled up with zeros. A base name of exactly
  // eight characters has no terminator, hence memcmp and not a string comparison.
  struct Case {
    const char* path;
    const char base[9];
  } cases[] = {{"maps/level.wad", "LEVEL\0\0"}, {"c:\\x\\abcdefgh.wad", "ABCDEFGH"}, {"plain", "PLAIN"}};
  for (const Case& c : cases) {
    char dest[8];
    // Filled with a letter first, so that the padding zeros must come from the function.
    std::memset(dest, 'z', sizeof dest);
    FIL_ExtractFileBase(c.path, dest);
    EXPECT_EQ(std::memcmp(dest, c.base, 8), 0) << c.path;
  }
  harness::FatalTrap trap;
  char dest[8];
  EXPECT_THROW(FIL_ExtractFileBase("dir/toolongname.wad", dest), harness::FatalError);
}

TEST(FileHelpers, ReadAndWriteFiles) {
  Z_Init();
  harness::TempDir dir;
  // The length is given because the data holds a zero byte, where a plain C string would end.
  const std::string data("a\0b\xff", 4);
  EXPECT_TRUE(FIL_WriteFile(dir.file("f").c_str(), data.data(), data.size()));
  uint8_t* buffer = nullptr;
  ASSERT_EQ(FIL_ReadFile(dir.file("f").c_str(), &buffer), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), data);
  // One zero byte follows the data without being counted in the returned size, so text files can
  // be used as strings.
  EXPECT_EQ(buffer[4], 0);
  uint8_t* untouched = nullptr;
  // On failure the size is 0 and the caller's pointer is not written, for a missing file as well
  // as for a directory.
  EXPECT_EQ(FIL_ReadFile(dir.file("missing").c_str(), &untouched), 0u);
  EXPECT_EQ(FIL_ReadFile(dir.path.c_str(), &untouched), 0u);
  EXPECT_EQ(untouched, nullptr);
  EXPECT_FALSE(FIL_WriteFile((dir.path + "/no/dir").c_str(), "x", 1));
  Z_Free(buffer);
}

// A pipe would block the open until a writer comes, and a device or a
// directory never reads as a file: only regular files are opened.
TEST(FileHelpers, OnlyRegularFilesAreOpened) {
  Z_Init();
  harness::TempDir dir;
  dir.write("plain", "data");
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  FILE* plain = FIL_OpenRegular(dir.file("plain").c_str());
  ASSERT_NE(plain, nullptr);
  char text[8] = {};
  // Asks for eight bytes and gets four; the rest of the zeroed array terminates the text.
  EXPECT_EQ(std::fread(text, 1, sizeof text, plain), 4u);
  EXPECT_STREQ(text, "data");
  std::fclose(plain);
  for (const std::string& path : {dir.file("pipe"), dir.path, std::string("/dev/null")}) {
    // Cleared first, so that EINVAL must come from this call. A missing file reports ENOENT
    // instead, which lets a caller tell the two apart.
    errno = 0;
    EXPECT_EQ(FIL_OpenRegular(path.c_str()), nullptr) << path;
    EXPECT_EQ(errno, EINVAL) << path;
  }
  EXPECT_EQ(FIL_OpenRegular(dir.file("missing").c_str()), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(FIL_OpenRegular(nullptr), nullptr);
  uint8_t* untouched = nullptr;
  EXPECT_EQ(FIL_ReadFile(dir.file("pipe").c_str(), &untouched), 0u);
  EXPECT_EQ(untouched, nullptr);
}

TEST(TextHelpers, FormatAndCase) {
  EXPECT_STREQ(va("%s-%d", "x", 5), "x-5");
  // Longer output is cut to 1023 characters, with the terminator after them.
  EXPECT_EQ(std::strlen(va("%s", std::string(5000, 'q').c_str())), 1023u);
  char buffer[32] = "old";
  // Puts the two strings in front of what the buffer holds, in the order given.
  strcatbf(buffer, sizeof buffer, "dir", "/");
  EXPECT_STREQ(buffer, "dir/old");
  // The full result, "123456abc", does not fit; five characters and the terminator are kept.
  char tiny[6] = "abc";
  strcatbf(tiny, sizeof tiny, "12345", "6");
  EXPECT_STREQ(tiny, "12345");
  // A writable array, because the text is changed in place. Bytes outside ASCII, such as 0xc9,
  // keep their value both ways.
  char text[] = "MiXed \xc9";
  EXPECT_STREQ(C_strupr(text), "MIXED \xc9");
  EXPECT_STREQ(C_strlwr(text), "mixed \xc9");
  EXPECT_EQ(C_strupr(nullptr), nullptr);
}

// ---- PCX ------------------------------------------------------------------

namespace {

// The three channels follow different rules, so a swapped channel or a shifted entry changes the
// colours. Entry 100 is 100, 155 and 700 & 255 = 188.
std::vector<uint8_t> TestPalette() {
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 256; ++i) {
    palette[3 * i] = static_cast<uint8_t>(i);
    palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
    palette[3 * i + 2] = static_cast<uint8_t>((i * 7) & 0xff);
  }
  return palette;
}

}  // namespace

TEST(Screenshots, PcxLayout) {
  harness::TempDir dir;
  const std::vector<uint8_t> palette = TestPalette();
  std::vector<uint8_t> frame(320 * 200);
  // Values stay below 192 because a PCX byte with both top bits set is a run count and not a
  // pixel. No two neighbours are equal either, so each pixel takes one byte and the file size is
  // known exactly.
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i % 192);
  ASSERT_TRUE(WritePCXfile(dir.file("low.pcx").c_str(), frame.data(), 320, 200, palette.data()));
  const std::vector<uint8_t> b = ReadBytes(dir.file("low.pcx"));
  ASSERT_EQ(b.size(), 128u + 320 * 200 + 769);
  // Numbers are stored low byte first. The last column is 63 + 1 * 256 = 319 and the last row 199,
  // one less than the width 64 + 1 * 256 = 320 and the height 200.
  const uint8_t header[] = {10, 5, 1, 8, 0, 0, 0, 0, 63, 1, 199, 0, 64, 1, 200, 0};
  EXPECT_EQ(std::memcmp(b.data(), header, sizeof header), 0);
  EXPECT_EQ(b[65], 1);
  EXPECT_EQ(b[66] | b[67] << 8, 320);
  EXPECT_EQ(b[68] | b[69] << 8, 1);
  // This marker byte stands between the pixels and the 768 palette bytes that end the file.
  EXPECT_EQ(b[128 + 320 * 200], 12);
  EXPECT_EQ(std::memcmp(&b[129 + 320 * 200], palette.data(), 768), 0);
  EXPECT_FALSE(WritePCXfile((dir.path + "/no/dir.pcx").c_str(), frame.data(), 320, 200, palette.data()));
}

TEST(Screenshots, IndependentReaderSeesTheSamePixels) {
  harness::TempDir dir;
  const std::vector<uint8_t> palette = TestPalette();
  const int width = 37, height = 23;  // odd sizes catch row length faults
  std::vector<uint8_t> frame(static_cast<size_t>(width * height));
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>((i * 13 + i / width) & 0xff);
  // The lowest and the highest byte that a reader would take for a run count if they were written
  // bare; the writer has to wrap each in a run of one.
  frame[0] = 0xc0;
  frame[1] = 0xff;
  ASSERT_TRUE(WritePCXfile(dir.file("shot.pcx").c_str(), frame.data(), width, height, palette.data()));
  // Needs ImageMagick's convert on the path. It writes raw RGB, three bytes per pixel, here 37 *
  // 23 * 3 = 2553 bytes.
  const std::string command = "convert " + dir.file("shot.pcx") + " -depth 8 rgb:" + dir.file("shot.rgb");
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<uint8_t> rgb = ReadBytes(dir.file("shot.rgb"));
  ASSERT_EQ(rgb.size(), frame.size() * 3);
  for (size_t i = 0; i < frame.size(); ++i)
    for (int k = 0; k < 3; ++k)
      ASSERT_EQ(rgb[3 * i + k], palette[3 * frame[i] + k]) << "pixel " << i << " channel " << k;
}

TEST(Screenshots, FrameOfTheScreenWithThePalette) {
  Z_Init();
  harness::TempDir dir;
  char buffer[4096];
  const std::string oldcwd = getcwd(buffer, sizeof buffer);
  // Screenshots are written to the current directory, so the test moves into its own.
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  const int width = 64, height = 40;
  I_VideoSetBuffer(width, height, width, nullptr);
  ASSERT_NE(vid.buffer, nullptr);
  for (int i = 0; i < width * height; ++i) vid.buffer[i] = static_cast<uint8_t>(i * 7);

  // A short palette is refused with a message and no file.
  wadwriter::Archive shortpal;
  // One palette needs 256 * 3 = 768 bytes; this lump has 700.
  shortpal.add("PLAYPAL", wadwriter::Bytes(700, 3));
  ASSERT_TRUE(shortpal.write(dir.file("short.wad")));
  W_LoadWadFile(dir.file("short.wad").c_str());
  harness::ConsoleCapture capture;
  M_ScreenShot();
  EXPECT_NE(capture.text().find("PLAYPAL"), std::string::npos) << capture.text();
  EXPECT_NE(access("BRAK0000.pcx", F_OK), 0);

  const std::vector<uint8_t> palette = TestPalette();
  wadwriter::Archive good;
  good.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::Bytes(palette.begin(), palette.end())));
  ASSERT_TRUE(good.write(dir.file("good.wad")));
  // The lump of the archive loaded last is the one found, so the short palette need not be
  // unloaded.
  W_LoadWadFile(dir.file("good.wad").c_str());
  capture.clear();
  M_ScreenShot();
  // The second shot takes the next free number and does not overwrite the first.
  M_ScreenShot();
  EXPECT_EQ(capture.text(), "screen shot BRAK0000.pcx saved\nscreen shot BRAK0001.pcx saved\n");
  ASSERT_TRUE(WritePCXfile("expected.pcx", vid.buffer, width, height, palette.data()));
  EXPECT_EQ(ReadBytes("BRAK0001.pcx"), ReadBytes("expected.pcx"));
  I_VideoUnsetBuffer();
  EXPECT_EQ(chdir(oldcwd.c_str()), 0);
}
