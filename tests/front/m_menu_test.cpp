// Menus on a memory screen: layout, the generic drawer's colours and cursor,
// message boxes, keys, variable items, the binding editor, the video grid
// and new games from the menus.
#include "front/m_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/console.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/m_menufn.h"
#include "game/d_main.h"
#include "game/g_input.h"
#include "harness.h"
#include "platform/i_util.h"
#include "play/dstrings.h"
#include "render/r_main.h"
#include "render/screen.h"
#include "wadwriter.h"

namespace {

// Glyphs are solid squares of their own character's value; colour map n
// adds n, so a pixel tells the character and the map it was drawn with.
struct Menus : testing::Test {
  // Shared by the whole suite: the screens, the archive and the registered variables are set up
  // once, and SetUp resets only the menu state, the commands and screen 0.
  static inline std::unique_ptr<uint8_t[]> pixels;
  static inline harness::TempDir* dir = nullptr;
  static inline uint8_t maps[NUMTEXTCOLORMAPS][256];

  // Its range is attached in SetUpTestSuite, before registration, because sliderrange is declared
  // after it.
  static inline ConsoleVariable slider = {"test_slider", "5", 0, nullptr};
  static inline PossibleValue sliderrange[] = {{0, "MIN"}, {10, "MAX"}, {0, nullptr}};
  // A CV_FLOAT variable holds its value in 16.16 fixed point, so "1" reads as 65536.
  static inline ConsoleVariable fixedvar = {"test_fixed", "1", CV_FLOAT};
  static inline ConsoleVariable name = {"test_name", "ab", 0};
  // Registered under the names of the game's rules, so that the new-game menus reach these
  // variables and the test can read deathmatch back.
  static inline ConsoleVariable deathmatch = {"deathmatch", "0", 0, CV_Unsigned};
  static inline ConsoleVariable fastmonsters = {"fastmonsters", "0", 0, CV_Unsigned};

  // The order matters: the zone comes before the archive that is loaded into it, and M_Init comes
  // last, when the lumps, screens, colour maps, keys and variables are all in place.
  static void SetUpTestSuite() {
    l_MainZone = ZP_NewZone(32 << 20);
    WX_Init();
    dir = new harness::TempDir;
    wadwriter::Archive wad;
    wad.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::makeBasePalette(), 1));
    // The printable characters except the space. A glyph's name ends in its code as four hex
    // digits, so 'A' is UFNA0041, which with the terminator fills the nine bytes of n.
    for (int c = 0x21; c < 0x7f; c++) {
      char n[9];
      std::snprintf(n, sizeof n, "UFNA%04X", c);
      wad.add(n, wadwriter::makeSolidPatch(8, 8, static_cast<uint8_t>(c)));
    }
    wad.add("M_SKULL1", wadwriter::makeSolidPatch(16, 16, 200));
    wad.add("M_SKULL2", wadwriter::makeSolidPatch(16, 16, 201));
    wad.add("M_TALL", wadwriter::makeSolidPatch(100, 50, 210));
    for (const char* n : {"M_SLIDEL", "M_SLIDEM", "M_SLIDER"}) wad.add(n, wadwriter::makeSolidPatch(8, 8, 220));
    wad.add("M_SLIDEC", wadwriter::makeSolidPatch(8, 8, 230));
    // Two maps for the level list of an undetermined edition.
    for (const char* n : {"E1M1", "E1M2"}) {
      wad.marker(n);
      wad.add("THINGS", wadwriter::Bytes(10, 0));
    }
    const std::string path = dir->file("menus.wad");
    ASSERT_TRUE(wad.write(path));
    const char* paths[] = {path.c_str(), nullptr};
    ASSERT_EQ(W_InitMultipleFiles(paths), 1);
    pixels.reset(new uint8_t[320 * 200 * 4]());
    vid.width = vid.pitch = 320;
    vid.height = 200;
    vid.bytesperpixel = 1;
    vid.buffer = pixels.get();
    SCR_SetScaleFields(false);
    // Only four screens have pixels of their own. The fifth shares those of screen 0, since 4 % 4
    // is 0.
    for (int i = 0; i < 5; i++) screens[i] = pixels.get() + 320 * 200 * (i % 4);
    graphics_started = 1;
    for (int m = 0; m < NUMTEXTCOLORMAPS; m++) {
      for (int i = 0; i < 256; i++) maps[m][i] = static_cast<uint8_t>(i + m);
      l_ColorMaps[m] = maps[m];
    }
    // The named colours add nothing to a pixel, except grey, which adds 11. That is where the + 11
    // in the expected values comes from.
    greenmap = whitemap = orangemap = maps[0];
    graymap = maps[11];
    G_InitKeys();
    COM_Init();
    slider.possiblevalues = sliderrange;
    for (ConsoleVariable* v : {&slider, &fixedvar, &name, &deathmatch, &fastmonsters}) CV_RegisterVar(v);
    // The view layout follows the number of screens; there is no view here.
    cv_splitscreen.func = nullptr;
    M_Init();
  }

  void SetUp() override {
    menuactive = 0;
    COM_TestReset();
    // Cleared to 0, which no glyph or patch in the archive uses, so a 0 read back means that
    // nothing or only the box background was drawn there.
    std::memset(screens[0], 0, 320 * 200);
  }

  static int Key(int code) {
    InputEvent e{ev_keydown, code, 0, 0, 0};
    return M_Responder(&e);
  }
  static uint8_t At(int x, int y) { return screens[0][y * 320 + x]; }
};

