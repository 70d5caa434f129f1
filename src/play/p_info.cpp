/*
 * Turns the text in a map's marker lump into level settings, script text and intermission text,
 * then settles the name the level shows. P_LoadLevelInfo resets everything, cuts the lump into
 * lines and hands each to P_ParseInfoCmd, which changes section on a bracketed header and
 * otherwise passes the line to that section's parser. Two shared variables steer this and must be
 * set before the first line: readtype, the current section, and maxscriptsize, the lump length
 * that bounds the text buffers. Texts read from the lump live in level memory, so P_ClearLevelInfo
 * points the settings back at static defaults.
 */
#include "play/p_info.h"

#include <glib.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/command.h"
#include "core/console.h"
#include "core/m_misc.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "platform/i_system.h"
#include "play/dstrings.h"
#include "render/r_main.h"
#include "script/t_script.h"
#include "script/t_variable.h"

namespace {

// One array stands behind the unset text settings, so it must not be written to or freed. Whether
// a text was given shows in its first character.
char emptytext[1] = "";
char unknowntext[] = "unknown";
// Eight characters and the terminator. levelname may point here, so the array has to outlive
// resolveLevelName.
char lumpnamebuffer[9];

}  // namespace

char* info_levelname = emptytext;
char* info_creator = unknowntext;
int32_t info_partime = -1;
char* info_skyname = emptytext;
char* info_interpic = emptytext;
char* info_backdrop = nullptr;
char* info_levelpic = emptytext;
char* info_music = emptytext;
char* info_nextlevel = emptytext;
char* info_nextsecret = emptytext;
char* info_weapons = emptytext;
int32_t gravity = 0x10000;
char* info_intertext = nullptr;
int32_t info_scripts = 0;
char* levelname = emptytext;

int32_t maxscriptsize = 0;
// Current section: 0 level info, 1 scripts, 2 none yet, 3 intermission text. Lines met under 2 are
// dropped.
int32_t readtype = 2;
int32_t default_weaponowned[9];

// The type decides how P_ParseLevelVar writes through the untyped pointer: 0 as a char*, 1 as an
// int32_t. A wrong type here would corrupt the variable. The row of type 3 ends the search and has
// no name to compare, so it must stay last.
LevelVar levelvars[] = {
    {0, "levelpic", &info_levelpic},
    {0, "levelname", &info_levelname},
    {1, "partime", &info_partime},
    {0, "music", &info_music},
    {0, "skyname", &info_skyname},
    {0, "creator", &info_creator},
    {0, "interpic", &info_interpic},
    {0, "nextlevel", &info_nextlevel},
    {0, "nextsecret", &info_nextsecret},
    {1, "gravity", &gravity},
    {0, "inter-backdrop", &info_backdrop},
    {0, "defaultweapons", &info_weapons},
    {2, "consolecmd", nullptr},
    {3, nullptr, nullptr},
};

namespace {

// Level-starting console lines of the level information, queued once the
// level is set up (running them inside set-up would start it again).
std::string deferredcommands;
size_t intertextsize;

bool startsWithNoCase(const char* text, const char* prefix) { return !g_ascii_strncasecmp(text, prefix, std::strlen(prefix)); }

void Command_Creator_f() { CONS_Printf("%s\n", info_creator); }
void Command_LevelName_f() { CONS_Printf("%s\n", levelname); }

// Callers compute the row from episode and map numbers without checking them; a row outside the
// table or an empty entry gives "New map".
const char* textRow(int row) { return row >= 0 && row < NUMTEXT && text[row] ? text[row] : "New map"; }

}  // namespace

void P_Info_AddCommands() {
  COM_AddCommand("creator", Command_Creator_f);
  COM_AddCommand("levelname", Command_LevelName_f);
}

void P_ClearLevelInfo() {
  info_levelname = info_skyname = info_interpic = emptytext;
  info_levelpic = info_music = info_nextlevel = info_nextsecret = info_weapons = emptytext;
  info_creator = unknowntext;
  info_partime = -1;
  gravity = 0x10000;
  info_backdrop = nullptr;
  // The intermission text is allocated PU_STATIC and would outlive the level, so it is freed by
  // hand; the PU_LEVEL texts above are only forgotten.
  Z_Free(info_intertext);
  info_intertext = nullptr;
  intertextsize = 0;
  levelname = emptytext;
  info_scripts = 0;
  T_ClearScripts();
}

void P_LowerCase(char* s) {
  for (; *s; ++s) *s = g_ascii_tolower(*s);
}

