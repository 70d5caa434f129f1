// The music registry with recording drivers, the MIDI file check, and the
// MUS player: messages read from score bytes, and playback over the
// program clock (loops, pauses, stalls, a clock past 32 bits).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/w_wad.h"
#include "core/w_wadex.h"
#include "fixtures.h"
#include "harness.h"
#include "muswriter.h"
#include "platform/i_music.h"
#include "platform/i_system.h"

using wadwriter::Archive;
using wadwriter::Bytes;
using wadwriter::MusScore;

namespace {

// What the recording MIDI driver was asked to do.
struct Record {
  std::vector<std::string> calls;      // "play <file contents>", "stop <handle>", ...
  std::vector<std::string> paths;      // files handed to Play
  std::vector<uint32_t> messages;      // RawMIDI messages
  int32_t nextHandle = 0;
  bool failPlay = false;
} rec;

std::string fileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The name a song of midiNamed() carries in its text event.
std::string songName(const std::string& file) {
  const size_t at = file.rfind("\xff\x01");
  if (at == std::string::npos || at + 3 > file.size()) return "?";
  return file.substr(at + 3, static_cast<uint8_t>(file[at + 2]));
}

int32_t recPlay(MusicDriver*, const void* data, size_t, int looping) {
  const std::string path = static_cast<const char*>(data);
  rec.paths.push_back(path);
  rec.calls.push_back("play " + songName(fileText(path)) + (looping ? " looping" : ""));
  return rec.failPlay ? 0 : ++rec.nextHandle;
}
void recStop(MusicDriver*, int32_t h) { rec.calls.push_back("stop " + std::to_string(h)); }
void recPause(MusicDriver*, int32_t h) { rec.calls.push_back("pause " + std::to_string(h)); }
void recResume(MusicDriver*, int32_t h) { rec.calls.push_back("resume " + std::to_string(h)); }
void recRaw(MusicDriver*, uint32_t m, int length) {
  rec.messages.push_back(m & (length >= 3 ? 0xffffff : length == 2 ? 0xffff : 0xff));
}

MusicDriver midiRecorder = {"Recording MIDI", "recmidi", 1u << MUSTYPE_MIDI, 1, 100,
                            nullptr, nullptr, nullptr, recPause, recResume, recStop, nullptr, nullptr,
                            recPlay, nullptr, recRaw, nullptr, nullptr, 0};

// A MIDI file whose text identifies it in the recorded calls.
Bytes midiNamed(const std::string& text) {
  Bytes b = wadwriter::makeMidi({{0, 96, 0, 60, 100}});
  // A text meta event before the end of the track names the song.
  const size_t end = b.size() - 4;
  Bytes meta = {0x00, 0xff, 0x01, static_cast<uint8_t>(text.size())};
  meta.insert(meta.end(), text.begin(), text.end());
  b.insert(b.begin() + static_cast<long>(end), meta.begin(), meta.end());
  const uint32_t length = static_cast<uint32_t>(b.size() - 22);
  for (int i = 0; i < 4; ++i) b[18 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
  return b;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct MusicTest : harness::ArchiveTest {
  harness::Environment env;
  void SetUp() override {
    ArchiveTest::SetUp();
    env.set("TMPDIR", dir.path);
    rec = Record{};
    ASSERT_EQ(I_AddMusicDriver(&midiRecorder), 1);
    ASSERT_EQ(I_AddMusicDriver(&l_MUS2MIDDriver), 1);
    rec.messages.clear();
  }
  void TearDown() override {
    for (int i = 0; i < l_NumLocalSongs; ++i)
      if (l_LocalSongs[i].handle) I_UnRegisterSong(l_LocalSongs[i].handle);
    I_ShutdownMusic();
    I_MUS2MID_Destroy(&l_MUS2MIDDriver);
    ArchiveTest::TearDown();
  }
  void load(const Archive& a) {
    ASSERT_GE(W_LoadWadFile(harness::writeArchive(dir, "music" + std::to_string(files++) + ".wad", a).c_str()), 0);
  }
  int files = 0;
  std::vector<std::string> tempFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      if (e.path().filename().string().rfind("vn", 0) == 0) names.push_back(e.path().string());
    return names;
  }
};

MusScore oneNote() {
  MusScore s;
  s.play(0, 60, 100, 10).release(0, 60).end();
  return s;
}

}  // namespace

TEST_F(MusicTest, SongsAreRegisteredOnceByLumpName) {
  Archive a;
  a.add("D_ONE", midiNamed("one"));
  a.add("D_MUS", oneNote().bytes());
  a.add("D_TINY", Bytes{'M', 'T', 'h'});
  load(a);
  harness::ConsoleCapture out;
  const int one = I_RegisterSong("D_ONE");
  EXPECT_GT(one, 0);
  EXPECT_EQ(I_RegisterSong("D_ONE"), one);
  EXPECT_EQ(I_RegisterSong("D_NOTHERE"), 0);  // uses no handle number
  EXPECT_EQ(I_RegisterSong("D_MUS"), one + 1);
  EXPECT_EQ(I_RegisterSong("D_TINY"), 0);
  EXPECT_TRUE(contains(out.text(), "I_RegisterSong: Song format is not supported (Type = 3)!\n")) << out.text();
  EXPECT_EQ(I_RegisterSong(nullptr), 0);
  // Each song went to the driver of its kind.
  for (int i = 0; i < l_NumLocalSongs; ++i) {
    const LocalSong& s = l_LocalSongs[i];
    if (s.handle == one) {
      EXPECT_EQ(s.driver, &midiRecorder);
    } else if (s.handle == one + 1) {
      EXPECT_EQ(s.driver, &l_MUS2MIDDriver);
    }
  }
}

TEST_F(MusicTest, MidiGoesThroughATemporaryFileThatUnregisteringRemoves) {
  Archive a;
  a.add("D_ONE", midiNamed("one"));
  a.add("D_MUS", oneNote().bytes());
  load(a);
  const int one = I_RegisterSong("D_ONE");
  ASSERT_GT(one, 0);
  const std::vector<std::string> files = tempFiles();
  ASSERT_EQ(files.size(), 1u);  // in TMPDIR, not the current directory
  I_PlaySong(one, 1);
  ASSERT_EQ(rec.paths.size(), 1u);
  EXPECT_EQ(rec.paths[0], files[0]);
  EXPECT_TRUE(contains(rec.calls.back(), "one") && contains(rec.calls.back(), "looping"));
  I_UnRegisterSong(one);
  EXPECT_EQ(rec.calls.back(), "stop 1");
  EXPECT_TRUE(tempFiles().empty());

  // MUS data stay in memory: no file, and the MUS player starts by
  // silencing every channel of the MIDI driver.
  const int mus = I_RegisterSong("D_MUS");
  I_PlaySong(mus, 1);
  EXPECT_TRUE(tempFiles().empty());
  EXPECT_EQ(rec.paths.size(), 1u);
  ASSERT_EQ(rec.messages.size(), 48u);
  EXPECT_EQ(rec.messages[0], 0x7bb0u);  // all notes off, channel 0
  EXPECT_EQ(rec.messages[47], 0x79bfu);  // reset controllers, channel 15
}

TEST_F(MusicTest, OneSongPlaysAtATime) {
  Archive a;
  a.add("D_A", midiNamed("a"));
  a.add("D_B", midiNamed("b"));
  load(a);
  const int songA = I_RegisterSong("D_A"), songB = I_RegisterSong("D_B");
  I_PauseSong(songA);  // not playing: nothing
  EXPECT_TRUE(rec.calls.empty());
  I_PlaySong(songA, 0);
  I_PlaySong(songA, 0);  // already playing: nothing
  I_PauseSong(songA);
  I_ResumeSong(songA);
  I_PlaySong(songB, 1);
  I_StopSong(songB);
  I_StopSong(songB);
  const std::vector<std::string> expected = {"play a", "pause 1", "resume 1", "stop 1", "play b looping", "stop 2"};
  EXPECT_EQ(rec.calls, expected);

  // A song the driver would not take is not playing: stopping it calls
  // nothing.
  rec.failPlay = true;
  rec.calls.clear();
  I_PlaySong(songA, 0);
  I_StopSong(songA);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"play a"});
  I_PlaySong(0, 0);
  I_UnRegisterSong(12345);
}

