// The platform interface without a display: key translation and the input
// queue, the mode list, the screens, the clock, exit functions, end text and
// the real exit paths in child processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/d_main.h"
#include "harness.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "platform/i_video.h"
#include "core/w_wadex.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace {

std::vector<InputEventEx> drain() {
  std::vector<InputEventEx> out;
  InputEventEx ev;
  while (I_EventExPop(&ev)) out.push_back(ev);
  return out;
}

// One poll of the keyboard: typed keys, raw transitions and the key state.
struct Poll {
  std::vector<int> scancodes;
  std::vector<uint32_t> chars;
  std::vector<uint8_t> transitions;
  char keystate[NUM_SCANCODES] = {};
  bool no_keystate = false;
  bool settled = false;  // what the translation answered
  void type(int sc, uint32_t c) {
    scancodes.push_back(sc);
    chars.push_back(c);
  }
  std::vector<InputEventEx> run() {
    KeyboardInput in{};
    in.buffered_scancodes = scancodes.data();
    in.buffered_chars = chars.data();
    in.num_buffered = static_cast<int>(scancodes.size());
    in.transitions = transitions.data();
    in.num_transitions = static_cast<int>(transitions.size());
    in.keystate = no_keystate ? nullptr : keystate;
    settled = I_TranslateKeys(in);
    return drain();
  }
};

// The game events the queue events turn into.
std::vector<InputEvent> gameEvents(const std::vector<InputEventEx>& evs) {
  std::vector<InputEvent> out;
  for (const auto& e : evs) {
    InputEvent g;
    if (I_ConvertEvent(&e, &g)) out.push_back(g);
  }
  return out;
}

struct KeyboardTest : testing::Test {
  void SetUp() override {
    I_ResetKeyState();
    drain();
  }
};

}  // namespace

TEST_F(KeyboardTest, ScancodesBecomePlatformKeysWithOneReleasePerPress) {
  const struct {
    int scancode;
    uint32_t character;
    uint8_t key;
    int gamekey;
  } cases[] = {
      {1, 'a', 'A', 'a'},        // letters: upper-case platform key, lower-case game key
      {26, 'z', 'Z', 'z'},
      {27, '0', '0', '0'},
      {5, 0xe9, 'E', 'e'},       // a character above 127 arrives whole
      {3, 0x20ac, 'C', 'c'},
      {47, 0, 138, 187},         // F1
      {56, 0, 147, 196},         // F10
      {57, 0, 148, 215},         // F11
      {58, 0, 149, 216},         // F12
      {59, 27, 27, 27},          // escape
      {67, 13, 10, 13},          // enter
      {91, 13, 164, 13},         // keypad enter
      {70, '\\', 92, 92},
      {71, '\\', 92, 92},        // the second backslash key
      {37, '0', 150, 210},       // keypad 0
      {84, 0, 17, 230},          // up arrow
      {76, 0, 130, 240},         // insert
      {93, 0, 137, 255},         // pause
      {60, '~', 126, 126},
      {75, ' ', 32, 32},
      {0xe9 + 0 * 1, 0, 0, -1},  // out of range scancode: ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("scancode " + std::to_string(c.scancode));
    Poll press;
    press.type(c.scancode, c.character);
    if (c.scancode < 127) press.keystate[c.scancode] = 1;
    const auto down = press.run();
    if (c.gamekey < 0) {
      EXPECT_TRUE(down.empty());
      continue;
    }
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, IEK_KEYBOARD);
    EXPECT_EQ(down[0].down, 1u);
    EXPECT_EQ(down[0].repeat, 0u);
    EXPECT_EQ(down[0].key, c.key);
    EXPECT_EQ(down[0].character, c.character);

    Poll release;  // key up: exactly one release, then nothing more
    auto up = release.run();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].down, 0u);
    EXPECT_EQ(up[0].key, c.key);
    EXPECT_TRUE(Poll().run().empty());

    up.insert(up.begin(), down[0]);
    const auto game = gameEvents(up);
    ASSERT_EQ(game.size(), 2u);
    EXPECT_EQ(game[0].type, ev_keydown);
    EXPECT_EQ(game[0].code, c.gamekey);
    EXPECT_EQ(game[0].character, static_cast<int32_t>(c.character));
    EXPECT_EQ(game[1].type, ev_keyup);
    EXPECT_EQ(game[1].code, c.gamekey);
  }
}

