// Key names and numbers, bindings per local player, the setcontrol
// commands, event recording and the binding lines of the configuration.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/command.h"
#include "game/d_event.h"
#include "game/d_netcmd.h"
#include "game/g_input.h"
#include "harness.h"

namespace {

// Checks the path from key names through bindings to the saved configuration and back, and the
// recording of input events. The tests type console lines as a player would and then read the
// global binding table, which holds two keys for each control of each player. Before every test
// the defaults are restored, held keys are cleared and the mode that gives a key to one control at
// a time is chosen. The last tests save the bindings as console lines and feed those lines through
// the same commands.
struct Input : ::testing::Test {
  static void SetUpTestSuite() {
    COM_Init();
    G_InitKeys();
    for (ConsoleVariable* v : {&cv_controlperkey, &cv_m_xsensitivity, &cv_m_ysensitivity, &cv_mlooksens,
                               &cv_mousesens2, &cv_m_tarnelmouse})
      if (!CV_FindVar(v->name)) CV_RegisterVar(v);
    // All four commands share one handler, which tells the player by the name it was called under:
    // setcontrol1 fills index 0 of the table.
    for (const char* name : {"setcontrol1", "setcontrol2", "setcontrol3", "setcontrol4"})
      COM_AddCommand(name, Command_Setcontrol_f);
  }
  void SetUp() override {
    COM_TestReset();
    CV_Set(&cv_controlperkey, "One");
    G_Controldefault();
    std::memset(gamekeydown, 0, sizeof gamekeydown);
  }
  static void run(const std::string& line) {
    // The newline ends the command, and running the buffer at once makes its effect visible when
    // this returns.
    COM_BufAddText((line + "\n").c_str());
    COM_BufExecute();
  }
};

TEST_F(Input, KeyNamesAndNumbersBothWays) {
  struct Case {
    int key;
    const char* name;
  };
  // The generated names follow fixed ranges: 18 numbers for each mouse from 353 and 64 for each
  // joystick from 389. So JOY2B01 is 389 + 64 = 453 and JOY4DBL32 is 389 + 4 x 64 - 1 = 644.
  const Case names[] = {
      {97, "a"},          {32, "SPACE"},         {13, "ENTER"},       {33, "!"},
      {122, "z"},         {123, "KEY123"},       {96, "KEY96"},       {216, "F12"},
      {227, "EURO"},      {256, "WORLD00"},      {352, "WORLD96"},    {353, "MOUSE1B1"},
      {361, "MOUSE1DBL1"}, {369, "MOUSE1WHEELUP"}, {370, "MOUSE1WHEELDOWN"}, {371, "MOUSE2B1"},
      {389, "JOY1B01"},   {420, "JOY1B32"},      {421, "JOY1DBL01"},  {453, "JOY2B01"},
      {644, "JOY4DBL32"}, {645, "KEY645"},       {649, "KEY649"},     {0, "KEY0"},
  };
  for (const Case& c : names) {
    EXPECT_STREQ(G_KeynumToString(c.key), c.name) << c.key;
    EXPECT_EQ(G_KeyStringtoNum(c.name), c.key) << c.name;
  }
  EXPECT_EQ(keynames[NUMKEYNAMES - 1].keynum, 649);
}

TEST_F(Input, NameLookupIgnoresCaseAndRefusesKeysThatDoNotExist) {
  struct Case {
    const char* name;
    int key;
  };
  // A number after KEY works even where the key has another name, but only if it is in range with
  // nothing after it. Zero means no key, so every refusal gives 0. The tilde must be written
  // KEY126.
  const Case cases[] = {
      {"Mouse1B1", 353}, {"up arrow", 230}, {"KEY300", 300}, {"key300", 300}, {"xy", 0},
      {"", 0},           {"KEY650", 0},     {"KEY-1", 0},    {"KEY99999999999", 0},
      {"KEY12a", 0},     {"NOPE", 0},       {"~", 0},        {"KEY126", 126},
  };
  for (const Case& c : cases) EXPECT_EQ(G_KeyStringtoNum(c.name), c.key) << c.name;
  EXPECT_EQ(G_KeyStringtoNum(nullptr), 0);
}

TEST_F(Input, DefaultsBindPlayerOneOnly) {
  EXPECT_EQ(gamecontrol[0][gc_forward][0], 230);
  EXPECT_EQ(gamecontrol[0][gc_forward][1], 355);
  EXPECT_EQ(gamecontrol[0][gc_fire][1], 353);
  EXPECT_EQ(gamecontrol[0][gc_weapon8][0], '8');
  EXPECT_EQ(gamecontrol[0][gc_nextweapon][1], 393);
  EXPECT_EQ(gamecontrol[0][gc_prevweapon][1], 394);
  EXPECT_EQ(gamecontrol[0][gc_console][0], '`');
  EXPECT_EQ(gamecontrol[0][gc_console][1], '~');  // as the key left of 1 arrives
  EXPECT_EQ(gamecontrol[0][gc_down][0], 241);
  EXPECT_EQ(gamecontrol[0][gc_bestweapon][0], 0);
  for (int p = 1; p < 4; p++)
    for (int c = 0; c < num_gamecontrols; c++) EXPECT_EQ(gamecontrol[p][c][0] | gamecontrol[p][c][1], 0);
}

TEST_F(Input, OneControlPerKeyMovesTheKeyForEveryPlayer) {
  run("setcontrol2 fire a");
  run("setcontrol3 use b");
  run("setcontrol1 jump a");  // takes "a" from player 2's fire
  EXPECT_EQ(gamecontrol[0][gc_jump][0], 'a');
  EXPECT_EQ(gamecontrol[1][gc_fire][0], 0);
  run("setcontrol4 strafe UP ARROW");  // one word too many: the third is the second key
  EXPECT_EQ(gamecontrol[3][gc_strafe][0], 0);  // "UP" is no key
  run("setcontrol4 strafe \"UP ARROW\"");
  EXPECT_EQ(gamecontrol[3][gc_strafe][0], 230);
  // Player 4 took the arrow from player 1's forward control, which had it by default.
  EXPECT_EQ(gamecontrol[0][gc_forward][0], 0);
  EXPECT_EQ(gamecontrol[0][gc_forward][1], 355);  // the other key stays

  CV_Set(&cv_controlperkey, "Several");
  // Player 3 still has "b" from the start of the test, so the second binding would take it away in
  // the other mode.
  run("setcontrol2 use b c");
  EXPECT_EQ(gamecontrol[1][gc_use][0], 'b');
  EXPECT_EQ(gamecontrol[1][gc_use][1], 'c');
  EXPECT_EQ(gamecontrol[2][gc_use][0], 'b');  // both keep it
}

TEST_F(Input, SetcontrolRefusesBadLines) {
  harness::ConsoleCapture out;
  run("setcontrol1 fire");
  EXPECT_NE(out.text().find("setcontrol1 <controlname> <keyname> [<2nd keyname>]\n# is a value between 1 and 5.\n"),
            std::string::npos);
  out.clear();
  run("setcontrol2 dance a");
  EXPECT_EQ(out.text(), "Control 'dance' unknown\n");
  // Control names ignore case, and key numbers out of range become 0, so this line is accepted and
  // clears both fire keys.
  run("setcontrol1 FIRE KEY700 KEY9999");
  EXPECT_EQ(gamecontrol[0][gc_fire][0], 0);
  EXPECT_EQ(gamecontrol[0][gc_fire][1], 0);
}

TEST_F(Input, EventsRecordKeysAndScaledMotion) {
  InputEvent down{ev_keydown, 230, 0, 0, 0};
  G_MapEventsToControls(&down);
  EXPECT_EQ(gamekeydown[230], 1);
  InputEvent up{ev_keyup, 230, 0, 0, 0};
  G_MapEventsToControls(&up);
  EXPECT_EQ(gamekeydown[230], 0);
  // Every bindable key has a state, and nothing past it is written.
  InputEvent last{ev_keydown, NUMKEYS - 1, 0, 0, 0};
  G_MapEventsToControls(&last);
  EXPECT_EQ(gamekeydown[NUMKEYS - 1], 1);
  // The first number past the end, a far one and a negative one must not write outside the array,
  // and key 0, which stands for no key, must stay up.
  for (int code : {NUMKEYS, 100000, -5, 0}) {
    InputEvent bad{ev_keydown, code, 0, 0, 0};
    G_MapEventsToControls(&bad);
  }
  EXPECT_EQ(gamekeydown[0], 0);

  CV_Set(&cv_m_xsensitivity, "10");
  CV_Set(&cv_m_ysensitivity, "20");
  InputEvent mouse{ev_mouse, 0, 5, -3, 0};
  G_MapEventsToControls(&mouse);
  // Both factors fit the squared sensitivity over 110 plus 0.1: 100 / 110 + 0.1 = 1.009 and 400 /
  // 110 + 0.1 = 3.736. The product loses its fraction, so -11.2 becomes -11.
  EXPECT_EQ(mousex, 5);    // 5 x 1.009
  EXPECT_EQ(mousey, -11);  // -3 x 3.736
  EXPECT_EQ(mlooky, -3);
  G_MapEventsToControls(&mouse);
  EXPECT_EQ(mousex, 5);  // replaced, not summed

  CV_Set(&cv_m_xsensitivity, "2147483647");  // the square does not wrap
  InputEvent fast{ev_mouse, 0, 1000, 0, 0};
  G_MapEventsToControls(&fast);
  EXPECT_EQ(mousex, 2147483647);

  InputEvent joy{ev_joystick, 0, -700, 300, 0};
  G_MapEventsToControls(&joy);
  EXPECT_EQ(joyxmove, -700);
  EXPECT_EQ(joyymove, 300);
  // SetUp does not reset the sensitivities, so the huge value must not outlive this test.
  CV_Set(&cv_m_xsensitivity, "10");
}

std::string savedLines() {
  FILE* f = std::tmpfile();
  G_SaveKeySetting(f);
  // Saving leaves the file position at the end, which gives the text's length; the rewind is
  // needed before reading it back.
  std::string text(static_cast<size_t>(std::ftell(f)), '\0');
  std::rewind(f);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), f), text.size());
  std::fclose(f);
  return text;
}