TEST_F(MusicTest, MidiFilesAreCheckedBeforeTheLibraryReadsThem) {
  const Bytes good = wadwriter::makeMidi({{0, 96, 0, 60, 100}, {96, 96, 9, 36, 90}}, {{0, 19}});
  EXPECT_EQ(I_CheckMidiData(good.data(), good.size()), nullptr);
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* why;
  };
  const Case cases[] = {
      {"no end event", [](Bytes& b) { b.resize(b.size() - 4); b[21] -= 4; }, "does not end with its end event"},
      {"track cut short", [](Bytes& b) { b.resize(b.size() - 2); }, "runs past the end of the data"},
      {"event past the track", [](Bytes& b) { b[21] = 5; }, "a track"},
      {"events after the end", [](Bytes& b) { b.insert(b.end(), {0x00, 0x90, 60, 1}); b[21] += 4; }, "goes on after its end event"},
      {"fewer tracks", [](Bytes& b) { b[11] = 2; }, "fewer tracks than its header says"},
      {"short header", [](Bytes& b) { b.resize(12); }, "header is missing or short"},
      {"long meta length", [](Bytes& b) { b[b.size() - 1] = 0x7f; }, "a track"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = good;
    c.damage(b);
    const char* why = I_CheckMidiData(b.data(), b.size());
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(contains(why, c.why)) << why;
  }
  Archive a;
  Bytes bad = good;
  bad.resize(bad.size() - 4);
  bad[21] -= 4;
  a.add("D_BAD", bad);
  load(a);
  harness::ConsoleCapture out;
  EXPECT_EQ(I_RegisterSong("D_BAD"), 0);
  EXPECT_TRUE(contains(out.text(), "I_RegisterSong: D_BAD is refused: a track does not end with its end event"))
      << out.text();
  EXPECT_TRUE(tempFiles().empty());
}