TEST_F(KeyboardTest, HeldKeyRepeatsArePostedOnce) {
  Poll first;
  first.type(1, 'a');
  first.keystate[1] = 1;
  Poll repeats;
  repeats.type(1, 'a');
  repeats.type(1, 'a');
  repeats.keystate[1] = 1;
  std::vector<InputEventEx> all = first.run();
  const auto rep = repeats.run();
  ASSERT_EQ(rep.size(), 2u);
  EXPECT_EQ(rep[0].repeat, 1u);
  EXPECT_EQ(rep[1].repeat, 1u);
  all.insert(all.end(), rep.begin(), rep.end());
  const auto up = Poll().run();
  all.insert(all.end(), up.begin(), up.end());

  const auto game = gameEvents(all);
  ASSERT_EQ(game.size(), 2u);
  EXPECT_EQ(game[0].type, ev_keydown);
  EXPECT_EQ(game[0].code, 'a');
  EXPECT_EQ(game[1].type, ev_keyup);
}

TEST_F(KeyboardTest, SettledMeansAPollWithNothingNewPushesNothing) {
  // The poll skips translating when nothing new came after a settled
  // translation, so "settled" must hold exactly when such a poll would
  // push nothing.
  const struct {
    const char* what;
    int typed;       // scancode typed, 0 for none
    int held;        // scancode down in the key state, 0 for none
    bool tapped;     // its press and release came as transitions
    bool no_keystate;
    bool settled;
  } cases[] = {
      {"nothing", 0, 0, false, false, true},
      {"a letter typed and still held", 2, 2, false, false, true},
      {"a letter typed and let go before the poll", 2, 0, false, false, false},
      {"a letter tapped, both transitions seen", 2, 0, true, false, true},
      {"a modifier held, seen in the key state only", 0, 115, false, false, true},
      {"no key state to compare with", 2, 0, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    I_ResetKeyState();
    drain();
    Poll first;
    if (c.typed) first.type(c.typed, 'b');
    if (c.held) first.keystate[c.held] = 1;
    if (c.tapped) first.transitions = {static_cast<uint8_t>(c.typed), static_cast<uint8_t>(c.typed | 0x80)};
    first.no_keystate = c.no_keystate;
    first.run();
    EXPECT_EQ(first.settled, c.settled);
    if (c.no_keystate) continue;
    Poll next;  // nothing new: the same key state
    if (c.held) next.keystate[c.held] = 1;
    const auto evs = next.run();
    EXPECT_EQ(evs.empty(), c.settled);
    EXPECT_TRUE(next.settled);  // whatever was pending is pushed now
    EXPECT_TRUE(Poll(next).run().empty());
  }
}

TEST_F(KeyboardTest, TapsBetweenTwoPollsAreNotLost) {
  // A letter pressed and let go before the poll: its release arrived as a
  // transition, the key state already shows it up.
  Poll tap;
  tap.type(2, 'b');
  tap.transitions = {2, 2 | 0x80};
  auto evs = tap.run();
  ASSERT_EQ(evs.size(), 2u);
  EXPECT_EQ(evs[0].down, 1u);
  EXPECT_EQ(evs[1].down, 0u);
  EXPECT_EQ(evs[1].key, 'B');
  EXPECT_TRUE(Poll().run().empty());

  // Shift never reaches the key buffer: a quick tap still gives both.
  Poll shift;
  shift.transitions = {115, 115 | 0x80};
  evs = shift.run();
  ASSERT_EQ(evs.size(), 2u);
  EXPECT_EQ(evs[0].key, IK_SHIFT);
  EXPECT_EQ(evs[0].down, 1u);
  EXPECT_EQ(evs[1].down, 0u);

  // A modifier only seen in the key state: one press, one release later.
  Poll held;
  held.keystate[120] = 1;  // AltGr counts as alt
  evs = held.run();
  ASSERT_EQ(evs.size(), 1u);
  EXPECT_EQ(evs[0].key, IK_ALT);
  EXPECT_TRUE(held.run().empty());
  evs = Poll().run();
  ASSERT_EQ(evs.size(), 1u);
  EXPECT_EQ(evs[0].down, 0u);

  // A release with no press seen posts nothing.
  Poll stray;
  stray.transitions = {5 | 0x80};
  EXPECT_TRUE(stray.run().empty());
}

TEST(EventConversion, OnlyKnownKeyPressesAndReleasesPost) {
  const struct {
    uint8_t key;
    int code;  // -1: nothing posted
  } cases[] = {
      {'A', 'a'}, {'Z', 'z'}, {'-', '-'}, {'~', '~'}, {8, 8}, {9, 9}, {10, 13}, {27, 27},
      {14, 182}, {15, 157}, {16, 184}, {17, 230}, {18, 238}, {19, 233}, {20, 235},
      {127, 241}, {128, 229}, {129, 237}, {130, 240}, {131, 231}, {132, 239},
      {133, -1}, {134, 197}, {135, 186}, {136, 198}, {137, 255},
      {138, 187}, {147, 196}, {148, 215}, {149, 216},
      {150, 210}, {151, 207}, {154, 203}, {157, 199}, {159, 201},
      {160, 228}, {161, 42}, {162, 202}, {163, 206}, {164, 13}, {165, 46}, {166, 211},
      {167, 219}, {168, 221}, {0, -1}, {1, -1}, {11, -1}, {169, -1}, {255, -1},
  };
  for (const auto& c : cases) {
    InputEventEx ev{IEK_KEYBOARD, 1, 0, c.key, 0, 0xe9};
    InputEvent out{};
    EXPECT_EQ(I_ConvertEvent(&ev, &out), c.code >= 0 ? 1 : 0) << "key " << int(c.key);
    if (c.code < 0) continue;
    EXPECT_EQ(out.code, c.code) << "key " << int(c.key);
    EXPECT_EQ(out.type, ev_keydown);
    EXPECT_EQ(out.character, 0xe9);  // the full character, not 7 bits of it
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
  }
  InputEvent out{};
  InputEventEx repeat{IEK_KEYBOARD, 1, 1, 'A', 0, 'a'};
  EXPECT_EQ(I_ConvertEvent(&repeat, &out), 0);
  InputEventEx mouse{2, 1, 0, 'A', 0, 'a'};
  EXPECT_EQ(I_ConvertEvent(&mouse, &out), 0);
  EXPECT_EQ(I_ConvertEvent(nullptr, &out), 0);
}

TEST(EventQueue, FullRingDropsTheOldest) {
  drain();
  EXPECT_EQ(I_EventExPop(nullptr), 0);
  I_EventExPush(nullptr);
  EXPECT_EQ(I_EventExPop(nullptr), 0);
  for (int i = 0; i < EVENTQ_SIZE; i++) {
    InputEventEx ev{IEK_KEYBOARD, 1, 0, static_cast<uint8_t>(i), 0, static_cast<uint16_t>(1000 + i)};
    I_EventExPush(&ev);
  }
  const auto got = drain();
  ASSERT_EQ(got.size(), static_cast<size_t>(EVENTQ_SIZE - 1));
  for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(got[i].character, 1001 + i);
  // Popping without a destination still removes the event.
  InputEventEx ev{IEK_KEYBOARD, 1, 0, 'Q', 0, 0};
  I_EventExPush(&ev);
  EXPECT_EQ(I_EventExPop(nullptr), 1);
  EXPECT_EQ(I_EventExPop(nullptr), 0);
}

TEST(ModeList, AddNamesAndClosest) {
  VID_ClearModes();
  int w = 640, h = 480;
  EXPECT_EQ(VID_ClosestMode(&w, &h), 0);  // empty list
  EXPECT_EQ(VID_ClosestMode(nullptr, &h), 0);
  EXPECT_EQ(VID_AddMode(0, 200, 1), 0);
  EXPECT_EQ(VID_AddMode(320, 0, 1), 0);
  EXPECT_EQ(VID_AddMode(320, 200, 1), 1);
  EXPECT_EQ(VID_AddMode(320, 200, 1), 1);
  EXPECT_EQ(VID_NumModes(), 1);
  EXPECT_EQ(VID_AddMode(640, 400, 1), 1);
  EXPECT_EQ(VID_AddMode(640, 480, 1), 1);
  ASSERT_EQ(VID_NumModes(), 3);
  EXPECT_STREQ(VID_GetModeName(0), "320x200");
  EXPECT_STREQ(VID_GetModeName(2), "640x480");
  EXPECT_EQ(VID_GetModeName(3), nullptr);
  EXPECT_EQ(VID_GetModeName(-1), nullptr);

  const struct {
    int w, h, mode, outw, outh;
  } cases[] = {
      {640, 480, 2, 640, 480},
      {640, 450, 2, 640, 480},  // 30 away beats 50
      {640, 440, 1, 640, 400},  // a tie keeps the earlier mode
      {640, 200, 0, 320, 200},  // mode 0 starts as the best, whatever its width
      {800, 600, 0, 320, 200},  // no mode of that width: mode 0
      {320, 480, 0, 320, 200},
  };
  for (const auto& c : cases) {
    int cw = c.w, ch = c.h;
    EXPECT_EQ(VID_ClosestMode(&cw, &ch), c.mode) << c.w << "x" << c.h;
    EXPECT_EQ(cw, c.outw);
    EXPECT_EQ(ch, c.outh);
    EXPECT_EQ(VID_GetModeForSize(c.w, c.h), c.mode);
  }
  EXPECT_EQ(VID_SetMode(3), 0);
  EXPECT_EQ(VID_SetMode(-1), 0);
  EXPECT_EQ(VID_SetMode(0), 0);  // no platform library in this process
  VID_ClearModes();
}

TEST(ModeList, PreparedListWithoutDisplayHasTheStandardModes) {
  VID_ClearModes();
  VID_PrepareModeList();
  std::vector<std::string> names;
  for (int i = 0; i < VID_NumModes(); i++) names.push_back(VID_GetModeName(i));
  for (const char* want : {"320x200", "320x240", "640x400", "640x480", "800x600"})
    EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
  VID_ClearModes();
}

TEST(Screens, SetReadAndUnset) {
  ASSERT_EQ(I_VideoPreInit(), 1);
  EXPECT_EQ(vid.width, 320);
  EXPECT_EQ(vid.height, 200);
  EXPECT_EQ(vid.bytesperpixel, 1);
  EXPECT_EQ(I_VideoBefore320200Init(), 1);
  VID_ClearModes();
  VID_AddMode(320, 200, 1);
  VID_AddMode(640, 400, 1);
  I_VideoSetBuffer(640, 400, 640, nullptr);
  ASSERT_NE(vid.buffer, nullptr);
  EXPECT_EQ(vid.mode, 1);
  EXPECT_EQ(vid.pitch, 640);
  int w = 0, h = 0;
  uint8_t* fb = I_VideoSoftBuffer(&w, &h);
  EXPECT_EQ(fb, vid.buffer);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 400);
  for (int i = 0; i < 640 * 400; i++) ASSERT_EQ(fb[i], 0) << i;
  // Four screens: writing the last byte of the fourth must be in bounds.
  fb[640 * 400 * 4 - 1] = 9;
  for (int i = 0; i < 640 * 400; i++) fb[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> copy(640 * 400);
  I_ReadScreen(copy.data());
  I_ReadScreen(nullptr);
  EXPECT_EQ(std::memcmp(copy.data(), fb, copy.size()), 0);

  I_VideoUnsetBuffer();
  EXPECT_EQ(vid.buffer, nullptr);
  EXPECT_EQ(vid.width, 0);
  EXPECT_EQ(vid.pitch, 0);
  EXPECT_EQ(I_VideoSoftBuffer(nullptr, nullptr), nullptr);
  VID_ClearModes();
}

namespace {
uint64_t fake_ms = 0;
uint64_t fakeClock() { return fake_ms; }
}  // namespace

TEST(Clock, TicsFromMillisecondsDoNotWrap) {
  I_SetClockSource(fakeClock);
  const struct {
    uint64_t ms;
    Tic tics;
  } cases[] = {
      {0, 0}, {28, 0}, {29, 1}, {1000, 35}, {60000, 2100},
      {UINT64_C(3456000000), UINT64_C(120960000)},  // 40 days: past 32 bits of ms x 35
  };
  for (const auto& c : cases) {
    fake_ms = c.ms;
    EXPECT_EQ(I_GetTimeMS(), c.ms);
    EXPECT_EQ(I_GetTime(), c.tics) << c.ms;
  }
  I_SetClockSource(nullptr);
  const uint64_t a = I_GetTimeMS();
  I_WaitVBL(20);
  const uint64_t b = I_GetTimeMS();
  EXPECT_GE(b - a, 19u);
  EXPECT_LT(b - a, 2000u);
  // A wait to a reading of the clock ends on that reading, never before;
  // one to a reading already past ends at once.
  for (int i = 0; i < 5; i++) {
    const uint64_t due = I_GetTimeMS() + 3 + static_cast<uint64_t>(i) * 7;
    I_WaitUntilMS(due);
    EXPECT_GE(I_GetTimeMS(), due);
  }
  const uint64_t c = I_GetTimeMS();
  I_WaitUntilMS(c - 10);
  EXPECT_LT(I_GetTimeMS() - c, 1000u);
}

namespace {
std::string exit_order;
void exitA() { exit_order += "A"; }
void exitB() { exit_order += "B"; }
void exitC() { exit_order += "C"; }
template <int N>
void exitN() { exit_order += static_cast<char>('a' + N); }
}  // namespace

TEST(ExitFunctions, RunNewestFirstOnceEach) {
  exit_order.clear();
  I_RunExitFuncs();  // start from a clean table
  exit_order.clear();
  I_AddExitFunc(exitA);
  I_AddExitFunc(nullptr);
  I_AddExitFunc(exitB);
  I_AddExitFunc(exitA);  // already there
  I_AddExitFunc(exitC);
  I_RemoveExitFunc(exitB);
  I_AddExitFunc(exitB);  // takes the first free slot again: after C
  I_RunExitFuncs();
  EXPECT_EQ(exit_order, "BCA");
  exit_order.clear();
  I_RunExitFuncs();
  EXPECT_EQ(exit_order, "");

  // Sixteen slots: a seventeenth function is dropped.
  I_AddExitFunc(exitN<0>), I_AddExitFunc(exitN<1>), I_AddExitFunc(exitN<2>), I_AddExitFunc(exitN<3>);
  I_AddExitFunc(exitN<4>), I_AddExitFunc(exitN<5>), I_AddExitFunc(exitN<6>), I_AddExitFunc(exitN<7>);
  I_AddExitFunc(exitN<8>), I_AddExitFunc(exitN<9>), I_AddExitFunc(exitN<10>), I_AddExitFunc(exitN<11>);
  I_AddExitFunc(exitN<12>), I_AddExitFunc(exitN<13>), I_AddExitFunc(exitN<14>), I_AddExitFunc(exitN<15>);
  I_AddExitFunc(exitA);
  I_RunExitFuncs();
  EXPECT_EQ(exit_order, "ponmlkjihgfedcba");
}

namespace {
// An end-text screen whose row r, column c holds a letter for (r + c) and
// attribute 0x1f, with a few cells that are not plain text.
std::vector<uint8_t> endScreen() {
  std::vector<uint8_t> s(ENDTEXT_SIZE);
  for (int cell = 0; cell < 2000; cell++) {
    s[cell * 2] = static_cast<uint8_t>('A' + (cell / 80 + cell % 80) % 26);
    s[cell * 2 + 1] = 0x1f;
  }
  s[0] = 0xdb;  // a block graphic: shown as a space
  s[2] = 0;
  return s;
}

std::string writeEndText(const std::vector<uint8_t>& screen, unsigned columns, bool ansi) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  I_WriteEndTxt(f, screen.data(), columns, ansi);
  fclose(f);
  std::string out(buf, len);
  free(buf);
  return out;
}
}  // namespace

