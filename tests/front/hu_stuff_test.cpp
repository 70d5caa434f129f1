// The heads-up display: typing and sending chat, chat macros, hostile keys,
// the crosshair's place in every view layout, the team table, script tips
// and the script picture slots.
#include "front/hu_stuff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/st_stuff.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/g_input.h"
#include "harness.h"
#include "memscreens.h"
#include "play/dstrings.h"
#include "render/r_main.h"
#include "wadwriter.h"

namespace {

using harness::MemoryScreens;

// Palette indexes of the solid test patches. They differ from each other and from the 0 the
// drawing tests fill the screen with, so counting one value counts the pixels of that picture
// alone.
constexpr uint8_t kCross = 77;
constexpr uint8_t kPicture = 88;
// Lump numbers, looked up once the archive is open. The marker is a lump without data, used as a
// picture that cannot be drawn.
int pictureLump = -1;
int markerLump = -1;

// One entry for each "say" command executed since SetUp, with its arguments joined by single
// spaces. The command's own name, argument 0, is left out.
std::vector<std::string> said;
void RecordSay() {
  std::string words;
  for (int i = 1; i < COM_Argc(); i++) words += (i > 1 ? " " : "") + std::string(COM_Argv(i));
  said.push_back(words);
}

struct HeadsUp : testing::Test {
  // Runs once for the suite. The directory and the path are static so that they outlive this
  // function, and the zone is set up before the archive is opened. The lump numbers can be looked
  // up only after that.
  static void SetUpTestSuite() {
    static harness::TempDir dir;
    wadwriter::Archive a;
    a.magic = "IWAD";
    a.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::Bytes(768, 0)));
    // One pixel each, so a mark drawn at scale s covers exactly s * s pixels.
    for (int i = 1; i <= 3; i++) a.add("CROSHAI" + std::to_string(i), wadwriter::makeSolidPatch(1, 1, kCross));
    a.add("SCRIPTPC", wadwriter::makeSolidPatch(10, 10, kPicture));
    a.marker("MARKER");
    const wadwriter::Bytes b = a.bytes();
    dir.write("hud.wad", std::string(b.begin(), b.end()));
    static std::string path = dir.file("hud.wad");
    const char* paths[] = {path.c_str(), nullptr};
    Z_Init();
    W_InitMultipleFiles(paths);
    HU_LoadWadData();
    HU_HackChatmacros();
    COM_Init();
    COM_AddCommand("say", RecordSay);
    pictureLump = W_GetNumForName("SCRIPTPC");
    markerLump = W_GetNumForName("MARKER");
  }

  void SetUp() override {
    COM_TestReset();
    said.clear();
    for (auto& p : playeringame) p = 0;
    for (auto& p : players) p = Player{};
    // Screen i belongs to player i, which the split-screen cases rely on. Only player 0 is in the
    // game until a test adds others.
    for (int i = 0; i < 4; i++) consoleplayer[i] = displayplayer[i] = i;
    playeringame[0] = 1;
    // The tests open the chat line with 't'. The second key slot is emptied so that no other key
    // does.
    gamecontrol[0][gc_talkkey][0] = 't';
    gamecontrol[0][gc_talkkey][1] = 0;
    cv_splitscreen.value = 0;
    cv_teamplay.value = 0;
    HU_Start();
  }

  // Returns the responder's answer: 1 when the display used the event, 0 when it left it for
  // others.
  static int key(int code, bool down = true) {
    InputEvent e{down ? ev_keydown : ev_keyup, code, 0, 0, 0};
    return HU_Responder(&e);
  }
  // Sends key presses without releases. The cast keeps a byte above 127 from turning into a
  // negative key code where char is signed.
  static void type(const std::string& s) {
    for (char c : s) key(static_cast<uint8_t>(c));
  }
  // Sending only queues the command, so the buffer has to be executed before the log shows it. The
  // log is not emptied here: a test that sends twice sees both lines.
  static std::vector<std::string> run() {
    COM_BufExecute();
    return said;
  }
};

// ---- Chat -------------------------------------------------------------------

