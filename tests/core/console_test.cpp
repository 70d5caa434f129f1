// The classic console's ring, keys and bindings and the extended console's
// buffers, registry, typed input and drawing, on a memory screen.
#include "core/console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_event.h"
#include "game/g_input.h"
#include "harness.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "render/r_main.h"
#include "wadwriter.h"

namespace {

using wadwriter::Bytes;

// One zone, one archive (a palette and a small font) and one pair of
// consoles for the whole program, as at start-up.
struct Consoles : testing::Test {
  // Holds four planes of width by height bytes in one block. `vid.buffer` and `screens[]` point
  // into it, so each mode change has to set them again after the reset frees the old block.
  static inline std::unique_ptr<uint8_t[]> pixels;
  static inline harness::TempDir* dir = nullptr;

  // Fakes a mode change without a real display. Pitch equals width at one byte per pixel, so the
  // tests find row y at `y * width`.
  static void SetScreen(int width, int height) {
    pixels.reset(new uint8_t[static_cast<size_t>(width) * height * 4]());
    vid.width = vid.pitch = width;
    vid.height = height;
    vid.bytesperpixel = 1;
    vid.buffer = pixels.get();
    // 16.16 fixed point against the 320 by 200 base: width 320 gives 65536, or 1.0, and 640 gives
    // 131072, whose integer part is 2. Multiplying first keeps the fraction.
    vid.fixscalex = width * 65536 / 320;
    vid.fixscaley = height * 65536 / 200;
    vid.intscalex = vid.fixscalex >> 16;
    vid.intscaley = vid.fixscaley >> 16;
    vid.floatscalex = width / 320.0f;
    vid.floatscaley = height / 200.0f;
    // Five pointers share four planes: `i % 4` makes `screens[4]` an alias of `screens[0]`.
    for (int i = 0; i < 5; i++) screens[i] = pixels.get() + static_cast<size_t>(width) * height * (i % 4);
    graphics_started = 1;
  }

  // Runs once, so console state carries over from test to test. A test that changes something
  // `SetUp` leaves alone has to put it back itself.
  static void SetUpTestSuite() {
    l_MainZone = ZP_NewZone(32 << 20);
    WX_Init();
    dir = new harness::TempDir;
    wadwriter::Archive wad;
    wad.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::makeBasePalette(), 1));
    // Each printable character gets a solid 8 by 8 glyph whose colour is its own code, so one
    // pixel tells which letter was drawn. Space gets no glyph.
    for (int c = 0x21; c < 0x7f; c++) {
      char name[9];
      std::snprintf(name, sizeof name, "UFNA%04X", c);
      wad.add(name, wadwriter::makeSolidPatch(8, 8, static_cast<uint8_t>(c)));
    }
    wad.add("UFNAFFFD", wadwriter::makeSolidPatch(8, 8, 1));
    const std::string path = dir->file("console.wad");
    ASSERT_TRUE(wad.write(path));
    const char* paths[] = {path.c_str(), nullptr};
    ASSERT_EQ(W_InitMultipleFiles(paths), 1);
    SetScreen(320, 200);
    G_InitKeys();
    COM_Init();
    COM_AddCommand("rec", Record);
    CON_Init();
    // Leaves start-up mode, in which `CONEx_Drawer` would cover the whole screen instead of
    // drawing the band.
    con_startup = 0;
  }

  // One entry for each run of `rec`, with the command name at index 0 and its arguments from index
  // 1.
  static inline std::vector<std::vector<std::string>> runs;
  static void Record() {
    std::vector<std::string> args;
    for (int i = 0; i < COM_Argc(); i++) args.emplace_back(COM_Argv(i));
    runs.push_back(args);
  }

  // Commands left over from the previous test are run before `runs` is cleared, so they cannot be
  // counted in the next one.
  void SetUp() override {
    COM_BufExecute();
    runs.clear();
    COM_BufAddText("cls\n");
    COM_BufExecute();
    std::memset(l_ExInputBuffer, 0, sizeof l_ExInputBuffer);
    l_ExConsoleOn = 0;
    consoleready = 0;
    con_destlines = con_curlines = 0;
  }

  // The classic ring's line n lines before the current one, trailing
  // spaces cut.
  static std::string RingLine(int back) {
    const int total = con_totallines;
    // C++ keeps the sign of a remainder, so the total is added before a second modulo. With 100
    // lines, `con_cy` 2 and back 5, -3 becomes 97.
    const int n = ((con_cy - back) % total + total) % total;
    // Ring lines have a fixed width and no terminator, hence the explicit length.
    std::string s(con_buffer + static_cast<size_t>(n) * con_width, static_cast<size_t>(con_width));
    while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
    return s;
  }

  // Returns 1 when the extended console takes the event and 0 when it passes the event on. `code`
  // is the key and `character` the text it produces, if any.
  static int Key(int code, int character = 0, int type = ev_keydown) {
    InputEvent e{type, code, 0, 0, character};
    return CONEx_Responder(&e);
  }
};