TEST(EndText, WidthsAndColours) {
  const auto screen = endScreen();
  auto row = [&](int r, int n) {
    std::string s;
    for (int c = 0; c < n; c++) {
      const uint8_t ch = screen[(r * 80 + c) * 2];
      s += (ch >= 32 && ch <= 126) ? static_cast<char>(ch) : ' ';
    }
    return s;
  };
  std::string full, forty, all80;
  for (int r = 0; r < 25; r++) {
    full += row(r, 80) + "\n";
    forty += row(r, 40);
    all80 += row(r, 80);
  }
  EXPECT_EQ(writeEndText(screen, 100, false), full);
  EXPECT_EQ(writeEndText(screen, 81, false), full);
  EXPECT_EQ(writeEndText(screen, 80, false), all80);  // the terminal wraps by itself
  EXPECT_EQ(writeEndText(screen, 40, false), forty);
  EXPECT_EQ(writeEndText(screen, static_cast<unsigned>(-1), false), full);
  EXPECT_EQ(writeEndText(screen, 0, false), "");

  // On a terminal: bright white on blue, back to the default at each line end.
  const std::string ansi = writeEndText(screen, 100, true);
  EXPECT_EQ(ansi.rfind("\033[0;97;44m", 0), 0u) << ansi.substr(0, 20);
  EXPECT_NE(ansi.find("\033[0m\n"), std::string::npos);
  EXPECT_EQ(ansi.substr(ansi.size() - 5), "\033[0m\n");
  const std::string narrow = writeEndText(screen, 40, true);
  EXPECT_EQ(narrow.substr(narrow.size() - 4), "\033[0m");

  I_ShowEndTxt(nullptr);  // nothing to show
  setenv("COLUMNS", "132", 1);
  EXPECT_EQ(I_EndTextColumns(), 132);
  setenv("COLUMNS", "-5", 1);
  EXPECT_EQ(I_EndTextColumns(), -5);
  unsetenv("COLUMNS");
  EXPECT_GT(I_EndTextColumns(), 0);
}

