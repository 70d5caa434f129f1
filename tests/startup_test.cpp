// The real program's start-up: the fatal messages and exit statuses for
// missing base and resource archives and a resource archive without its
// version lump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <glib.h>

#include "harness.h"
#include "wadwriter.h"

namespace {

const std::string kNoIwad =
    "Error: Vantor was unable to find an IWAD (brak.wad, brak2.wad, etc.). To fix this problem: Place the correct "
    "IWADs where Vantor is located; pass -iwad <exact path to IWAD>; pass -waddir <location of WADs>; set the "
    "environment variable BRAKWADPATH to locations where WADs exist.";
const std::string kNoResource =
    "Error: Vantor was unable to find vantor.wad. To fix this problem: Place vantor.wad where Vantor is located; "
    "pass -file <exact path to vantor.wad>; pass -waddir <location of vantor.wad>; set the environment variable "
    "BRAKWADPATH to a location where vantor.wad exist.";
const std::string kNoVersion = "Error: VERSION lump not found! Be sure vantor.wad can be accessed";

// No archive search may reach outside the scratch directory.
const std::map<std::string, std::string> kIsolated = {{"BRAKWADDIR", ""}, {"BRAKWADPATH", ""}};

void writeArchive(const harness::TempDir& dir, const std::string& name, const char* magic,
                  const std::string& lump) {
  wadwriter::Archive a;
  a.magic = magic;
  a.add(lump, "1.0");
  const wadwriter::Bytes b = a.bytes();
  dir.write(name, std::string(b.begin(), b.end()));
}

struct Startup : testing::Test {
  harness::TempDir dir;
  void SetUp() override {
    // Installing the platform library needs a display; without one the
    // program stops before start-up with status 1.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
};

TEST_F(Startup, NoBaseArchiveAnywhere) {
  const harness::RunResult r = harness::runVantorIsolated({}, dir.path, kIsolated, 30);
  EXPECT_EQ(r.status, 255) << r.err;
  EXPECT_NE(r.err.find(kNoIwad + "\n"), std::string::npos) << r.err;
}

TEST_F(Startup, BaseArchiveWithoutResourceArchive) {
  writeArchive(dir, "brak2.wad", "IWAD", "MAP01");
  const harness::RunResult r = harness::runVantorIsolated({}, dir.path, kIsolated, 30);
  EXPECT_EQ(r.status, 255) << r.err;
  EXPECT_NE(r.err.find(kNoResource + "\n"), std::string::npos) << r.err;
}

// The build's resource archive with its "version" lump renamed, so that
// everything else start-up needs is still there.
std::string resourceWithoutVersion() {
  std::ifstream f(harness::buildDir() + "/vantor.wad", std::ios::binary);
  std::string wad((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto le32 = [&](size_t at) {
    return static_cast<size_t>(static_cast<uint8_t>(wad[at]) | static_cast<uint8_t>(wad[at + 1]) << 8 |
                               static_cast<uint8_t>(wad[at + 2]) << 16 | static_cast<uint8_t>(wad[at + 3]) << 24);
  };
  const size_t count = le32(4), dir = le32(8);
  for (size_t i = 0; i < count; i++) {
    const size_t name = dir + 16 * i + 8;
    if (g_ascii_strncasecmp(wad.c_str() + name, "version", 8) == 0) wad[name] = 'X';
  }
  return wad;
}

TEST_F(Startup, ResourceArchiveWithoutVersionLump) {
  const std::string base = harness::buildDir() + "/vantorsample.wad";
  dir.write("vantor.wad", resourceWithoutVersion());
  const harness::RunResult r = harness::runVantor({"-iwad", base, "+quit"}, dir.path, kIsolated, 60);
  EXPECT_EQ(r.status, 255) << r.err;
  EXPECT_NE(r.err.find(kNoVersion), std::string::npos) << r.err;

  // The check can be switched off; start-up then runs to the main loop.
  const harness::RunResult off =
      harness::runVantor({"-iwad", base, "-nocheckwadversion", "+quit"}, dir.path, kIsolated, 60);
  EXPECT_EQ(off.status, 0) << off.err;
  EXPECT_EQ(off.err.find("VERSION lump not found"), std::string::npos) << off.err;
}

TEST_F(Startup, ResourceArchiveFoundBesideTheProgram) {
  // Run from elsewhere, the program still finds the archive the build put
  // next to it.
  const std::string base = harness::buildDir() + "/vantorsample.wad";
  const harness::RunResult r = harness::runVantor({"-iwad", base, "+quit"}, dir.path, kIsolated, 60);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(harness::buildDir() + "/vantor.wad: Success"), std::string::npos) << r.out;
}

TEST_F(Startup, ResourceArchiveNamedOnTheCommandLine) {
  std::ifstream f(harness::buildDir() + "/vantor.wad", std::ios::binary);
  dir.write("res.wad", std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
  const std::string base = harness::buildDir() + "/vantorsample.wad";
  const harness::RunResult r =
      harness::runVantor({"-iwad", base, "-vantorwad", "res.wad", "+quit"}, dir.path, kIsolated, 60);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("W_InitMultipleFiles: res.wad: Success"), std::string::npos) << r.out;
}

TEST_F(Startup, QueuedQuitEndsTheMainLoopAndSavesTheConfiguration) {
  // The sample base archive carries what start-up draws with (the palette).
  const std::string base = harness::buildDir() + "/vantorsample.wad";
  const std::string resource = harness::buildDir() + "/vantor.wad";
  const harness::RunResult r =
      harness::runVantor({"-iwad", base, "-vantorwad", resource, "+quit"}, dir.path, kIsolated, 60);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("I_StartupKeyboard...\n"), std::string::npos) << r.out;
  EXPECT_TRUE(std::ifstream(dir.file(".vantor/vantor.cfg")).good());
}

}  // namespace
