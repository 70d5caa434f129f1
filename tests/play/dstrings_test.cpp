// The text table and the labels: shape, the conversions that callers pass,
// the rows other modules quote, and the conversion patch.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "play/dstrings.h"
#include "play/info.h"

namespace {

// The printf conversions of a format, in order ("%%" is no conversion).
std::string conversions(const char* format) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && !std::isalpha(static_cast<unsigned char>(*p))) ++p;
    out += *p;
    if (!*p) break;
  }
  return out;
}

std::string expectedConversions(int row) {
  if (row == 18) return "s";
  if (row == 324 || row == 325) return "d";
  if (row == 443 || row == 444) return "s";
  if (row >= 445 && row <= 455) return "ss";
  if (row == 460) return "ss";
  if (row >= 456 && row <= 480) return "s";
  if (row >= 481 && row <= 500) return "ss";
  if (row >= 501 && row <= 516) return "s";
  return "";
}

TEST(Text, ShapeAndConversions) {
  for (int row = 0; row < NUMTEXT; ++row) {
    ASSERT_NE(text[row], nullptr) << row;
    EXPECT_EQ(conversions(text[row]), expectedConversions(row)) << "row " << row << ": " << text[row];
  }
  for (int row = NUMTEXT; row < NUMTEXT + 3; ++row) EXPECT_EQ(text[row], nullptr) << row;
}

TEST(Text, RowsThatOtherModulesQuote) {
  struct Row {
    int row;
    const char* text;
  } rows[] = {
      {0, "Development mode ON.\n"},
      {13, "Messages OFF"},
      {14, "Messages ON"},
      {226, "Music Change"},
      {227, "IMPOSSIBLE SELECTION"},
      {228, "Degreelessness Mode On"},
      {229, "Degreelessness Mode Off"},
      {230, "Very Happy Ammo Added"},
      {231, "Ammo (no keys) Added"},
      {232, "No Clipping Mode ON"},
      {233, "No Clipping Mode OFF"},
      {234, "inVuln, Str, Inviso, Rad, Allmap, or Lite-amp"},
      {235, "Power-up Toggled"},
      {237, "Changing Level..."},
      {305, "Z_Init: Init zone memory allocation daemon. \n"},
      {306, "W_Init: Init WADfiles.\n"},
      {307, "M_Init: Init miscellaneous info.\n"},
      {308, "R_Init: Init BRAK refresh daemon - "},
      {311, "D_CheckNetGame: Checking network game status.\n"},
      {312, "S_Init: Setting up sound.\n"},
      {313, "HU_Init: Setting up heads up display.\n"},
      {314, "ST_Init: Init status bar.\n"},
      {325, "vantorsv%d.bsg"},
  };
  for (const Row& r : rows) EXPECT_STREQ(text[r.row], r.text) << r.row;
}

// Every line of a text drawn on the 320-pixel screen stays short enough.
void expectLinesAtMost(int row, size_t width) {
  const std::string s = text[row];
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find('\n', start);
    if (end == std::string::npos) end = s.size();
    EXPECT_LE(end - start, width) << "row " << row << ": " << s.substr(start, end - start);
    start = end + 1;
  }
}

TEST(Text, RolesAndLengths) {
  // One-line messages: pickups, keys, saving, chat, map and cheat messages.
  for (int row = 27; row <= 71; ++row) {
    EXPECT_LE(strlen(text[row]), 40u) << row;
    EXPECT_EQ(strchr(text[row], '\n'), nullptr) << row;
  }
  for (int row = 204; row <= 237; ++row) EXPECT_LE(strlen(text[row]), 46u) << row;
  for (int row = 326; row <= 334; ++row) EXPECT_LE(strlen(text[row]), 40u) << row;
  // Level names keep "<map>: <title>", which the new-game menu shortens at
  // the first space after the colon.
  for (int e = 1; e <= 4; ++e)
    for (int m = 1; m <= 9; ++m)
      EXPECT_EQ(std::string(text[62 + 9 * e + m]).rfind("E" + std::to_string(e) + "M" + std::to_string(m) + ": ", 0), 0u);
  for (int m = 1; m <= 32; ++m) {
    const std::string prefix = "level " + std::to_string(m) + ": ";
    for (int base : {107, 139, 171}) EXPECT_EQ(std::string(text[base + m]).rfind(prefix, 0), 0u) << base + m;
  }
  for (int row = 383; row <= 436; ++row) EXPECT_NE(strstr(text[row], ": "), nullptr) << row;
  // Long texts and the quit messages keep to the screen width.
  for (int row = 238; row <= 253; ++row) expectLinesAtMost(row, 40);
  for (int row = 437; row <= 442; ++row) expectLinesAtMost(row, 40);
  for (int row = TXT_QUITMSG; row < TXT_QUITMSG + TXT_NUMQUITMSG; ++row) expectLinesAtMost(row, 36);
  // Cast names, flat and picture lump names.
  for (int row = 254; row <= 270; ++row) {
    EXPECT_GT(strlen(text[row]), 0u) << row;
    for (const char* p = text[row]; *p; ++p) EXPECT_FALSE(std::islower(static_cast<unsigned char>(*p))) << row;
  }
  for (int row = 286; row <= 299; ++row) {
    EXPECT_GT(strlen(text[row]), 0u) << row;
    EXPECT_LE(strlen(text[row]), 8u) << row;
  }
  // Banners fit the 80-column title line and start in their writable storage.
  for (int row = 517; row <= 520; ++row) {
    EXPECT_EQ(text[row], titlebanners[row - 517]) << row;
    EXPECT_LE(strlen(text[row]), 80u) << row;
    EXPECT_LT(strlen(text[row]), static_cast<size_t>(TITLEBANNERSIZE)) << row;
  }
  // The generic death message and its copies.
  for (int row = 501; row <= 516; ++row) EXPECT_STREQ(text[row], text[480]) << row;
}