TEST(EndText, TerminalIsAskedForItsWidthWithoutColumns) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  struct winsize size{};
  size.ws_row = 30;
  size.ws_col = 57;
  ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &size), 0);
  unsetenv("COLUMNS");
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  dup2(terminal, STDOUT_FILENO);
  const int columns = I_EndTextColumns();
  setenv("COLUMNS", "90", 1);
  const int fromEnvironment = I_EndTextColumns();
  unsetenv("COLUMNS");
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(terminal);
  close(master);
  EXPECT_EQ(columns, 57);
  EXPECT_EQ(fromEnvironment, 90);
}

TEST(SmallServices, UserNameAndTemporaryFiles) {
  const char* name = I_GetUserName();
  if (name) {
    EXPECT_LT(std::strlen(name), 32u);
    EXPECT_GT(std::strlen(name), 0u);
  }
  harness::TempDir dir;
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  char path[32];
  const char data[] = "MThd-song";
  EXPECT_EQ(I_DumpTemporary(path, sizeof path, data, sizeof data - 1), 1);
  EXPECT_EQ(std::strncmp(path, "vn", 2), 0);
  EXPECT_EQ(std::strlen(path), 8u);
  char second[32];
  EXPECT_EQ(I_DumpTemporary(second, sizeof second, data, 4), 1);
  EXPECT_STRNE(path, second);
  EXPECT_EQ(I_DumpTemporary(nullptr, 32, data, 4), 0);
  EXPECT_EQ(I_DumpTemporary(path, 4, data, 4), 0);  // no room for the name
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(dir.read(second), "MThd");

  EXPECT_EQ(I_GetDiskFreeSpace(0), 0);
  EXPECT_EQ(I_GetDiskFreeSpace(1), INT64_C(-2147483648));
  int a = 0;
  EXPECT_EQ(I_UtilWinArgToUNIXArg(&a, &a, &a), 1);
  EXPECT_EQ(I_UtilWinArgToUNIXArg(&a, nullptr, &a), 0);
}