TEST_F(Consoles, RingWrapsWordsAndLines) {
  // 320 pixels hold 40 columns of 8, and the ring is two narrower. At 640 the same sum gives 78.
  ASSERT_EQ(con_width, 38);
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;  // the newest lines, oldest first
  };
  const std::string word(300, 'w');
  // 300 letters at 38 to a line fill seven lines, 266 letters, and leave 34 for the eighth.
  std::vector<std::string> wrapped(7, std::string(38, 'w'));
  wrapped.push_back(std::string(300 - 7 * 38, 'w'));
  // In the word wrap case 30 + 1 + 10 is 41, more than 38, so the second word moves down whole. In
  // the tab case the tab goes from column 1 to column 4, which shows as three spaces.
  const Case cases[] = {
      {"a word longer than seven lines", word + "\n", wrapped},
      {"a carriage return overwrites its line", "abc\rxyz\n", {"xyz"}},
      {"a word that does not fit starts a line", std::string(30, 'a') + " " + std::string(10, 'b') + "\n",
       {std::string(30, 'a'), std::string(10, 'b')}},
      {"tabs reach the next multiple of four", "a\tb\n", {"a   b"}},
      {"control bytes are skipped", "\x01x\x05y\n", {"xy"}},
      {"bytes above 127 belong to words", "caf\xC3\xA9 ok\n", {"caf\xC3\xA9 ok"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CONS_Printf("%s", c.text.c_str());
    const int n = static_cast<int>(c.lines.size());
    // Every text ends in a line feed, so the current line is empty and the newest finished line is
    // one back. The oldest expected line is therefore n back.
    for (int i = 0; i < n; i++) EXPECT_EQ(RingLine(n - i), c.lines[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(RingLine(0), "");
  }
}

TEST_F(Consoles, ModeChangeRewrapsTheRing) {
  SetScreen(640, 400);
  CON_RecalcSize();
  EXPECT_EQ(con_width, 78);
  CONS_Printf("%s\n", std::string(60, 'q').c_str());
  // The last piece has no line feed, so it stays on the current line and the rewrap must carry it
  // over with its cursor column.
  CONS_Printf("short line\npartial");
  EXPECT_EQ(RingLine(2), std::string(60, 'q'));
  // Narrower: every old line is printed again and wraps.
  SetScreen(320, 200);
  // The flag defers the resize to the next `CON_Drawer`, which does the work and clears it.
  con_recalc = 1;
  CON_Drawer();
  EXPECT_EQ(con_recalc, 0);
  EXPECT_EQ(con_width, 38);
  // The 60 letters split into 38 and 22. That adds a line, so the text that was two back now
  // starts three back.
  EXPECT_EQ(RingLine(3), std::string(38, 'q'));
  EXPECT_EQ(RingLine(2), std::string(22, 'q'));
  EXPECT_EQ(RingLine(1), "short line");
  EXPECT_EQ(RingLine(0), "partial");
  EXPECT_EQ(con_cx, 7);
  // Wider again: the lines stay as they are, nothing is lost.
  SetScreen(640, 400);
  // Widening does not join the two halves again: the split made at 38 columns stays.
  CON_RecalcSize();
  EXPECT_EQ(RingLine(3), std::string(38, 'q'));
  EXPECT_EQ(RingLine(2), std::string(22, 'q'));
  EXPECT_EQ(RingLine(0), "partial");
  SetScreen(320, 200);
  CON_RecalcSize();
  // Ends the partial line, since later tests print to the same ring.
  CONS_Printf("\n");
}

TEST_F(Consoles, BindingsRunWhileClosedUpToTheHighestKey) {
  for (int key : {NUMKEYS - 1, 614, static_cast<int>('k')}) {
    SCOPED_TRACE(key);
    // The name comes from the key number, so `bind` must turn it back into the same number. The
    // quotes keep it one token.
    const std::string name = G_KeynumToString(key);
    COM_BufAddText(("bind \"" + name + "\" \"rec bound\"\n").c_str());
    COM_BufExecute();
    ASSERT_NE(bindtable[key], nullptr);
    InputEvent e{ev_keydown, key, 0, 0, 0};
    EXPECT_EQ(CON_Responder(&e), 1);
    // Cleared after the key press, so a run counts only if it comes from the next
    // `COM_BufExecute`: the responder queues the bound command and does not run it.
    runs.clear();
    COM_BufExecute();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0][1], "bound");
    // A key name without a command removes the binding. The "Empty" table expected below depends
    // on this.
    COM_BufAddText(("bind \"" + name + "\"\n").c_str());
    COM_BufExecute();
    EXPECT_EQ(bindtable[key], nullptr);
  }
  InputEvent unbound{ev_keydown, 'j', 0, 0, 0};
  EXPECT_EQ(CON_Responder(&unbound), 0);
  harness::ConsoleCapture capture;
  COM_BufAddText("bind NOSUCHKEY x\nbind\n");
  COM_BufExecute();
  EXPECT_NE(capture.text().find("Invalid key name\n"), std::string::npos);
  EXPECT_NE(capture.text().find("bind <keyname> [<command>]\n\2bind table :\nEmpty\n"), std::string::npos)
      << capture.text();
}

TEST_F(Consoles, ClassicInputLineHistoryAndCompletion) {
  // With the console ready, `CON_Responder` edits the input line instead of looking up bindings.
  consoleready = 1;
  auto press = [](int key) {
    InputEvent e{ev_keydown, key, 0, 0, 0};
    return CON_Responder(&e);
  };
  for (const char* line : {"rec one", "rec two"}) {
    for (const char* p = line; *p; p++) press(*p);
    press(KEY_ENTER);
  }
  runs.clear();
  COM_BufExecute();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1][1], "two");
  // Up walks back from the blank line to the newest entry and then the older one; Down retraces
  // the steps to the blank line. Each stored line includes its ">" prompt.
  press(KEY_UPARROW);
  EXPECT_STREQ(inputlines[inputline], ">rec two");
  press(KEY_UPARROW);
  EXPECT_STREQ(inputlines[inputline], ">rec one");
  press(KEY_DOWNARROW);
  EXPECT_STREQ(inputlines[inputline], ">rec two");
  press(KEY_DOWNARROW);
  EXPECT_STREQ(inputlines[inputline], ">");
  press(KEY_ENTER);  // nothing on an empty line
  runs.clear();
  COM_BufExecute();
  EXPECT_TRUE(runs.empty());
  for (const char* p = "con_spe"; *p; p++) press(*p);
  // Tab completes the name and adds a space, so the two backspaces below remove that space and the
  // "d".
  press(9);
  EXPECT_STREQ(inputlines[inputline], ">con_speed ");
  press(8);
  press(8);
  EXPECT_STREQ(inputlines[inputline], ">con_spee");
  consoleready = 0;
}