namespace {

struct Message {
  uint32_t message;
  int length;
  uint64_t delay;
  bool operator==(const Message&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Message& m) {
  return o << std::hex << "{0x" << m.message << std::dec << ", " << m.length << ", " << m.delay << "}";
}

// The messages a score's events read as, in order.
std::vector<Message> readAll(const Bytes& events, int count) {
  MusScore s;
  s.events = events;
  static Bytes lump;
  lump = s.bytes();
  MusPlayer p{};
  p.data = lump.data();
  p.size = lump.size();
  for (uint8_t& v : p.velocity) v = 127;
  std::vector<Message> out;
  for (int i = 0; i < count; ++i) {
    Message m{};
    I_MUS2MID_MUSReadNextMessage(&p, &m.message, &m.length, &m.delay);
    out.push_back(m);
  }
  return out;
}

}  // namespace

TEST(MusReading, EventsBecomeMidiMessages) {
  struct Case {
    const char* name;
    Bytes events;
    std::vector<Message> messages;
  };
  const Case cases[] = {
      {"note without volume", {0x10, 0x3c}, {{0x7f3c90, 3, 0}}},
      {"note with volume on the percussion channel", {0x1f, 0x80 | 60, 0x64, 0x1f, 62},
       {{0x643c99, 3, 0}, {0x643e99, 3, 0}}},
      {"channel 9 becomes 15", {0x09 | 0x00, 40}, {{0x7f288f, 3, 0}}},
      {"release", {0x03, 0x40}, {{0x7f4083, 3, 0}}},
      {"pitch wheel", {0x20, 0x81}, {{0x4040e0, 3, 0}}},
      {"system events", {0x30, 10, 0x30, 14, 0x30, 99}, {{0x78b0, 3, 0}, {0x79b0, 3, 0}, {0x00b0, 3, 0}}},
      {"program change", {0x40, 0x00, 0x05}, {{0x05c0, 2, 0}}},
      {"volume and sustain", {0x40, 0x03, 0x64, 0x41, 0x08, 0x7f}, {{0x6407b0, 3, 0}, {0x7f40b1, 3, 0}}},
      {"a delay of 0x81 0x00", {0x90, 60, 0x81, 0x00}, {{0x7f3c90, 3, 896}}},
      {"unknown type", {0x50, 0x10, 60}, {{0, 0, 0}, {0x7f3c90, 3, 0}}},
      {"score end restarts after 7 ms", {0x60, 0x10, 60}, {{0, 0, 7}, {0, 0, 7}}},
      {"the end of the data restarts after 1 ms", {0x10, 60}, {{0x7f3c90, 3, 0}, {0, 0, 1}, {0x7f3c90, 3, 0}}},
      {"a cut event restarts", {0x10, 60, 0x40, 0x03}, {{0x7f3c90, 3, 0}, {0, 0, 1}, {0x7f3c90, 3, 0}}},
      {"a cut delay restarts", {0x90, 60, 0x81}, {{0, 0, 1}, {0, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readAll(c.events, static_cast<int>(c.messages.size())), c.messages);
  }
  // Endless delay continuations are capped, not overflowed.
  Bytes huge = {0x90, 60};
  huge.insert(huge.end(), 20, 0xff);
  huge.push_back(0x7f);
  const Message m = readAll(huge, 1)[0];
  EXPECT_EQ(m.delay, (uint64_t{1} << 28) * 7);
}

namespace {

// The real MUS player over the recording MIDI driver, fed program tics.
struct MusPlayback : testing::Test {
  MusicDriver target = midiRecorder;
  MusicDriver player = l_MUS2MIDDriver;
  MusPlayer* state = nullptr;
  ZoneHeader* savedZone = nullptr;
  void SetUp() override {
    savedZone = l_MainZone;
    l_MainZone = ZP_NewZone(1u << 20);
    rec = Record{};
    ASSERT_EQ(I_AddMusicDriver(&target), 1);
    player.data = nullptr;
    ASSERT_EQ(I_MUS2MID_Init(&player), 1);
    state = static_cast<MusPlayer*>(player.data);
  }
  void TearDown() override {
    I_MUS2MID_Destroy(&player);
    I_ShutdownMusic();
    l_MainZone = savedZone;
  }
  // Notes switched on since the last call, as their numbers.
  std::vector<int> notesOn() {
    std::vector<int> on;
    for (uint32_t m : rec.messages)
      if ((m & 0xf0) == 0x90) on.push_back(static_cast<int>(m >> 8 & 0x7f));
    rec.messages.clear();
    return on;
  }
};

}  // namespace

TEST_F(MusPlayback, NotesFallDueOnTheClockLoopPauseAndResume) {
  // Notes 60, 62, 64 at 0, 70 and 140 ms, then the score ends.
  MusScore s;
  s.play(0, 60, 100, 10).play(0, 62, -1, 10).play(0, 64).event(wadwriter::MUS_END, 0, {});
  const Bytes lump = s.bytes();
  const int32_t h = I_MUS2MID_Play(&player, lump.data(), lump.size(), 0);
  ASSERT_GT(h, 0);
  rec.messages.clear();
  const uint64_t t0 = 1000;
  I_MUS2MID_Update(&player, t0);  // base: 35000 ms
  EXPECT_EQ(notesOn(), std::vector<int>{60});
  I_MUS2MID_Update(&player, t0 + 1);  // 35 ms
  EXPECT_TRUE(notesOn().empty());
  I_MUS2MID_Update(&player, t0 + 2);  // 70 ms
  EXPECT_EQ(notesOn(), std::vector<int>{62});
  I_MUS2MID_Pause(&player, h);
  EXPECT_EQ(rec.messages.size(), 16u);  // all notes off on every channel
  rec.messages.clear();
  I_MUS2MID_Update(&player, t0 + 10);
  EXPECT_TRUE(rec.messages.empty());
  I_MUS2MID_Resume(&player, h);
  I_MUS2MID_Update(&player, t0 + 20);  // re-based: the next event is due at once
  EXPECT_EQ(notesOn(), std::vector<int>{64});
  // The score end waited 7 ms; then the song starts over, looping or not.
  I_MUS2MID_Update(&player, t0 + 21);
  EXPECT_EQ(notesOn(), std::vector<int>{60});
  I_MUS2MID_Stop(&player, h);
  rec.messages.clear();
  I_MUS2MID_Update(&player, t0 + 40);
  EXPECT_TRUE(rec.messages.empty());
}

TEST_F(MusPlayback, AStallAndALongRunningClockKeepTheScoreInStep) {
  MusScore s;
  for (int n = 0; n < 20; ++n) s.play(0, 40 + n, 100, 5);  // a note every 35 ms
  const Bytes lump = s.bytes();
  ASSERT_GT(I_MUS2MID_Play(&player, lump.data(), lump.size(), 1), 0);
  // Past 2^32 milliseconds of program time.
  const uint64_t t0 = (uint64_t{1} << 32) / 35 + 100;
  I_MUS2MID_Update(&player, t0);
  EXPECT_EQ(notesOn(), std::vector<int>{40});
  I_MUS2MID_Update(&player, t0 + 1);
  EXPECT_EQ(notesOn(), std::vector<int>{41});
  // Two seconds without updates: the score goes on where it was.
  I_MUS2MID_Update(&player, t0 + 60);
  EXPECT_EQ(notesOn(), std::vector<int>{42});
  I_MUS2MID_Update(&player, t0 + 61);
  EXPECT_EQ(notesOn(), std::vector<int>{43});
}

TEST_F(MusPlayback, ScoresWithoutRoomForTheirEventsAreRefused) {
  MusScore s;
  s.play(0, 60);
  Bytes lump = s.bytes();
  EXPECT_EQ(I_MUS2MID_Play(&player, lump.data(), 7, 0), 0);
  lump[6] = static_cast<uint8_t>(lump.size());  // the score starts at the end
  EXPECT_EQ(I_MUS2MID_Play(&player, lump.data(), lump.size(), 0), 0);
  EXPECT_EQ(I_MUS2MID_Play(&player, nullptr, 0, 0), 0);
  EXPECT_EQ(state->playing, 0);
}

namespace {

using harness::haveTool;

// The root mean square of the differences of successive samples, by sox:
// 0 for silence whatever the offset of the sample encoding; -1 when sox
// cannot read the file.
double rmsDelta(const std::string& path) {
  const std::string cmd = "sox '" + path + "' -n stat 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return -1;
  char line[256];
  while (std::fgets(line, sizeof line, p.get()))
    if (std::strncmp(line, "RMS     delta:", 14) == 0) return std::strtod(line + 14, nullptr);
  return -1;
}

}  // namespace

// The real program's music as sound: with settings of the test's own, the
// platform library's synthesiser mixes the sample's first level's score
// into a file through the sound system's file output, and the recording is
// not silence; with "-nomusic" no sound is made.
TEST(MusicProgram, TheFirstLevelsScoreIsHeardAndNoMusicIsSilent) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!haveTool("sox")) GTEST_SKIP() << "sox is missing";
  const std::string patches = harness::buildDir() + "/patches.cfg";
  std::ifstream index(patches);
  std::string first;
  while (std::getline(index, first) && first[0] == '#') {
  }
  if (first.empty()) GTEST_SKIP() << "no instrument patches installed";
  for (const bool music : {true, false}) {
    SCOPED_TRACE(music ? "music" : "-nomusic");
    harness::TempDir dir;
    std::filesystem::create_directories(dir.file(".bin"));
    std::filesystem::copy_file(harness::buildDir() + "/vantor.wad", dir.file(".bin/vantor.wad"));
    const std::string capture = dir.file("out.wav");
    dir.write(".bin/vantor-sound.cfg", "[sound]\ndigi_card = ALSA\nmidi_card = DIGI\npatches = " + patches +
                                           "\nalsa_device = file:FILE=" + capture + ",FORMAT=wav\n");
    dir.write("autoexec.cfg", "wait 105\nquit\n");
    std::vector<std::string> args = {"-iwad", harness::buildDir() + "/vantorsample.wad", "-warp", "1", "1",
                                     "-width", "320", "-height", "200"};
    if (!music) args.push_back("-nomusic");
    const harness::RunResult r = harness::runVantorIsolated(args, dir.path, {}, 120);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    if (music) {
      EXPECT_NE(r.out.find("I_AllegroMD_Init: Success!"), std::string::npos) << r.out;
      ASSERT_TRUE(std::filesystem::exists(capture)) << r.out << r.err;
      EXPECT_GT(rmsDelta(capture), 0.01);
    } else {
      EXPECT_EQ(r.out.find("I_AllegroMD_Init"), std::string::npos) << r.out;
      if (std::filesystem::exists(capture)) {
        EXPECT_LT(rmsDelta(capture), 1e-4);
      }
    }
  }
}

TEST_F(MusPlayback, AScoreWithoutDelaysCostsABoundedStepAndStillPlays) {
  MusScore s;
  for (int n = 0; n < 10; ++n) s.play(0, 50 + n);  // no delays at all
  const Bytes lump = s.bytes();
  ASSERT_GT(I_MUS2MID_Play(&player, lump.data(), lump.size(), 1), 0);
  rec.messages.clear();
  for (uint64_t t = 500; t < 510; ++t) {
    I_MUS2MID_Update(&player, t);
    const size_t sent = notesOn().size();
    EXPECT_GT(sent, 0u);
    EXPECT_LE(sent, 256u);
  }
}