// ---- The real exit paths, each in a child process ---------------------------

namespace {
void sayExit() { std::fprintf(stderr, "exit function ran\n"); }
void failInExit() { I_Error("second fault in %s", "shutdown"); }
}  // namespace

TEST(ExitPaths, QuitExitsZeroAfterExitFunctions) {
  harness::TempDir dir;
  EXPECT_EXIT(
      {
        // The quit saves the configuration in the working directory.
        if (chdir(dir.path.c_str()) != 0) _exit(3);
        I_AddExitFunc(sayExit);
        I_Quit();
      },
      testing::ExitedWithCode(0), "exit function ran");
  EXPECT_EQ(dir.read("vantor.cfg").rfind("// Vantor Configuration File", 0), 0u);
}

TEST(ExitPaths, ErrorPrintsAndExits255) {
  EXPECT_EXIT(
      {
        I_AddExitFunc(sayExit);
        I_Error("bad %s %d", "thing", 3);
      },
      testing::ExitedWithCode(255), "Error: bad thing 3\n(.|\n)*exit function ran");
}

TEST(ExitPaths, ErrorDuringShutdownDoesNotRecurse) {
  EXPECT_EXIT(
      {
        I_AddExitFunc(sayExit);
        I_AddExitFunc(failInExit);
        I_Error("first fault");
      },
      testing::ExitedWithCode(255), "Error: first fault\nError: second fault in shutdown\nexit function ran\n$");
}

