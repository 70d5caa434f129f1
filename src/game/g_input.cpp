/*
 * Turns raw input events into the held-key table and the motion values that the controls are read
 * from, and keeps each local player's two-key bindings. Bindings travel as text: the setcontrol
 * commands parse key names into numbers, and saving writes lines those same commands read back.
 * Both directions share one key name table, whose fixed rows are static and whose remaining rows
 * G_InitKeys generates at startup. A lookup index over that table is built on first use and thrown
 * away when G_InitKeys runs again. Key number 0 stands for no key throughout.
 */
#include "game/g_input.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <glib.h>

#include "core/command.h"
#include "core/console.h"
#include "game/d_event.h"
#include "game/d_netcmd.h"

// The first 54 rows are fixed here and the rest are filled by G_InitKeys, so NUMFIXEDKEYNAMES must
// change with the number of rows listed. Until then the remaining rows have empty names, which the
// index skips.
KeyNameEntry keynames[NUMKEYNAMES] = {
    {32, "SPACE"},      {186, "CAPS LOCK"},   {13, "ENTER"},      {9, "TAB"},
    {27, "ESCAPE"},     {8, "BACKSPACE"},     {197, "NUMLOCK"},   {198, "SCROLLLOCK"},
    {219, "LEFTWIN"},   {220, "RIGHTWIN"},    {221, "MENU"},      {182, "SHIFT"},
    {157, "CTRL"},      {184, "ALT"},         {228, "KEYPAD /"},  {199, "KEYPAD 7"},
    {200, "KEYPAD 8"},  {201, "KEYPAD 9"},    {202, "KEYPAD -"},  {203, "KEYPAD 4"},
    {204, "KEYPAD 5"},  {205, "KEYPAD 6"},    {206, "KEYPAD +"},  {207, "KEYPAD 1"},
    {208, "KEYPAD 2"},  {209, "KEYPAD 3"},    {210, "KEYPAD 0"},  {211, "KEYPAD ."},
    {229, "HOME"},      {230, "UP ARROW"},    {231, "PGUP"},      {233, "LEFT ARROW"},
    {235, "RIGHT ARROW"}, {237, "END"},       {238, "DOWN ARROW"}, {239, "PGDN"},
    {240, "INS"},       {241, "DEL"},         {187, "F1"},        {188, "F2"},
    {189, "F3"},        {190, "F4"},          {191, "F5"},        {192, "F6"},
    {193, "F7"},        {194, "F8"},          {195, "F9"},        {196, "F10"},
    {215, "F11"},       {216, "F12"},         {224, "F13"},       {225, "F14"},
    {226, "F15"},       {227, "EURO"},
};
constexpr int NUMFIXEDKEYNAMES = 54;

// The position of a name is its control number, so the order must match the gc_ values. Saved
// configurations hold these names, and a renamed control would be reported as unknown when an old
// line is read.
const char* const gamecontrolname[num_gamecontrols] = {
    "nothing",  "forward",  "backward", "strafe",       "straferight",  "strafeleft",
    "speed",    "turnleft", "turnright", "fire",        "use",          "lookup",
    "lookdown", "centerview", "mouseaiming", "weapon1", "weapon2",      "weapon3",
    "weapon4",  "weapon5",  "weapon6",  "weapon7",      "weapon8",      "talkkey",
    "scores",   "jump",     "console",  "nextweapon",   "prevweapon",   "bestweapon",
    "inventorynext", "inventoryprev", "inventoryuse", "down",
};

// Indexed by local player, control and binding slot; 0 marks an empty slot.
int gamecontrol[MAXLOCALPLAYERS][num_gamecontrols][2];

// Non-zero while a key is held. Entry 0 is never set by the event code, so empty binding slots
// read as released.
uint8_t gamekeydown[NUMKEYS];
// Each mouse event overwrites these with its own scaled motion; nothing is added up across events.
int32_t mousex, mousey, mlooky;
int32_t mouse2x, mouse2y, mlook2y;
int32_t joyxmove, joyymove;

PossibleValue mousesens_cons_t[] = {{1, "MIN"}, {160, "MAXCURSOR"}, {2147483647, "MAX"}, {0, nullptr}};