TEST_F(Consoles, PanelHeightFollowsTheVariable) {
  struct Case {
    const char* height;
    int rows;
  };
  // The whole screen less the status bar, in steps of 4 rows.
  const int most = (200 - stbarheight) & ~3;
  // The variable is a percentage of the 200 rows: 50 gives 100. 5 would give 10 but is raised to
  // 20, and 100 and 400 both stop at the upper limit.
  const Case cases[] = {{"5", 20}, {"50", 100}, {"100", most}, {"400", most}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    COM_BufAddText((std::string("con_height ") + c.height + "\n").c_str());
    COM_BufExecute();
    con_destlines = con_curlines = 0;
    // The toggle is a request that `CON_Ticker` acts on: the first opens the panel and the second
    // closes it. `con_destlines` is the target height, so the test need not wait for the slide.
    consoletoggle = 1;
    CON_Ticker();
    EXPECT_EQ(con_destlines, c.rows);
    EXPECT_EQ(consoleready, 1);
    consoletoggle = 1;
    CON_Ticker();
    EXPECT_EQ(con_destlines, 0);
  }
  COM_BufAddText("con_height 50\n");
  COM_BufExecute();
}

TEST_F(Consoles, OutputRingKeepsItsNewestBytesAndLines) {
  ExConsoleBuffer* out = CONEx_GetRootConsole()->output;
  // 17,000 bytes of lines of 34 characters: 500 line slots hold the newest.
  std::string all;
  // Each line is 31 characters and a line feed, 32 bytes in all, so the loop stops after 532 lines
  // and 17,024 bytes.
  for (int i = 0; all.size() < 17000; i++) {
    char line[64];
    std::snprintf(line, sizeof line, "line %05d ................ end\n", i);
    CONEx_BufferWrite(out, line);
    all += line;
  }
  char text[128];
  // After a line feed the current line has no text yet, so the lookup fails and the newest whole
  // line is one slot back.
  ASSERT_FALSE(CONEx_LineText(out, out->currentline, text, sizeof text));
  ASSERT_TRUE(CONEx_LineText(out, out->currentline - 1, text, sizeof text));
  EXPECT_EQ(std::string(text) + "\n", all.substr(all.size() - 32));
  // Every slot that still has a line holds a whole line of the stream,
  // including one that straddles the end of the ring.
  int lines = 0;
  for (int i = 0; i < out->maxlines; i++)
    if (CONEx_LineText(out, i, text, sizeof text)) {
      lines++;
      // The number in each line makes it unique, and the line feed put back here makes a text cut
      // short at its end fail the search.
      EXPECT_NE(all.find(std::string(text) + "\n"), std::string::npos) << text;
    }
  EXPECT_GT(lines, 400);
  EXPECT_LE(lines, out->maxlines);
  // The ring keeps the last size - 1 bytes.
  size_t kept = (out->end + out->size - out->start) % out->size;
  EXPECT_EQ(kept, out->size - 1);
}