TEST(ExitPaths, ZoneRunningDryOnTheEndTextEndsTheFatalPath) {
  harness::TempDir dir;
  wadwriter::Archive a;
  a.magic = "PWAD";
  a.add("ENBRAK", wadwriter::Bytes(4000, 'x'));
  ASSERT_TRUE(a.write(dir.file("end.wad")));
  EXPECT_EXIT(
      {
        Z_Init();
        WX_Init();
        WXWad* wad = WX_LoadWAD(dir.file("end.wad").c_str());
        if (!wad) _exit(3);
        WX_VirtualPushPop(wad, 0, 1);
        // Leave less room than the end text needs, in blocks nothing purges.
        while (l_MainZone->freeunits > 64)
          Z_Malloc((l_MainZone->freeunits - 32) * ZONE_UNIT / 2, PU_STATIC, nullptr);
        I_AddExitFunc(sayExit);
        I_Error("out of room");
      },
      // The end text that does not fit is left out, with no second fatal
      // error; the exit functions still run once.
      testing::ExitedWithCode(255), "^Error: out of room\nexit function ran\n$");
}

TEST(ExitPaths, DeveloperModePrintsBeforeAborting) {
  EXPECT_EXIT(
      {
        devparm = 1;
        I_Error("in developer mode");
      },
      testing::KilledBySignal(SIGABRT), "Error: in developer mode");
}