TEST_F(Menus, LayoutFromATitlePicture) {
  MenuItem items[36];
  for (auto& item : items) item = {IT_STRING | IT_CALL, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
  MenuDef menu{};
  menu.flags = MF_AUTOLAYOUT;
  menu.titlePatch = "M_TALL";
  menu.itemCount = 36;
  menu.items = items;
  M_LayoutMenu(&menu);
  // The picture is 50 high and starts at row 5, so the items begin 10 below its end, at 5 + 50 +
  // 10 = 65. The 125 rows down to 190 hold twelve and a half lines of 10, which count as 13.
  EXPECT_EQ(menu.y, 65);
  EXPECT_EQ(menu.height, 125);
  EXPECT_EQ(menu.visibleRows, 13);
  // Centred on the screen: (320 - 100) / 2.
  EXPECT_EQ(menu.titleX, 110);
  EXPECT_EQ(menu.titleY, 5);
  // A missing picture drops the title and gives the fixed area.
  MenuDef missing = menu;
  missing.titlePatch = "M_NONE";
  M_LayoutMenu(&missing);
  EXPECT_EQ(missing.titlePatch, nullptr);
  EXPECT_EQ(missing.y, 10);
  // From row 10 down to 190 there is room for 180 / 10 = 18 lines.
  EXPECT_EQ(missing.visibleRows, 18);

  // Moving down to item 20 scrolls the window to 20 - 13 + 3.
  menuactive = 1;
  currentMenu = &menu;
  itemOn = 0;
  // None of the items is greyed or a space line, so each press moves the cursor by exactly one
  // row.
  for (int i = 0; i < 20; i++) Key(KEY_DOWNARROW);
  EXPECT_EQ(itemOn, 20);
  EXPECT_EQ(menu.firstVisible, 10);
  // Only the visible rows are drawn: item 10 at the top, item 22 last.
  M_DrawGenericMenu();
  menuactive = 0;
}

TEST_F(Menus, ItemsDrawInTheirColoursWithTheCursor) {
  // Labels of a single letter: one pixel at the start of a row tells both the item and its colour.
  const char* texts[] = {"G", "L", "C", "S", "N", "W"};
  MenuItem items[] = {
      {IT_STRING | IT_CALL | IT_GRAYED, nullptr, &texts[0], nullptr, nullptr, nullptr, 0},
      {IT_STRING | IT_CVAR | IT_LOCKED, nullptr, &texts[1], nullptr, nullptr, "test_slider", 0},
      {IT_STRING | IT_CALL | IT_CENTER, nullptr, &texts[2], nullptr, nullptr, nullptr, 0},
      {IT_STRING | IT_CVAR | IT_CV_SLIDER, nullptr, &texts[3], nullptr, nullptr, "test_slider", 0},
      {IT_STRING | IT_CVAR | IT_CV_STRING, nullptr, &texts[4], nullptr, nullptr, "test_name", 0},
      {IT_WHITESTRING | IT_CVAR, nullptr, &texts[5], nullptr, nullptr, "no_such_variable", 0},
  };
  MenuDef menu{};
  menu.itemCount = 6;
  menu.items = items;
  // The right edge is 40 + 240 = 280, and item n is drawn at row 20 + 10 * n. The positions
  // checked below follow from these.
  menu.x = 40;
  menu.y = 20;
  menu.width = 240;
  menu.height = 100;
  // Far more rows than items, so the window does not scroll.
  menu.visibleRows = 500;
  currentMenu = &menu;
  itemOn = 2;
  skullAnimCounter = 1;  // the stars are shown
  CV_Set(&slider, "5");
  CV_Set(&name, "ab");
  M_DrawGenericMenu();
  EXPECT_EQ(At(40, 20), 'G' + 11);   // greyed
  EXPECT_EQ(At(40, 30), 'L');        // the text itself
  EXPECT_EQ(At(272, 30), '5' + 11);  // a locked value is grey, right-aligned at x + width
  // Centred: (40 + 240) / 2 - 4 = 136, the stars 10 left and 4 right of it.
  EXPECT_EQ(At(136, 40), 'C');
  EXPECT_EQ(At(126, 40), '*' + 10);
  // The glyph is 8 wide, so 4 to the right of its end is 136 + 8 + 4.
  EXPECT_EQ(At(148, 40), '*' + 10);
  // The slider at 280 - 86, its knob at half of 72.
  EXPECT_EQ(At(194 - 8, 50), 220);
  EXPECT_EQ(At(194 + 36, 50), 230);
  // The string box, its text in colour 10 ending at the right edge.
  EXPECT_EQ(At(280 - 16, 60), 'a' + 10);
  EXPECT_EQ(At(280 - 8, 60), 'b' + 10);
  EXPECT_EQ(At(280 - 17, 60), 0);  // the box is colour 0
  // An unregistered variable shows no value.
  EXPECT_EQ(At(272, 70), 0);
  EXPECT_EQ(At(40, 70), 'W' + 10);

  // On the string item the box widens by the "_" width and "_" blinks.
  std::memset(screens[0], 0, 320 * 200);
  // With the "_" the text is three glyphs wide: 'a' at 280 - 24, 'b' at 280 - 16 and "_" at 280 -
  // 8.
  itemOn = 4;
  skullAnimCounter = 2;
  M_DrawGenericMenu();
  EXPECT_EQ(At(280 - 24, 60), 'a' + 10);
  EXPECT_EQ(At(280 - 8, 60), '_');
  EXPECT_EQ(At(30, 60), '*' + 10);  // the star of a left-aligned item
}

TEST_F(Menus, MessageBoxesAndTheirKeys) {
  // Static because the answer functions are lambdas without captures, passed as plain function
  // pointers. The count is set again below, since the initialiser runs only once per process.
  static int answers = 0, lastkey = 0;
  answers = 0;
  // The last argument makes this a question, which stays open until it gets a key it accepts. With
  // 0 the box is a notice.
  M_StartMessage("one\ntwo", [](int key) { answers++; lastkey = key; }, 1);
  EXPECT_EQ(menuactive, 1);
  EXPECT_EQ(currentMenu, &MessageDef);
  // Two lines of 8 make 16 rows, so the box starts at row 92.
  EXPECT_EQ(MessageDef.y, (200 - 16) / 2);
  EXPECT_EQ(MessageDef.previous, &MainDef);
  M_Drawer();
  // Two lines, 8 apart, each centred: "one" from (320 - 24) / 2.
  EXPECT_EQ(At(148, 92), 'o');
  EXPECT_EQ(At(148, 100), 't');
  // A question ignores letters that are no answer, and Enter too: the function is not called and
  // the box stays.
  for (int key : {static_cast<int>('a'), KEY_ENTER, static_cast<int>('x')}) Key(key);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(currentMenu, &MessageDef);
  // A box opened from inside a box keeps the first one's return menu.
  M_StartMessage("again", nullptr, 0);
  // If the box had become its own return menu, closing it would lead straight back to it.
  EXPECT_EQ(MessageDef.previous, &MainDef);
  Key('q');  // a notice closes on any key
  EXPECT_EQ(currentMenu, &MainDef);
  M_StartMessage("sure?", [](int key) { answers++; lastkey = key; }, 1);
  Key('n');
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(lastkey, 'n');
  EXPECT_EQ(currentMenu, &MainDef);
  M_ClearMenus(false);
}

TEST_F(Menus, CursorWrapsPastGreyedAndSpaceLines) {
  M_StartControlPanel();
  ASSERT_EQ(currentMenu, &MainDef);
  M_SetEndGameGreyed(1);
  itemOn = 0;
  // New Game, (End Game, Load, Save greyed), Options, Profiles, Quit.
  std::vector<int> seen;
  for (int i = 0; i < 5; i++) {
    Key(KEY_DOWNARROW);
    seen.push_back(itemOn);
  }
  // From row 0 the cursor jumps over the greyed rows 1 to 3 to 4, runs on to the last row, 6, and
  // wraps to 0.
  EXPECT_EQ(seen, (std::vector<int>{4, 5, 6, 0, 4}));
  itemOn = 0;
  Key(KEY_UPARROW);
  EXPECT_EQ(itemOn, 6);
  M_SetEndGameGreyed(0);
  itemOn = 0;
  Key(KEY_DOWNARROW);
  EXPECT_EQ(itemOn, 1);
  // MainDef is shared by the tests, so the greying changed above is put back.
  M_SetEndGameGreyed(1);
  Key(27);
  EXPECT_EQ(menuactive, 0);
}

TEST_F(Menus, VariableItemsStepAndEdit) {
  const char* t = "v";
  MenuItem items[] = {
      {IT_STRING | IT_CVAR | IT_CV_SLIDER, nullptr, &t, nullptr, nullptr, "test_slider", 0},
      {IT_STRING | IT_CVAR, nullptr, &t, nullptr, nullptr, "test_fixed", 0},
      {IT_STRING | IT_CVAR | IT_CV_STRING, nullptr, &t, nullptr, nullptr, "test_name", 0},
      {IT_STRING | IT_CVAR | IT_CV_SLIDER | IT_LOCKED, nullptr, &t, nullptr, nullptr, "test_slider", 0},
  };
  MenuDef menu{};
  menu.itemCount = 4;
  menu.items = items;
  menu.visibleRows = 500;
  menuactive = 1;
  currentMenu = &menu;
  CV_Set(&slider, "5");
  itemOn = 0;
  Key(KEY_RIGHTARROW);
  // A step is 1 here, so one right and two left take 5 to 6 and then to 4.
  EXPECT_EQ(slider.value, 6);
  Key(KEY_LEFTARROW);
  Key(KEY_LEFTARROW);
  EXPECT_EQ(slider.value, 4);
  itemOn = 1;
  Key(KEY_RIGHTARROW);
  // A fixed-point variable moves by 4096, a sixteenth of 65536, instead of by a whole unit.
  EXPECT_EQ(fixedvar.value, 65536 + 4096);
  itemOn = 3;
  Key(KEY_RIGHTARROW);
  EXPECT_EQ(slider.value, 4);  // locked

  itemOn = 2;
  // The accented letter is two bytes in UTF-8. One Backspace has to take both, or half a character
  // would stay behind.
  CV_Set(&name, "caf\xC3\xA9");
  Key(8);
  EXPECT_STREQ(name.string, "caf");
  CV_Set(&name, "\xC3\xA9");
  Key(8);
  EXPECT_STREQ(name.string, "");
  Key(8);
  EXPECT_STREQ(name.string, "");
  // Set directly because Key() sends no Shift event. It turns the 1 into "!".
  shiftdown = 1;
  Key('1');
  shiftdown = 0;
  Key('x');
  EXPECT_STREQ(name.string, "!x");
  // 31 characters are the most the item accepts, so the next key changes nothing.
  CV_Set(&name, std::string(31, 'z').c_str());
  Key('y');
  EXPECT_EQ(std::strlen(name.string), 31u);
  menuactive = 0;
}

TEST_F(Menus, BindingEditorFromKeyEvents) {
  // All bindings are emptied first, so that fire has just its first key and the second slot is
  // free.
  std::memset(gamecontrol, 0, sizeof gamecontrol);
  gamecontrol[0][gc_fire][0] = KEY_CTRL;
  M_StartControlPanel();
  // Finds a row by the address of its text, so the test does not depend on row numbers. FAIL
  // leaves only this lambda; the ASSERT on the next menu then stops the test.
  auto select = [](const MenuItem* items, int count, const char* const* text) {
    for (int i = 0; i < count; i++)
      if (items[i].text == text) {
        itemOn = static_cast<int16_t>(i);
        return;
      }
    FAIL() << "no such item";
  };
  select(MainDef.items, MainDef.itemCount, &UnicodeStrings[USTR_MENU_MAIN_OPTIONS].text);
  Key(KEY_ENTER);
  ASSERT_EQ(currentMenu, &OptionsDef);
  select(OptionsDef.items, OptionsDef.itemCount, &UnicodeStrings[USTR_MENU_OPTIONS_CONTROLSETTINGS].text);
  Key(KEY_ENTER);
  ASSERT_EQ(currentMenu, &ControlSettingsDef);
  select(ControlSettingsDef.items, ControlSettingsDef.itemCount,
         &UnicodeStrings[USTR_MENU_CONTROLS_PLAYERONECONTROLS].text);
  Key(KEY_ENTER);
  ASSERT_EQ(currentMenu, &DefaultKeyBindDef);
  select(DefaultKeyBindDef.items, DefaultKeyBindDef.itemCount, &UnicodeStrings[USTR_MENU_KEYBINDS_FIRE].text);
  Key(KEY_ENTER);
  ASSERT_EQ(currentMenu, &MessageDef);
  // The box takes the next key as the new binding. Ctrl holds the first slot, so 'k' goes into the
  // second.
  Key('k');
  EXPECT_EQ(currentMenu, &DefaultKeyBindDef);
  EXPECT_EQ(gamecontrol[0][gc_fire][0], KEY_CTRL);
  EXPECT_EQ(gamecontrol[0][gc_fire][1], 'k');
  // Both names on the line, right-aligned at x + width.
  std::memset(screens[0], 0, 320 * 200);
  M_DrawControl();
  const int right = DefaultKeyBindDef.x + DefaultKeyBindDef.width;
  // Rows are 10 apart and counted from the first visible one, as the list may have scrolled to
  // reach this item.
  int y = DefaultKeyBindDef.y + 10 * (itemOn - DefaultKeyBindDef.firstVisible);
  EXPECT_EQ(At(right - 8, y), 'k' + 10);
  // The line reads "CTRL or k". Measuring the whole text gives the column of its C, measuring "or
  // k" that of the o.
  EXPECT_EQ(At(right - V_StringWidthA(0, 0, "CTRL or k"), y), 'C' + 10);
  EXPECT_EQ(At(right - V_StringWidthA(0, 0, "or k"), y), 'o' + 10);
  // Backspace on the line clears both keys.
  Key(8);
  EXPECT_EQ(gamecontrol[0][gc_fire][0], 0);
  EXPECT_EQ(gamecontrol[0][gc_fire][1], 0);
  M_ClearMenus(false);
}

TEST_F(Menus, VideoGridStoresTheCurrentMode) {
  // May be null when no such variable is registered, so the check on it below is conditional.
  ConsoleVariable* width = CV_FindVar("scr_width");
  M_StartControlPanel();
  M_StartVideoOptions(0);
  ASSERT_EQ(currentMenu, &VideoDef);
  const int modes = VID_NumModes();
  vidMenu_itemOn = 0;
  Key(KEY_UPARROW);
  // Up from the first entry wraps to the last. With no modes at all the position becomes -1.
  EXPECT_EQ(vidMenu_itemOn, modes > 0 ? modes - 1 : -1);
  Key(KEY_RIGHTARROW);
  EXPECT_EQ(vidMenu_itemOn, 0);
  Key('d');
  if (width) {
    EXPECT_EQ(width->value, vid.width);
  }
  // Zeroed so that the 1 checked below can come only from Enter. It is zeroed again afterwards, so
  // that no mode change stays requested.
  setmodeneeded = 0;
  Key(KEY_ENTER);
  if (modes > 0) {
    EXPECT_EQ(setmodeneeded, 1);
  }
  setmodeneeded = 0;
  Key(27);
  EXPECT_EQ(currentMenu, &GraphicalSettingsDef);
  M_ClearMenus(false);
}

TEST_F(Menus, LevelListOfEveryGameMode) {
  const int savedmode = gamemode;
  struct Case {
    int mode;
    size_t rows;
    const char* first;
  };
  // Each row gives the mode, the length of its list and how the first name starts. Mode 4 builds
  // its list from the archive, so its names are bare, without the " - " and a title.
  const Case cases[] = {
      {0, 10, "E1M1 - "}, {1, 31, "E1M1 - "}, {2, 33, "MAP01 - "}, {3, 41, "E1M1 - "}, {4, 3, "E1M1"}, {5, 6, "E1M1 - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    gamemode = c.mode;
    M_GenerateLevelPossible();
    size_t rows = 0;
    while (DynMaps[rows].name) rows++;
    EXPECT_EQ(rows, c.rows);
    ConsoleVariable* map = CV_FindVar("ng_map");
    ASSERT_NE(map, nullptr);
    // A search backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(std::string(map->string).rfind(c.first, 0), 0u) << map->string;
    // Every row is reached by stepping, and stepping wraps.
    for (size_t i = 0; i < rows; i++) CV_AddValue(map, 1);
    // ng_map began at the first row, so as many steps as there are rows lead back to it.
    EXPECT_STREQ(map->string, DynMaps[0].name);
  }
  gamemode = savedmode;
}

std::string lastmap;
// Keeps the whole last command, name included, in place of loading a level.
void RecordMap() {
  lastmap.clear();
  for (int i = 0; i < COM_Argc(); i++) lastmap += std::string(i ? " " : "") + COM_Argv(i);
}

TEST_F(Menus, NewGamesQueueTheirMapAndResetTheRules) {
  const int savedmode = gamemode;
  // In this mode the level list comes from the archive, which is why E1M2 can be chosen below.
  gamemode = 4;
  COM_AddCommand("map", RecordMap);
  M_StartControlPanel();
  M_DoNewGameLocal(0);
  ASSERT_EQ(currentMenu, &CreateLocalGameDef);
  // Sets the menu's own variables by their shown names. "Three" players means two extra screens,
  // so cv_splitscreen becomes 2.
  COM_BufAddText("ng_splitscreen Three\nng_deathmatch Deathmatch\nng_skill 2\nng_map E1M2\n");
  COM_BufExecute();
  M_StartLocalGame(0);
  EXPECT_EQ(menuactive, 0);
  EXPECT_EQ(deathmatch.value, 1);
  EXPECT_EQ(cv_splitscreen.value, 2);
  // The rules change at once, but the map command is only queued. It runs with the next
  // COM_BufExecute.
  lastmap.clear();
  COM_BufExecute();
  EXPECT_EQ(lastmap, "map E1M2 -skill 2 -monsters 1");

  // A classic game after that one is a plain cooperative game.
  M_StartControlPanel();
  M_DoNewGameClassicClassic(0);
  ASSERT_EQ(currentMenu, &NewGameCCEpiDef);
  M_SelectEpisode(0);
  ASSERT_EQ(currentMenu, &NewGameCCSkillDef);
  M_SelectSkill(2);
  // The local game above left this at 1, so the 0 shows that a classic game resets it.
  EXPECT_EQ(deathmatch.value, 0);
  EXPECT_EQ(menuactive, 0);
  COM_BufExecute();
  // The classic skill menu counts from 0, so its row 2 becomes -skill 3, while ng_skill 2 above
  // went through unchanged.
  EXPECT_EQ(lastmap, "map E1M1 -skill 3 -monsters 1");
  // Nightmare asks first; "n" starts nothing.
  M_StartControlPanel();
  M_DoNewGameClassicClassic(0);
  M_SelectEpisode(0);
  M_SelectSkill(4);
  EXPECT_EQ(currentMenu, &MessageDef);
  Key('n');
  EXPECT_EQ(currentMenu, &NewGameCCSkillDef);
  // Emptied first, so that an empty string afterwards proves that no map command was queued.
  lastmap.clear();
  COM_BufExecute();
  EXPECT_EQ(lastmap, "");
  M_ClearMenus(false);
  gamemode = savedmode;
}

TEST_F(Menus, QuitQuestionFillsOnlyTheFirstPlaceholder) {
  const char* saved = text[TXT_QUITPROMPT];
  // The quit message belongs in the %s. The other two must come out as plain text and not be taken
  // as further formats.
  text[TXT_QUITPROMPT] = "%d %s %x";
  M_QuitBRAK(0);
  const char* shown = *MessageDef.items[0].text;
  EXPECT_EQ(std::string(shown).rfind("%d ", 0), 0u) << shown;
  EXPECT_NE(std::string(shown).find(" %x"), std::string::npos);
  // The message is picked by gametic modulo the number of messages, so the same tic gives the same
  // one here.
  EXPECT_NE(std::string(shown).find(text[TXT_QUITMSG + gametic % TXT_NUMQUITMSG]), std::string::npos);
  text[TXT_QUITPROMPT] = saved;
  Key(27);
  M_ClearMenus(false);
}

}  // namespace