TEST_F(Consoles, TypedLinesRunThroughTheRegistryOrTheCommandBuffer) {
  ExConsole* root = CONEx_GetRootConsole();
  ASSERT_NE(CONEx_FindComVar(root, "rec"), nullptr);
  // 2,000 typed commands, each run by the bridged handler with its tokens.
  for (int i = 0; i < 2000; i++) {
    runs.clear();
    const std::string line = "rec " + std::to_string(i) + " \"two words\"\n";
    // The line feed makes the console run the line during the write itself, so `runs` is checked
    // without `COM_BufExecute`.
    CONEx_BufferWrite(root->commands, line.c_str());
    ASSERT_EQ(runs.size(), 1u) << i;
    ASSERT_EQ(runs[0].size(), 3u);
    EXPECT_EQ(runs[0][1], std::to_string(i));
    EXPECT_EQ(runs[0][2], "two words");
  }
  runs.clear();
  // An unclosed quote drops the whole line; `rec` is not called with a partial argument.
  CONEx_BufferWrite(root->commands, "rec \"open quote\n");
  EXPECT_TRUE(runs.empty());
  // A word the registry does not know goes to the command buffer.
  CONEx_BufferWrite(root->commands, "con_speed 3\n");
  COM_BufExecute();
  EXPECT_EQ(CV_FindVar("con_speed")->value, 3);
  // Sets the speed back to 8 for the tests that share this console.
  CONEx_BufferWrite(root->commands, "con_speed 8\n");
  COM_BufExecute();
}