TEST(ExitPaths, NoDisplayIsReportedWithStatus1) {
  harness::TempDir dir;
  const auto r = harness::runVantor({}, dir.path, {{"DISPLAY", ""}});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("display"), std::string::npos) << r.err;
}

namespace {
void markExit() { std::printf("[exit functions]"); }

// An end-text screen filled with one letter in light grey on black.
wadwriter::Bytes letterScreen(char letter, size_t size) {
  wadwriter::Bytes b(size);
  for (size_t i = 0; i + 1 < size; i += 2) {
    b[i] = static_cast<uint8_t>(letter);
    b[i + 1] = 0x07;
  }
  return b;
}
}  // namespace

TEST(ExitPaths, ShutdownShowsBothEndTextsAfterTheExitFunctions) {
  harness::TempDir dir;
  wadwriter::Archive a;
  a.magic = "PWAD";
  // A short screen is shown padded with blanks, a long one cut at 4000 bytes.
  a.add("ENBRAK", letterScreen('B', 160 + 2 * 40));
  a.add("ENVANTOR", letterScreen('V', 5000));
  ASSERT_TRUE(a.write(dir.file("end.wad")));

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!freopen(dir.file("out.txt").c_str(), "w", stdout)) _exit(2);
    setenv("COLUMNS", "100", 1);
    Z_Init();
    WX_Init();
    WXWad* wad = WX_LoadWAD(dir.file("end.wad").c_str());
    if (!wad) _exit(3);
    WX_VirtualPushPop(wad, 0, 1);
    I_AddExitFunc(markExit);
    I_ShutdownSystem();
    I_ShutdownSystem();  // once only
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  std::string want = "[exit functions]";
  want += std::string(80, 'B') + "\n" + std::string(40, 'B') + std::string(40, ' ') + "\n";
  for (int r = 2; r < 25; r++) want += std::string(80, ' ') + "\n";
  for (int r = 0; r < 25; r++) want += std::string(80, 'V') + "\n";
  EXPECT_EQ(dir.read("out.txt"), want);
}