TEST_F(HeadsUp, TypedChatIsUpperCaseAndSentAsSay) {
  EXPECT_EQ(key('t'), 1);
  EXPECT_TRUE(chat_on);
  type("hi");
  EXPECT_STREQ(w_chat, "HI");
  key(KEY_ENTER);
  EXPECT_FALSE(chat_on);
  // Enter put "say" in the command buffer, and run() executes it.
  EXPECT_EQ(run(), std::vector<std::string>{"HI"});

  // Backspace takes the last character back; Escape closes without sending.
  key('t');
  type("ab");
  key(8);
  type("c");
  EXPECT_STREQ(w_chat, "AC");
  key(27);
  EXPECT_FALSE(chat_on);
  key('t');
  key(KEY_ENTER);  // nothing typed: nothing sent, the escaped line neither
  // Still the single entry from the first line. A second one would mean that the escaped "AC" or
  // an empty line had been sent.
  EXPECT_EQ(run(), std::vector<std::string>{"HI"});
}

TEST_F(HeadsUp, AltAndADigitSendsThatMacroAtOnce) {
  // Alt goes down before the digit and is released afterwards, so that it is not still held when
  // the next line is opened. The digit sends macro 3 and closes the chat without Enter.
  key('t');
  key(KEY_ALT);
  EXPECT_EQ(key('3'), 1);
  key(KEY_ALT, false);
  EXPECT_FALSE(chat_on);
  EXPECT_EQ(run(), std::vector<std::string>{text[206]});

  // A line that would end the command is sent as one quoted argument.
  CV_Set(chat_macros[4], "hello; quit");
  key('t');
  key(KEY_ALT);
  key('4');
  key(KEY_ALT, false);
  // Only the last entry counts here, as the log still holds macro 3 from above. Had the semicolon
  // split the line, the entry would be just "hello".
  EXPECT_EQ(run().back(), "hello; quit");
}

TEST_F(HeadsUp, HostileKeysWhileChattingAndAFullRing) {
  key('t');
  key(KEY_SHIFT);
  // Codes that give no character, tried with Shift held. Each is passed on with 0, and the "!"
  // checked below, from Shift and 1, shows that none of them left anything in the line.
  for (int code : {KEY_UPARROW, KEY_F12, KEY_MOUSE1, NUMKEYS - 1, 200}) EXPECT_EQ(key(code), 0) << code;
  type("1");
  key(KEY_SHIFT, false);
  EXPECT_STREQ(w_chat, "!");
  // The line holds 79 characters; the ring of 128 refuses the rest and says so.
  for (int i = 0; i < 200; i++) key('a');
  EXPECT_EQ(std::string(w_chat).size(), static_cast<size_t>(HU_MAXMSGLEN));
  key(27);
  // Each line of 60 is within the 79 a line may hold, but the three together are 180 characters,
  // more than the ring's 128. So the refusal reported to player 0 comes from the ring and not from
  // the line limit.
  for (int i = 0; i < 3; i++) {
    key('t');
    type(std::string(60, 'b'));
    key(27);
  }
  EXPECT_EQ(players[0].message, text[71]);
}

TEST_F(HeadsUp, ChatmacroCommandShowsSetsAndRefusesNegativeNumbers) {
  // The capture has to exist before the commands run, since their answers are read back from the
  // console.
  harness::ConsoleCapture out;
  COM_AddCommand("chatmacro", Command_Chatmacro_f);
  // The three commands run in order, so the second shows what the first one set. The number 12
  // ends up at macro 2, its last digit, while -1 brings the usage text.
  COM_BufAddText("chatmacro 12 \"go go\"\nchatmacro 2\nchatmacro -1\n");
  COM_BufExecute();
  EXPECT_STREQ(chat_macros[2]->string, "go go");
  EXPECT_NE(out.text().find("chatmacro 2 is \"go go\""), std::string::npos) << out.text();
  EXPECT_NE(out.text().find("chatmacro <0-9> : view chatmacro"), std::string::npos) << out.text();
}

// ---- Crosshair ----------------------------------------------------------------