TEST_F(Consoles, RegistryRefusesCollidingNames) {
  ExConsole* root = CONEx_GetRootConsole();
  EXPECT_EQ(CONEx_HashString(nullptr), 0u);
  EXPECT_EQ(CONEx_HashString(""), 1u);
  // Positions 0 and 5 share a shift: "A....a" and "a....A" hash alike,
  // and so does upper and lower case.
  EXPECT_EQ(CONEx_HashString("recab"), CONEx_HashString("RECAB"));
  // Static, so the lambdas can write to it without a capture and still convert to plain function
  // pointers.
  static int ran = 0;
  ExCommandDef first{"zzfirst", [](ExConsole*, ExComVar*, int, char**) { ran = 1; }, nullptr};
  ExCommandDef twin{"ZZFIRST", [](ExConsole*, ExComVar*, int, char**) { ran = 2; }, nullptr};
  CONEx_AddCommand(root, &first);
  // The names differ only in case, so the second is refused and the first handler stays. Had it
  // replaced the first, `ran` would be 2.
  CONEx_AddCommand(root, &twin);
  CONEx_BufferWrite(root->commands, "ZZFIRST\n");
  EXPECT_EQ(ran, 1);
  // An empty name, a missing handler and a null console must each be turned away without a crash.
  ExCommandDef empty{"", first.handler, nullptr};
  ExCommandDef nohandler{"zznone", nullptr, nullptr};
  CONEx_AddCommand(root, &empty);
  CONEx_AddCommand(root, &nohandler);
  CONEx_AddCommand(nullptr, &first);
  EXPECT_EQ(CONEx_FindComVar(root, "zznone"), nullptr);
  EXPECT_EQ(CONEx_FindComVar(root, std::string(32, 'x').c_str()), nullptr);
}

TEST_F(Consoles, TypingUtf8BackspaceAndEnter) {
  gamecontrol[0][gc_console][0] = '`';
  EXPECT_EQ(Key('a'), 0);  // closed: keys pass on
  EXPECT_EQ(Key('`'), 1);
  EXPECT_EQ(l_ExConsoleOn, 1);
  // The character wins over the key code: U+00E9 is stored as two UTF-8 bytes, not as "x". One
  // backspace then removes both bytes.
  EXPECT_EQ(Key('x', 0xE9), 1);
  EXPECT_STREQ(l_ExInputBuffer, "\xC3\xA9");
  EXPECT_EQ(Key(8), 1);
  EXPECT_STREQ(l_ExInputBuffer, "");
  EXPECT_EQ(Key(8), 1);  // nothing to remove
  // Shift is held from its key-down event to its key-up event, so the release is needed before the
  // typing that follows.
  Key(KEY_SHIFT);
  Key('r');
  Key(KEY_SHIFT, 0, ev_keyup);
  EXPECT_STREQ(l_ExInputBuffer, "R");
  Key(8);
  for (const char* p = "rec \xE4\xB8\xAD"; *p;) {
    int len = 1;
    const int c = V_MBToWChar(p, &len);
    // ASCII is sent as a key code and anything above it as a character. The last one takes three
    // bytes, so `p` advances by the decoded length.
    Key(c < 128 ? c : 0, c < 128 ? 0 : c);
    p += len;
  }
  EXPECT_EQ(Key(KEY_RIGHTARROW), 0);  // passes on down the chain
  runs.clear();
  // Enter runs the line at once and empties the input buffer, with no call to `COM_BufExecute`.
  EXPECT_EQ(Key(KEY_ENTER), 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0][1], "\xE4\xB8\xAD");
  EXPECT_STREQ(l_ExInputBuffer, "");
  // The line stops short of room for its line feed.
  for (int i = 0; i < 300; i++) Key('z');
  // Of 300 key presses 253 are kept; the rest are dropped so that the line feed and terminator
  // still fit.
  EXPECT_EQ(std::strlen(l_ExInputBuffer), 253u);
  EXPECT_EQ(Key(27), 1);
  EXPECT_EQ(l_ExConsoleOn, 0);
  std::memset(l_ExInputBuffer, 0, sizeof l_ExInputBuffer);
}