TEST(UnicodeStringsTable, RowsAndLookup) {
  ASSERT_EQ(UnicodeStrings[NUMUNICODESTRINGS].id, nullptr);
  EXPECT_EQ(UnicodeStrings[NUMUNICODESTRINGS].text, nullptr);
  std::set<std::string> ids;
  for (int i = 0; i < NUMUNICODESTRINGS; ++i) {
    ASSERT_NE(UnicodeStrings[i].id, nullptr) << i;
    ASSERT_NE(UnicodeStrings[i].text, nullptr) << i;
    EXPECT_GT(strlen(UnicodeStrings[i].text), 0u) << UnicodeStrings[i].id;
    EXPECT_TRUE(ids.insert(UnicodeStrings[i].id).second) << UnicodeStrings[i].id;
  }
  EXPECT_EQ(NUMUNICODESTRINGS, 259);
  struct Row {
    int index;
    const char* id;
    const char* text;  // null: any
  } rows[] = {
      {0, "MENU_NULLSPACE", " "},
      {USTR_MENU_MAIN_NEWGAME, "MENU_MAIN_NEWGAME", "New Game"},
      {USTR_INTERMISSION_FINISHED, "INTERMISSION_FINISHED", "Finished"},
      {USTR_INTERMISSION_KILLS, "INTERMISSION_KILLS", "Kills"},
      {174, "MENU_CLASSICGAME_BRAKSKILLA", nullptr},
      {178, "MENU_CLASSICGAME_BRAKSKILLE", nullptr},
      {184, "MENU_CLASSICGAME_BRAKEPISODEA", nullptr},
      {187, "MENU_CLASSICGAME_BRAKEPISODED", nullptr},
      {USTR_INTERMISSION_FINISHED - 1, "MENU_OPTIONS_BINARYSAVES", nullptr},
      {USTR_INTERMISSION_FINISHED - 2, "MENU_OTHER_PLAYERDCONTROLS", nullptr},
      {USTR_MENU_OPTIONS_DISABLETITLESCREENDEMOS + 1, "MENU_CONTROLS_TITLE", nullptr},
      {NUMUNICODESTRINGS - 1, "INTERMISSION_NETPAR", nullptr},
  };
  for (const Row& r : rows) {
    EXPECT_STREQ(UnicodeStrings[r.index].id, r.id) << r.index;
    if (r.text) {
      EXPECT_STREQ(UnicodeStrings[r.index].text, r.text) << r.index;
    }
    EXPECT_STREQ(DS_NameOfString(&UnicodeStrings[r.index].text), r.id);
  }
  // Only a row's display-text field names a row.
  EXPECT_EQ(DS_NameOfString(nullptr), nullptr);
  EXPECT_EQ(DS_NameOfString(&UnicodeStrings[5].id), nullptr);
  EXPECT_EQ(DS_NameOfString(&UnicodeStrings[NUMUNICODESTRINGS].text), nullptr);
  EXPECT_EQ(DS_NameOfString(&text[0]), nullptr);
}

TEST(QuibPatch, TextsAndMeleeOnlyZombies) {
  // Keep the tables as they were for the other tests of this program.
  std::vector<const char*> savedText(text, text + NUMTEXT);
  const MapObjectInfo savedPossessed = mobjinfo[MT_POSSESSED];
  const MapObjectInfo savedShotguy = mobjinfo[MT_SHOTGUY];
  const MapObjectInfo savedTroop = mobjinfo[MT_TROOP];
  const std::string oldMap2 = text[73];

  Quib1PatchEngine();

  EXPECT_NE(text[73], oldMap2);
  EXPECT_EQ(std::string(text[73]).rfind("E1M2: ", 0), 0u);
  for (int row = 72; row <= 76; ++row) EXPECT_NE(text[row], savedText[row]) << row;
  EXPECT_EQ(text[77], savedText[77]);
  // Quit messages: rows 271 and 279 share one text, the other thirteen another.
  for (int row = 271; row <= 285; ++row) {
    EXPECT_NE(text[row], savedText[row]) << row;
    EXPECT_EQ(text[row], (row == 271 || row == 279) ? text[271] : text[272]) << row;
  }
  EXPECT_NE(std::string(text[271]), std::string(text[272]));
  for (int row : {27, 28, 29, 30, 31, 32, 33, 34, 44, 48, 49}) EXPECT_NE(text[row], savedText[row]) << row;
  for (int row : {35, 43, 45, 47, 50}) EXPECT_EQ(text[row], savedText[row]) << row;
  for (int row = 0; row < NUMTEXT; ++row) EXPECT_EQ(conversions(text[row]), expectedConversions(row)) << row;

  EXPECT_EQ(mobjinfo[MT_POSSESSED].missilestate, 0);
  EXPECT_EQ(mobjinfo[MT_POSSESSED].meleestate, 184);
  EXPECT_EQ(mobjinfo[MT_SHOTGUY].missilestate, 0);
  EXPECT_EQ(mobjinfo[MT_SHOTGUY].meleestate, 217);
  EXPECT_EQ(mobjinfo[MT_TROOP].missilestate, savedTroop.missilestate);

  std::copy(savedText.begin(), savedText.end(), text);
  mobjinfo[MT_POSSESSED] = savedPossessed;
  mobjinfo[MT_SHOTGUY] = savedShotguy;
}

}  // namespace