void P_StripSpaces(char* s) {
  size_t n = std::strlen(s);
  while (n > 0 && s[n - 1] == ' ') s[--n] = 0;
}

// Digits 3 to 7 set the entry one below them, while 8 sets entry 8: "358" sets entries 2, 4 and 8.
// Other characters are skipped.
void P_InitWeapons() {
  for (int32_t& owned : default_weaponowned) owned = 0;
  for (const char* p = info_weapons; *p; ++p) {
    switch (*p) {
      case '3': default_weaponowned[2] = 1; break;
      case '4': default_weaponowned[3] = 1; break;
      case '5': default_weaponowned[4] = 1; break;
      case '6': default_weaponowned[5] = 1; break;
      case '7': default_weaponowned[6] = 1; break;
      case '8': default_weaponowned[8] = 1; break;
      default: break;
    }
  }
}

// Edits the line in place. Every '=' becomes a space, inside the value too: "partime = 90" gives
// the key "partime" and the value "90". An unknown key is ignored.
void P_ParseLevelVar(char* line) {
  for (char* p = line; *p; ++p)
    if (*p == '=') *p = ' ';
  while (*line == ' ') ++line;
  char key[62];
  size_t n = 0;
  const char* p = line;
  while (*p && *p != ' ') {
    // An overlong key is cut at 61 characters, but the scan still runs to its end so that the
    // value starts in the right place.
    if (n + 1 < sizeof key) key[n++] = *p;
    ++p;
  }
  key[n] = 0;
  while (*p == ' ') ++p;
  const char* value = p;
  for (const LevelVar* row = levelvars; row->type != 3; ++row) {
    if (g_ascii_strcasecmp(row->name, key)) continue;
    switch (row->type) {
      case 0: {
        const size_t len = std::strlen(value);
        // The caller reuses its line buffer for the next line, so the value needs a copy of its
        // own.
        auto* copy = static_cast<char*>(Z_Malloc(len + 1, PU_LEVEL, nullptr));
        std::memcpy(copy, value, len + 1);
        *static_cast<char**>(row->variable) = copy;
        break;
      }
      case 1: *static_cast<int32_t*>(row->variable) = intvalue(stringScriptValue(value)); break;
      case 2: {
        char command[256];
        g_strlcpy(command, value, 255);
        T_QueueLevelCommands(command, "consolecmd", &deferredcommands);
        break;
      }
      default: break;
    }
  }
}

void P_ParseScriptLine(char* line) {
  if (!levelscript.data || !levelscript.data[0]) {
    Z_Free(levelscript.data);
    levelscript.data = static_cast<char*>(Z_Malloc(static_cast<size_t>(maxscriptsize) + 1, PU_LEVEL, nullptr));
  }
  const size_t have = std::strlen(levelscript.data), add = std::strlen(line);
  // The newline counts against the limit, the terminator uses the extra byte allocated above. With
  // a limit of 100, 60 characters held and 39 added just fit.
  if (have + add + 1 > static_cast<size_t>(maxscriptsize)) I_Error("Script larger than script lump???\n");
  std::memcpy(levelscript.data + have, line, add);
  levelscript.data[have + add] = '\n';
  levelscript.data[have + add + 1] = 0;
}

void P_ParseInterText(char* line) {
  while (*line == ' ') ++line;
  if (!*line) return;
  const size_t add = std::strlen(line);
  if (!info_intertext) {
    // Joining puts a blank line before every further line: the text can
    // outgrow the lump by two bytes a line.
    intertextsize = 2 * static_cast<size_t>(maxscriptsize) + 1;
    info_intertext = static_cast<char*>(Z_Malloc(intertextsize, PU_STATIC, nullptr));
    g_strlcpy(info_intertext, line, intertextsize);
    return;
  }
  const size_t have = std::strlen(info_intertext);
  // Two newlines, the new text and the terminator must fit: 10 characters held and 5 added need 18
  // bytes.
  if (have + 2 + add + 1 > intertextsize) I_Error("Intermission text bigger than LUMP?\n");
  std::memcpy(info_intertext + have, "\n\n", 2);
  std::memcpy(info_intertext + have + 2, line, add + 1);
}