TEST_F(HeadsUp, CrosshairSitsAtTheCentreOfEveryView) {
  // The split value is the number of extra screens, and the height is that of one view. The marks
  // are the expected centres: a view starting at row 20 and 300 high has its centre at 20 + 150 =
  // 170, and the lower of two views 200 high at 200 + 100 = 300.
  struct Case {
    int width, split, windowy, height;
    std::vector<std::pair<int, int>> marks;
  };
  const Case cases[] = {
      {320, 0, 0, 168, {{160, 84}}},
      {640, 0, 20, 300, {{320, 170}}},
      {640, 1, 0, 200, {{320, 100}, {320, 300}}},
      {640, 3, 0, 200, {{160, 100}, {480, 100}, {160, 300}, {480, 300}}},
      {640, 2, 0, 200, {{160, 100}, {480, 100}, {160, 300}}},  // three players: no fourth mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " split " << c.split);
    MemoryScreens m(c.width, c.width * 200 / 320);
    m.fill(0, 0);
    cv_splitscreen.value = c.split;
    viewwindowy = c.windowy;
    viewheight = c.height;
    // Split 2 puts players 0 to 2 in the game, which leaves the fourth quarter without a player.
    for (int i = 0; i < 4; i++) playeringame[i] = i <= c.split;
    cv_crosshair.value = 1;
    HU_drawCrosshair();
    const int scale = c.width / 320;
    // Counting the whole screen also rules out stray marks: four views at 640 wide give 4 * 2 * 2
    // = 16 pixels.
    EXPECT_EQ(m.count(kCross), static_cast<long>(c.marks.size()) * scale * scale);
    for (auto [x, y] : c.marks) EXPECT_EQ(m.at(x, y), kCross) << x << "," << y;
    // Crosshair 4 is 4 & 3: none.
    m.fill(0, 0);
    cv_crosshair.value = 4;
    HU_drawCrosshair();
    EXPECT_EQ(m.count(kCross), 0);
  }
  cv_crosshair.value = 0;
}

// ---- Team table -----------------------------------------------------------------

TEST_F(HeadsUp, TeamTableAddsScoresAndSkipsTeamsPastTheRows) {
  // With this value the teams go by skin, so players 0 and 2 together form team 3.
  cv_teamplay.value = 2;
  const int skins[] = {3, 5, 3, 40};  // the last is past every team row
  for (int i = 0; i < 4; i++) {
    playeringame[i] = 1;
    players[i].skin = skins[i];
  }
  players[0].frags[1] = 4;  // a frag of the other team
  players[2].frags[1] = 2;
  players[1].frags[0] = 1;
  players[3].frags[0] = 9;
  TeamFragRow rows[MAXPLAYERS];
  int totals[32] = {};
  // Filled with 99 beforehand, so the 0 expected at [3][3] shows that the function clears the
  // table itself.
  int matrix[32][32];
  for (auto& r : matrix)
    for (int& v : r) v = 99;
  ASSERT_EQ(HU_CreateTeamFragTbl(rows, totals, matrix), 2);
  EXPECT_EQ(rows[0].num, 3);
  // Players 0 and 2 add 4 + 2 against player 1, whose skin is 5, so the same 6 appears in the row,
  // in totals[3] and in matrix[3][5].
  EXPECT_EQ(rows[0].count, 6);
  EXPECT_EQ(rows[1].num, 5);
  EXPECT_EQ(rows[1].count, 1);
  EXPECT_EQ(totals[3], 6);
  EXPECT_EQ(matrix[3][5], 6);
  EXPECT_EQ(matrix[5][3], 1);
  EXPECT_EQ(matrix[3][3], 0);
  cv_teamplay.value = 0;
}

// ---- Tips ---------------------------------------------------------------------------