TEST_F(Consoles, BandSlidesAndShowsThePrompt) {
  l_ExConsoleOn = 1;
  l_ExConsoleLines = 0;
  // The band moves one row a tick and stops at its limit, so spare ticks do no harm.
  for (int i = 0; i < 30; i++) CONEx_Ticker();
  EXPECT_EQ(l_ExConsoleLines, EXCON_MAXROWS);
  std::strcpy(l_ExInputBuffer, "AB");
  std::memset(screens[0], 0, static_cast<size_t>(vid.width) * vid.height);
  CONEx_Drawer();
  // The prompt row: font height + 4 above the band's bottom (25 rows of 8
  // cover the 200-row screen); "$ " then "AB" in colour map 2.
  const int y = 25 * 8 - 12;
  const uint8_t* row = screens[0] + static_cast<size_t>(y) * vid.width;
  // A glyph's pixels equal its character code, so the expected colour is the map's entry at that
  // code.
  const uint8_t* maps2 = V_ReturnColormapPtr(2);
  EXPECT_EQ(row[0], maps2['$']);
  // The space after "$" puts "A" over column 12, and "B" follows 8 pixels later at column 20.
  EXPECT_EQ(row[8 + 4], maps2['A']);
  EXPECT_EQ(row[16 + 4], maps2['B']);
  l_ExConsoleOn = 0;
  for (int i = 0; i < 10; i++) CONEx_Ticker();
  EXPECT_EQ(l_ExConsoleLines, EXCON_MAXROWS - 10);
  std::memset(l_ExInputBuffer, 0, sizeof l_ExInputBuffer);
  // `SetUp` does not reset the band's height, so it is closed here.
  l_ExConsoleLines = 0;
}

TEST_F(Consoles, StartupScreenShowsLoadingOrTheMessages) {
  // The start-up screen covers the whole screen: "Loading..." alone outside
  // developer mode (the large font is absent here, so nothing), the newest
  // messages in developer mode.
  CONS_Printf("first start-up line\n");
  CONS_Printf("QQQ\n");
  con_startup = 1;
  std::memset(screens[0], 0, static_cast<size_t>(vid.width) * vid.height);
  CONEx_Drawer();
  const size_t size = static_cast<size_t>(vid.width) * vid.height;
  size_t inked = 0;
  // The glyph for "Q" is filled with that very code, so a single matching byte would show that a
  // message was drawn.
  for (size_t i = 0; i < size; i++) inked += screens[0][i] == 'Q';
  EXPECT_EQ(inked, 0u);
  devparm = 1;
  CONEx_Drawer();
  // 200 / 8 + 1 rows, the newest line at row rows - 3.
  const int rows = 200 / 8 + 1;
  // 26 rows put the newest line at row 23, which starts at pixel row 184. Columns 4 and 12 fall in
  // two neighbouring letters.
  const uint8_t* row = screens[0] + static_cast<size_t>((rows - 3) * 8) * vid.width;
  EXPECT_EQ(row[4], 'Q');
  EXPECT_EQ(row[4 + 8], 'Q');
  // Neither flag is reset by `SetUp`; left set, they would change what later tests draw.
  devparm = 0;
  con_startup = 0;
}

}  // namespace