void P_ParseInfoCmd(char* line) {
  if (!*line) return;
  // Script lines keep their indentation and comments. Only a '[' in the very first column is still
  // taken as a header there.
  if (readtype != 1) {
    while (*line == ' ') ++line;
    if (!*line || *line == '#' || *line == ';' || (line[0] == '/' && line[1] == '/')) return;
  }
  if (*line == '[') {
    const char* name = line + 1;
    if (startsWithNoCase(name, "level info")) readtype = 0;
    else if (startsWithNoCase(name, "scripts")) {
      readtype = 1;
      info_scripts = 1;
    } else if (startsWithNoCase(name, "intertext")) {
      readtype = 3;
    }
    // An unknown header leaves readtype alone, so the lines after it still belong to the section
    // before.
    return;
  }
  switch (readtype) {
    case 0: P_ParseLevelVar(line); break;
    case 1: P_ParseScriptLine(line); break;
    case 3: P_ParseInterText(line); break;
    default: break;
  }
}

namespace {

// A name given by the level wins; next comes the text table for names such as MAP07 or E2M3, and
// last the lump name itself.
void resolveLevelName(int lump) {
  if (info_levelname[0]) {
    levelname = info_levelname;
    return;
  }
  const LumpInfo* entry = lump >= 0 ? W_GetEntry(lump) : nullptr;
  g_strlcpy(lumpnamebuffer, entry && entry->name ? entry->name : "", sizeof lumpnamebuffer);
  const char* n = lumpnamebuffer;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (std::strlen(n) == 5 && startsWithNoCase(n, "MAP") && digit(n[3]) && digit(n[4])) {
    // The lump name only selects this branch; the row comes from gamemap. Map 7 with the base 107
    // reads row 114.
    const int base = gamemission == 2 ? 171 : gamemission == 3 ? 139 : 107;
    levelname = const_cast<char*>(textRow(base + gamemap));
  } else if (std::strlen(n) == 4 && g_ascii_toupper(n[0]) == 'E' && digit(n[1]) && g_ascii_toupper(n[2]) == 'M' && digit(n[3])) {
    levelname = const_cast<char*>(textRow(62 + 9 * gameepisode + gamemap));
  } else {
    levelname = lumpnamebuffer;
  }
}

}  // namespace

void P_LoadLevelInfo(int lump) {
  readtype = 2;
  deferredcommands.clear();
  P_ClearLevelInfo();

  const int length = lump >= 0 ? W_LumpLength(lump) : 0;
  maxscriptsize = length > 0 ? length : 0;
  if (length > 0) {
    auto* data = static_cast<uint8_t*>(Z_Malloc(static_cast<size_t>(length), PU_STATIC, nullptr));
    W_ReadLump(lump, data);
    // The whole lump may be a single line, hence its full length plus a terminator.
    auto* line = static_cast<char*>(Z_Malloc(static_cast<size_t>(length) + 1, PU_STATIC, nullptr));
    size_t n = 0;
    for (int i = 0; i < length; i++) {
      const uint8_t c = data[i];
      if (c == '\n') {
        line[n] = 0;
        P_ParseInfoCmd(line);
        // Characters outside the printable ASCII range are dropped, so a carriage return before
        // the newline never reaches the parsers.
        n = 0;
      } else if (c >= 0x20 && c <= 0x7E) {
        line[n++] = static_cast<char>(c);
      }
    }
    // The last line may lack a newline. If the lump does end in one, this passes an empty line,
    // which is ignored.
    line[n] = 0;
    P_ParseInfoCmd(line);
    Z_Free(line);
    Z_Free(data);
  }

  P_InitWeapons();
  resolveLevelName(lump);

  if (gravity != cv_gravity.value) {
    char value[G_ASCII_DTOSTR_BUF_SIZE];
    // A percentage becomes a factor: 80 is written as 0.800000, and the unset value as 1. The GLib
    // call writes a decimal point whatever the locale.
    g_ascii_formatd(value, sizeof value, "%f", gravity == 0x10000 ? 1.0 : gravity / 100.0);
    COM_BufAddText(va("gravity %s\n", value));
  }
  // Runs the gravity command now. The deferred lines join the buffer only afterwards, so this call
  // cannot run them.
  COM_BufExecute();
  if (!deferredcommands.empty()) COM_BufAddText(deferredcommands.c_str());
  deferredcommands.clear();
}

const char* P_LevelName() { return levelname; }

// Works from the numbers alone and ignores any name given in the level information.
const char* P_LevelNameByNum(int episode, int map) {
  if (gamemode == 0 || gamemode == 1 || gamemode == 3) return textRow(62 + 9 * episode + map);
  if (gamemode == 2) {
    const int base = gamemission == 2 ? 171 : gamemission == 3 ? 139 : 107;
    return textRow(base + map);
  }
  return "New map";
}