namespace {

// Lookups of the key name table in both directions, made from the table
// when it changes: a configuration reads and writes hundreds of bindings,
// each of which would otherwise search the whole table.
struct KeyNameIndex {
  // Clearing this flag is enough to force a rebuild at the next lookup. Any change to keynames
  // needs it, since the upper-cased names are copies.
  bool built = false;
  const char* nameOfKey[NUMKEYS] = {};            // first named row of a key
  std::vector<std::pair<std::string, int>> keys;  // upper-case name, key; sorted, first row wins
};

KeyNameIndex keyindex;

const KeyNameIndex& keyNameIndex() {
  if (keyindex.built) return keyindex;
  keyindex.built = true;
  // A rebuild must start from null pointers, because the loop below takes a null entry to mean
  // that no earlier row has named the key.
  std::fill(std::begin(keyindex.nameOfKey), std::end(keyindex.nameOfKey), nullptr);
  keyindex.keys.clear();
  for (const KeyNameEntry& e : keynames) {
    if (!e.name[0]) continue;
    if (e.keynum >= 0 && e.keynum < NUMKEYS && !keyindex.nameOfKey[e.keynum]) keyindex.nameOfKey[e.keynum] = e.name;
    // The length is bounded by the array, so a name that fills it without a terminator is still
    // read correctly.
    std::string upper(e.name, strnlen(e.name, sizeof e.name));
    for (char& c : upper) c = g_ascii_toupper(c);
    keyindex.keys.emplace_back(std::move(upper), e.keynum);
  }
  // Stable, so that of rows sharing a name the first in the table stays first.
  std::stable_sort(keyindex.keys.begin(), keyindex.keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return keyindex;
}

}  // namespace

// Generates the rows after the fixed ones, numbering keys consecutively from KEY_WORLD0. The
// loops' order and counts therefore decide every key number: 97 world keys come first, so MOUSE1B1
// is KEY_WORLD0 + 97, and two mice of 18 keys each put JOY1B01 at KEY_WORLD0 + 133. KEY_MOUSE1 and
// KEY_JOY1 have to agree with this.
void G_InitKeys() {
  keyindex.built = false;
  int row = NUMFIXEDKEYNAMES;
  // Formats with a single number ignore the second argument, which is why those calls pass 0.
  auto add = [&row](int key, const char* format, int a, int b) {
    KeyNameEntry& e = keynames[row++];
    e.keynum = key;
    g_snprintf(e.name, sizeof e.name, format, a, b);
  };
  int key = KEY_WORLD0;
  for (int i = 0; i <= 96; i++) add(key++, "WORLD%02d", i, 0);
  for (int m = 1; m <= 2; m++) {
    for (int b = 1; b <= 8; b++) add(key++, "MOUSE%dB%01d", m, b);
    for (int b = 1; b <= 8; b++) add(key++, "MOUSE%dDBL%01d", m, b);
    add(key++, "MOUSE%dWHEELUP", m, 0);
    add(key++, "MOUSE%dWHEELDOWN", m, 0);
  }
  for (int j = 1; j <= 4; j++) {
    for (int b = 1; b <= 32; b++) add(key++, "JOY%dB%02d", j, b);
    for (int b = 1; b <= 32; b++) add(key++, "JOY%dDBL%02d", j, b);
  }
  // The last key numbers exist but have no name.
  while (row < NUMKEYNAMES) {
    keynames[row].keynum = key++;
    keynames[row].name[0] = '\0';
    row++;
  }
}

void G_Controldefault() {
  // Wipes every local player, while bind fills only the first; the others are left with no keys.
  std::memset(gamecontrol, 0, sizeof gamecontrol);
  auto bind = [](int control, int first, int second = 0) {
    gamecontrol[0][control][0] = first;
    gamecontrol[0][control][1] = second;
  };
  bind(gc_forward, KEY_UPARROW, KEY_MOUSE1 + 2);
  bind(gc_backward, KEY_DOWNARROW);
  bind(gc_strafe, KEY_ALT, KEY_MOUSE1 + 1);
  bind(gc_straferight, '.');
  bind(gc_strafeleft, ',');
  bind(gc_speed, KEY_SHIFT);
  bind(gc_turnleft, KEY_LEFTARROW);
  bind(gc_turnright, KEY_RIGHTARROW);
  bind(gc_fire, KEY_CTRL, KEY_MOUSE1);
  bind(gc_use, ' ');
  // These three are given by number: 231 is PGUP, 239 PGDN and 237 END in the name table.
  bind(gc_lookup, 231);
  bind(gc_lookdown, 239);
  bind(gc_centerview, 237);
  bind(gc_mouseaiming, 's');
  // Relies on the weapon controls and the digit characters both being consecutive: i = 0 binds '1'
  // and i = 7 binds '8'.
  for (int i = 0; i < 8; i++) bind(gc_weapon1 + i, '1' + i);
  bind(gc_talkkey, 't');
  bind(gc_scores, 'f');
  bind(gc_jump, '/');
  // The key left of 1 reaches the game as '~' (126); '`' stays for
  // keyboards and bindings that give the grave accent itself.
  bind(gc_console, '`', '~');
  bind(gc_nextweapon, ']', KEY_JOY1 + 4);
  bind(gc_prevweapon, '[', KEY_JOY1 + 5);
  bind(gc_invnext, '\'');
  bind(gc_invprev, ';');
  bind(gc_invuse, KEY_ENTER);
  bind(gc_down, KEY_DEL);
}

// The mouse sensitivity curve; computed in floating point so that large
// settings cannot overflow.
static double sensitivityFactor(int32_t s) {
  const double d = s;
  return d * d / 110.0 + 0.1;
}

// Scales and rounds one motion value. With sensitivity 10 the factor is 100 / 110 + 0.1, about
// 1.009, so a motion of 20 becomes 20.18 and then 20. The limits are tested before the cast
// because converting an out-of-range double to an integer is undefined.
static int32_t scaledMotion(int32_t motion, int32_t sensitivity) {
  const double v = std::nearbyint(motion * sensitivityFactor(sensitivity));
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return static_cast<int32_t>(-2147483647 - 1);
  return static_cast<int32_t>(v);
}

void G_MapEventsToControls(InputEvent* ev) {
  switch (ev->type) {
    case ev_keydown:
    case ev_keyup:
      // Key 0 means "no key": holding it would hold every unbound control.
      if (ev->code > 0 && ev->code < NUMKEYS) gamekeydown[ev->code] = ev->type == ev_keydown;
      break;
    case ev_mouse:
      mousex = scaledMotion(ev->x, cv_m_xsensitivity.value);
      mousey = scaledMotion(ev->y, cv_m_ysensitivity.value);
      // When mouse look is off, mlooky is left as it was rather than zeroed.
      if (cv_m_tarnelmouse.value) mlooky = scaledMotion(ev->y, cv_mlooksens.value);
      break;
    case ev_joystick:
      // Joystick positions are stored as they arrive, without a sensitivity.
      joyxmove = ev->x;
      joyymove = ev->y;
      break;
    case ev_mouse2:
      mouse2x = scaledMotion(ev->x, cv_mousesens2.value);
      mouse2y = scaledMotion(ev->y, cv_mousesens2.value);
      mlook2y = scaledMotion(ev->y, cv_mlooksens.value);
      break;
    default:
      break;
  }
}

// Gives a name that G_KeyStringtoNum can turn back into the same key. Single-character and KEY<n>
// results share a static buffer, so they last only until the next call.
const char* G_KeynumToString(int key) {
  static char buffer[16];
  // Characters 33 to 122 name themselves. The grave accent is left out and, having no table row,
  // comes out as KEY96.
  if (key > 32 && key < 123 && key != '`') {
    buffer[0] = static_cast<char>(key);
    buffer[1] = '\0';
    return buffer;
  }
  if (key >= 0 && key < NUMKEYS)
    if (const char* name = keyNameIndex().nameOfKey[key]) return name;
  g_snprintf(buffer, sizeof buffer, "KEY%d", key);
  return buffer;
}

// Tries a single character, then the name table, then the numeric form; returns 0 for empty or
// unknown names. A single character keeps its case, so 's' and 'S' are different keys, while table
// names match in any case.
int G_KeyStringtoNum(const char* name) {
  if (!name || !name[0]) return 0;
  if (!name[1] && name[0] > 32 && name[0] < 123) return name[0];
  {
    std::string upper(name);
    for (char& c : upper) c = g_ascii_toupper(c);
    const auto& keys = keyNameIndex().keys;
    // Finds the first of equal names, which the stable sort made the earliest table row.
    const auto hit = std::lower_bound(keys.begin(), keys.end(), upper,
                                      [](const auto& entry, const std::string& n) { return entry.first < n; });
    if (hit != keys.end() && hit->first == upper) return hit->second;
  }
  // "KEY<n>": only whole numbers of existing keys, so a binding never
  // indexes past the key state.
  if (std::strlen(name) < 4) return 0;
  const char* digits = name + 3;
  long n = 0;
  for (const char* p = digits; *p; p++) {
    if (*p < '0' || *p > '9') return 0;
    n = n * 10 + (*p - '0');
    // Testing after each digit stops a long number before it can overflow.
    if (n >= NUMKEYS) return 0;
  }
  return static_cast<int>(n);
}

// Takes one player's table, such as gamecontrol[0], and ignores control numbers out of range.
void G_ClearControlKeys(int (*controls)[2], int control) {
  if (control < 0 || control >= num_gamecontrols) return;
  controls[control][0] = 0;
  controls[control][1] = 0;
}

// With one control per key in force, removes the key from both slots of every control of all local
// players.
void G_CheckDoubleUsage(int key) {
  if (cv_controlperkey.value != 1 || key == 0) return;
  for (auto& player : gamecontrol)
    for (auto& control : player)
      for (int& bound : control)
        if (bound == key) bound = 0;
}

static void setcontrol(int player) {
  const int argc = COM_Argc();
  if (argc < 3 || argc > 4) {
    CONS_Printf("%s <controlname> <keyname> [<2nd keyname>]\n", COM_Argv(0));
    CONS_Printf("# is a value between 1 and %i.\n", 5);
    return;
  }
  const char* name = COM_Argv(1);
  int control = -1;
  for (int i = 0; i < num_gamecontrols; i++)
    if (!g_ascii_strcasecmp(gamecontrolname[i], name)) {
      control = i;
      break;
    }
  if (control < 0) {
    CONS_Printf("Control '%s' unknown\n", name);
    return;
  }
  const int key = G_KeyStringtoNum(COM_Argv(2));
  // Must come before the key is stored, or it would erase the new binding too.
  G_CheckDoubleUsage(key);
  gamecontrol[player][control][0] = key;
  // Without a fourth argument the second slot is emptied, so a command replaces the whole binding.
  gamecontrol[player][control][1] = argc == 4 ? G_KeyStringtoNum(COM_Argv(3)) : 0;
}

void Command_Setcontrol_f() {
  // The command's own name says which local player it binds for.
  const char* self = COM_Argv(0);
  const size_t len = std::strlen(self);
  // "setcontrol2" ends in '2' and gives n = 2, player index 1. Plain "setcontrol" ends in 'l',
  // which gives 60, out of range, and falls back to the first player.
  const int n = len ? self[len - 1] - '0' : 0;
  setcontrol(n >= 1 && n <= MAXLOCALPLAYERS ? n - 1 : 0);
}

// A key name as a quoted argument: the names of the double-quote and
// backslash keys must be escaped to read back.
static const char* quotedKeyName(int key, char* out, size_t size) {
  // When the name can't be quoted into the buffer, the numeric form is used, since it has nothing
  // to escape.
  if (!COM_QuoteText(G_KeynumToString(key), out, size)) g_snprintf(out, size, "\"KEY%d\"", key);
  return out;
}

static_assert(MAXLOCALPLAYERS <= 9, "player numbers are one digit in the saved lines");

// One line a control: setcontrol<player> "<control>" "<key>" ["<key>"].
// Written in pieces, without formatting: a configuration holds hundreds of
// these lines and is saved at every quit.
void G_SaveKeySetting(FILE* file) {
  char first[40], second[40];
  for (int p = 0; p < MAXLOCALPLAYERS; p++) {
    const char command[] = {'s', 'e', 't', 'c', 'o', 'n', 't', 'r', 'o', 'l', static_cast<char>('1' + p), ' ', '"', '\0'};
    // Starts at 1 to leave out the "nothing" control.
    for (int c = 1; c < num_gamecontrols; c++) {
      std::fputs(command, file);
      std::fputs(gamecontrolname[c], file);
      std::fputs("\" ", file);
      // The first key is written even when it is 0, as "KEY0", which reads back as 0. This keeps a
      // key held only in the second slot from moving to the first.
      std::fputs(quotedKeyName(gamecontrol[p][c][0], first, sizeof first), file);
      if (gamecontrol[p][c][1]) {
        std::fputc(' ', file);
        std::fputs(quotedKeyName(gamecontrol[p][c][1], second, sizeof second), file);
      }
      std::fputc('\n', file);
    }
  }
}
