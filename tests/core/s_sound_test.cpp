// The music half of the sound front end over a recording MIDI driver: the
// level's row, changing songs, pausing, and "-nomusic".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/s_sound.h"
#include "core/sounds.h"
#include "core/w_wad.h"
#include "fixtures.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "harness.h"
#include "muswriter.h"
#include "platform/i_music.h"

using wadwriter::Archive;
using wadwriter::Bytes;

namespace {

// What the recording driver was asked to do, in order. Stops made while cleaning up are logged
// too, so clear it before the part under test.
std::vector<std::string> calls;

// The data is the path of a file and not the song itself. Reading that file back proves that the
// right lump was written to it before the driver was called.
int32_t recPlay(MusicDriver*, const void* data, size_t, int looping) {
  const std::string path = static_cast<const char*>(data);
  std::ifstream f(path, std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  // The song names itself in a text event after its header and track head.
  const std::string all = text.str();
  const size_t at = all.find("song:");
  calls.push_back("play " + (at == std::string::npos ? std::string("?") : all.substr(at + 5, 4)) +
                  (looping ? " looping" : ""));
  static int32_t handles = 0;
  return ++handles;
}
void recStop(MusicDriver*, int32_t) { calls.push_back("stop"); }
void recPause(MusicDriver*, int32_t) { calls.push_back("pause"); }
void recResume(MusicDriver*, int32_t) { calls.push_back("resume"); }

// Offers MIDI alone. The null entries are functions this driver does not supply.
MusicDriver recorder = {"Recording MIDI", "recmidi", 1u << MUSTYPE_MIDI, 1, 100,
                        nullptr, nullptr, nullptr, recPause, recResume, recStop, nullptr, nullptr,
                        recPlay, nullptr, nullptr, nullptr, nullptr, 0};

// A MIDI lump that names itself ("song:" and four characters).
Bytes namedMidi(const std::string& name4) {
  Bytes b = wadwriter::makeMidi({});
  const std::string text = "song:" + name4;
  Bytes meta = {0x00, 0xff, 0x01, static_cast<uint8_t>(text.size())};
  meta.insert(meta.end(), text.begin(), text.end());
  // Goes in before the last four bytes, the end-of-track event with its delta time, which must
  // stay last in the track.
  b.insert(b.end() - 4, meta.begin(), meta.end());
  // The 14-byte file header and the 8-byte track head make 22 bytes that the track length does not
  // count. It is stored at bytes 18 to 21, high byte first, and has to grow by the 13 bytes just
  // inserted.
  const uint32_t length = static_cast<uint32_t>(b.size() - 22);
  for (int i = 0; i < 4; ++i) b[18 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
  return b;
}

struct FrontEnd : harness::ArchiveTest {
  harness::Environment env;
  int savedMode = gamemode;
  void SetUp() override {
    ArchiveTest::SetUp();
    // Sends the music code's temporary files to the test's own directory, where tempFiles can
    // count them.
    env.set("TMPDIR", dir.path);
    calls.clear();
    ASSERT_EQ(I_AddMusicDriver(&recorder), 1);
    l_MusicOK = 1;
    Archive a;
    // The name inside a song is cut to four characters, so MAP07 reports itself as "MAP0" and
    // INTER as "INTE".
    for (const char* stem : {"E1M1", "E1M2", "E3M4", "MAP07", "INTER"}) a.add(std::string("D_") + stem, namedMidi(std::string(stem).substr(0, 4)));
    ASSERT_GE(W_LoadWadFile(harness::writeArchive(dir, "music.wad", a).c_str()), 0);
  }
  void TearDown() override {
    // Stops the song while l_MusicOK is still set and the driver is still there to receive the
    // call.
    S_StopMusic();
    l_MusicOK = 0;
    I_ShutdownMusic();
    gamemode = savedMode;
    ArchiveTest::TearDown();
  }
  int tempFiles() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) n += e.path().filename().string().rfind("vn", 0) == 0;
    return n;
  }
};

}  // namespace

TEST_F(FrontEnd, EachLevelPlaysItsRowAndTheOldSongGoesFirst) {
  gamemode = registered;
  gameepisode = 1;
  gamemap = 1;
  S_Start();
  const int first = l_CurrentSong;
  EXPECT_GT(first, 0);
  EXPECT_EQ(tempFiles(), 1);
  gamemap = 2;
  S_Start();
  EXPECT_NE(l_CurrentSong, first);
  EXPECT_EQ(tempFiles(), 1);  // the first song's file went with it
  S_PauseMusic();
  S_ResumeMusic();
  // Changing songs sends the driver two stops, both before the new song starts.
  const std::vector<std::string> expected = {"play E1M1 looping", "stop", "stop", "play E1M2 looping", "pause", "resume"};
  EXPECT_EQ(calls, expected);
}

TEST_F(FrontEnd, RowsByGameModeEpisodeAndMap) {
  struct Case {
    int mode, episode, map;
    const char* played;  // null: nothing
  };
  // The fourth episode borrows songs of the others: its first map plays E3M4. The last row fails
  // because the archive has no D_E1M3.
  const Case cases[] = {
      {retail, 4, 1, "play E3M4 looping"},
      {retail, 4, 10, nullptr},  // the fourth episode has music for maps 1 to 9 only
      {commercial, 1, 7, "play MAP0 looping"},
      {registered, 1, 3, nullptr},  // no lump for the row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    // Stopped before the log is cleared, so that stops of the previous row's song do not count for
    // this one.
    S_StopMusic();
    calls.clear();
    gamemode = c.mode;
    gameepisode = static_cast<uint8_t>(c.episode);
    gamemap = static_cast<uint8_t>(c.map);
    S_Start();
    if (c.played) {
      EXPECT_EQ(calls, std::vector<std::string>{c.played});
    } else {
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(l_CurrentSong, 0);
    }
  }
  calls.clear();
  S_ChangeMusic(mus_inter, 0);
  S_ChangeMusic(-1, 0);
  S_ChangeMusic(NUMMUSIC, 0);
  // A stem of no lump stops the music that played, and plays nothing.
  S_ChangeMusicName("a stem far too long for a lump name", 0);
  // One song ending logs two stops, as in the level test. The numbers -1 and NUMMUSIC, just
  // outside the table, therefore add no calls of their own.
  EXPECT_EQ(calls, (std::vector<std::string>{"play INTE", "stop", "stop"}));
  EXPECT_EQ(l_CurrentSong, 0);
}

TEST_F(FrontEnd, NoMusicPlaysNothing) {
  // SetUp turned music on by hand, so it is turned off again to see that S_Init with "-nomusic"
  // leaves it off.
  l_MusicOK = 0;
  {
    harness::CommandLine line("vantor", {"-nomusic", "-nosfx"});
    S_Init();
  }
  EXPECT_EQ(l_MusicOK, 0);
  gamemode = registered;
  gameepisode = 1;
  gamemap = 1;
  S_Start();
  S_ChangeMusic(mus_e1m2, 1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(l_CurrentSong, 0);
  // Not even the temporary file is written when music is off.
  EXPECT_EQ(tempFiles(), 0);
}