TEST_F(HeadsUp, TipsSplitAtLineFeedsAndLengthAndKeepTwentyLines) {
  struct Case {
    std::string text;
    int tics;
    std::vector<size_t> lengths;
  };
  // A text of 300 breaks into 126 + 126 + 48, a trailing line feed opens one more, empty line, and
  // 25 line feeds stop at 20 lines. An empty text or a time of 0 shows nothing.
  const Case cases[] = {
      {"A\nB", 5, {1, 1}},
      {"A", 5, {1}},
      {"A\n", 5, {1, 0}},
      {"", 5, {}},
      {"A", 0, {}},
      {std::string(300, 'i'), 5, {126, 126, 48}},
      {std::string(25, '\n'), 5, std::vector<size_t>(20, 0)},
      {std::string(19, '\n') + "X", 5, std::vector<size_t>(19, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " bytes, " << c.tics << " tics");
    HU_SetTip(c.text.c_str(), c.tics);
    std::vector<size_t> lengths;
    std::string joined;
    for (int i = 0; i < numtiplines; i++) {
      lengths.push_back(std::string(tiplines[i]).size());
      joined += tiplines[i];
    }
    std::vector<size_t> expected = c.lengths;
    // The table lists only the 19 empty lines of this case. The X lands on the twentieth and last
    // line, added here.
    if (c.text == std::string(19, '\n') + "X") expected.push_back(1);
    EXPECT_EQ(lengths, expected);
    if (c.text.find('\n') == std::string::npos) {
      EXPECT_EQ(joined, c.tics > 0 ? c.text : "");  // nothing lost at the breaks
    }
  }
  HU_ClearTips();
}

TEST_F(HeadsUp, ATipLastsItsFramesAndIsRemovedInTheNext) {
  MemoryScreens m(320, 200);
  HU_SetTip("A", 3);
  // The time given to HU_SetTip is used up by calls of HU_Drawer: three calls keep the line, the
  // fourth takes it away.
  for (int frame = 0; frame < 3; frame++) {
    HU_Drawer();
    EXPECT_EQ(numtiplines, 1) << frame;
  }
  HU_Drawer();
  EXPECT_EQ(numtiplines, 0);
}

// ---- Script pictures ----------------------------------------------------------------

TEST_F(HeadsUp, PictureHandlesAreSlotsThatGrowAndComeBack) {
  HU_ClearQXPics();
  EXPECT_EQ(HU_GetQXPic(pictureLump, 0, 0), 0);
  EXPECT_EQ(HU_DeleteQXPic(0), 0);
  // The freed slot 0 is handed out again before a new one is used.
  EXPECT_EQ(HU_GetQXPic(pictureLump, 0, 0), 0);
  for (int i = 1; i < 128; i++) HU_GetQXPic(pictureLump, i, 0);
  EXPECT_EQ(maxpicsize, 128);
  // Slots 0 to 127 are taken, so this picture gets the first one past them and the table doubles.
  EXPECT_EQ(HU_GetQXPic(pictureLump, 5, 5), 128);
  EXPECT_EQ(maxpicsize, 256);
  EXPECT_EQ(piclist[77].x, 77);  // earlier handles still name their pictures
  EXPECT_EQ(HU_DeleteQXPic(5), 0);
  // Deleting an empty slot within the table still succeeds, but changing or showing one is refused
  // with -1.
  EXPECT_EQ(HU_DeleteQXPic(5), 0);
  EXPECT_EQ(HU_ModifyQXPic(5, pictureLump, 1, 1), -1);
  EXPECT_EQ(HU_QXDisplay(5, 1), -1);
  // 256 is the first number past the grown table of 256 slots.
  for (int bad : {-1, 256, 1 << 30}) {
    EXPECT_EQ(HU_DeleteQXPic(bad), -1);
    EXPECT_EQ(HU_ModifyQXPic(bad, pictureLump, 0, 0), -1);
    EXPECT_EQ(HU_QXDisplay(bad, 1), -1);
  }
  HU_ClearQXPics();
  EXPECT_EQ(maxpicsize, 128);
  // Slot 77 is within the table again, but the clearing emptied it.
  EXPECT_EQ(HU_QXDisplay(77, 1), -1);
}

TEST_F(HeadsUp, PicturesAreDrawnOnlyWhenShownAndSurviveACachePurge) {
  MemoryScreens m(320, 200);
  HU_ClearQXPics();
  const int h = HU_GetQXPic(pictureLump, 20, 30);
  const int marker = HU_GetQXPic(markerLump, 0, 0);
  // A lump number far past the archive still gets a handle. Like the marker, it is set to be
  // shown, and drawing has to pass over both.
  const int bogus = HU_GetQXPic(1 << 20, 0, 0);
  HU_QXDisplay(marker, 1);
  HU_QXDisplay(bogus, 1);
  m.fill(0, 0);
  HU_DrawQXPics();
  EXPECT_EQ(m.count(kPicture), 0);  // hidden until shown
  HU_QXDisplay(h, 1);
  HU_ModifyQXPic(h, pictureLump, 40, 50);  // keeps it shown
  // Another screen lets the cache go meanwhile.
  Z_FreeTags(PU_PURGELEVEL, PU_MAXPURGELEVEL);
  HU_DrawQXPics();
  // The box is inclusive: 10 pixels from column 40 end at 49, and 10 from row 50 end at 59.
  EXPECT_EQ(m.find(kPicture), (MemoryScreens::Box{40, 50, 49, 59}));
  HU_ClearQXPics();
}

}  // namespace