TEST_F(Input, DefaultBindingLines) {
  const std::string text = savedLines();
  int lines = 0;
  for (char c : text) lines += c == '\n';
  // Each of the four players gets a line for every one of the 33 controls, bound or not. Index 0
  // of the table is no control and gets none.
  EXPECT_EQ(lines, 4 * 33);
  EXPECT_NE(text.find("setcontrol1 \"forward\" \"UP ARROW\" \"MOUSE1B3\"\n"), std::string::npos);
  // An unbound control is still written, with KEY0, so that reading the file clears whatever
  // default it had.
  EXPECT_NE(text.find("setcontrol1 \"bestweapon\" \"KEY0\"\n"), std::string::npos);
  EXPECT_NE(text.find("setcontrol1 \"console\" \"KEY96\" \"KEY126\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("setcontrol4 \"down\" \"KEY0\"\n"), std::string::npos);
  EXPECT_EQ(text.find("nothing"), std::string::npos);
}

TEST_F(Input, BindingLinesReadBackForAllFourPlayers) {
  // In this mode a line read back cannot take a key from a line read before it, so the result does
  // not depend on their order.
  CV_Set(&cv_controlperkey, "Several");
  // Awkward names: the quote and backslash keys, a name with a space, the
  // generated ranges and the unnamed last keys.
  run("setcontrol2 fire \"\\\"\" \"\\\\\"");
  run("setcontrol2 use \"KEYPAD .\" JOY2DBL07");
  run("setcontrol3 jump MOUSE2WHEELDOWN KEY647");
  // The semicolon is quoted because a bare one would end the console command there.
  run("setcontrol4 inventoryuse \";\" '");
  run("setcontrol4 talkkey WORLD42");
  EXPECT_EQ(gamecontrol[1][gc_fire][0], '"');
  EXPECT_EQ(gamecontrol[1][gc_fire][1], '\\');

  int saved[4][num_gamecontrols][2];
  std::memcpy(saved, gamecontrol, sizeof saved);
  const std::string text = savedLines();

  // Clearing the table first makes sure that the final values come from the saved lines and not
  // from what was there before.
  std::memset(gamecontrol, 0, sizeof gamecontrol);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    run(text.substr(start, end - start));
    start = end + 1;
  }
  for (int p = 0; p < 4; p++)
    for (int c = 1; c < num_gamecontrols; c++)
      for (int k = 0; k < 2; k++) EXPECT_EQ(gamecontrol[p][c][k], saved[p][c][k]) << p << " " << c << " " << k;
}

}  // namespace
