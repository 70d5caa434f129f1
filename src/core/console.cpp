/*
 * Keeps two text consoles, a classic one with a ring of fixed-width rows and an extended one with
 * byte ring buffers, and feeds both from CONS_Printf. Keys go through CON_Responder or
 * CONEx_Responder, which edit an input line and on Enter pass it on: the classic one straight to
 * the command buffer, the extended one through its commands buffer, whose line callback runs a
 * registered handler or falls back to the command buffer. The tickers move the visible heights
 * towards the wanted state, and the drawers read the rings. CON_Init must run first, since
 * con_started gates printing to both consoles and l_RootConsole gates the extended one.
 */
#include "core/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <glib.h>

#include "core/command.h"
#include "core/m_argv.h"
#include "core/s_sound.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/hu_stuff.h"
#include "game/d_clisrv.h"
#include "game/d_event.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "platform/i_video.h"
#include "render/r_main.h"

namespace {

// CONS_Printf calls this with the formatted text before it tests con_started, so a hook also sees
// messages printed ahead of CON_Init.
CONS_OutputHook output_hook = nullptr;

// Non-negative remainder.
int Mod(int64_t a, int b) {
  // The C++ remainder takes the sign of the dividend, so it is shifted into 0..b-1 for use as an
  // index: Mod(-1, 32) computes -1 and returns 31. b must be positive.
  const int64_t r = a % b;
  return static_cast<int>(r < 0 ? r + b : r);
}

// The key numbers the consoles read.
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_HOME = 229;
constexpr int KEY_PGUP = 231;
constexpr int KEY_END = 237;
constexpr int KEY_PGDN = 239;

// Both slots of the control are compared. KEY_NONE is excluded because an unbound slot would
// otherwise match an event without a key.
bool IsConsoleKey(int key) {
  return key != KEY_NONE && (gamecontrol[0][gc_console][0] == key || gamecontrol[0][gc_console][1] == key);
}

}  // namespace

void CONS_SetOutputHook(CONS_OutputHook hook) { output_hook = hook; }

// ---- Classic console: state ---------------------------------------------------

int con_started = 0;
int con_startup = 0;
// A ring of con_totallines rows, con_width characters each and without NUL terminators. A row that
// starts with a zero byte has not been written since the last clear, because a row in use is first
// filled with spaces.
char con_buffer[CON_BUFFERSIZE];
int con_width = 38;
int con_totallines = CON_BUFFERSIZE / 38;
int con_cx = 0;
// A running line number, not a row index: it keeps growing and LineAt reduces it to a row. The
// heads-up slots use the same number modulo CON_MAXHUDLINES.
int con_cy = 0;
// Tics left to show the line in the same slot when the console is closed; 0 hides it.
int con_hudtime[CON_MAXHUDLINES];
int con_lineowner[CON_MAXHUDLINES];
// Visible height in pixels, which CON_Ticker moves towards con_destlines. The prompt is drawn once
// the two are equal.
int con_curlines = 0;
int con_destlines = 0;
int con_scrollup = 0;
// A request, not a state: the key handlers and conextended set it, and the next CON_Ticker opens
// or closes the console and clears it.
int consoletoggle = 0;
int consoleready = 0;
// -1 stands for no clipping. CON_Ticker works it out again on each tic.
int con_clipviewtop = -1;
int con_tick = 0;
int con_clearlines = 0;
int con_hudupdate = 0;
int con_recalc = 0;
int con_forcepic = 0;
int con_keymap = 0;
// Entry 0 of a line is the '>' prompt and the typed text starts at index 1, so a zero at index 1
// means an empty line. The lines form a ring that doubles as the history.
char inputlines[CON_INPUTLINES][CON_INPUTLENGTH];
int inputline = 0;
int inputhist = 0;
int input_cx = 1;
// Command text by key number, or null. The strings are zone copies owned by this table and must be
// freed before they are replaced.
char* bindtable[NUMKEYS];
uint8_t* greenmap = nullptr;
uint8_t* graymap = nullptr;
uint8_t* whitemap = nullptr;
uint8_t* orangemap = nullptr;

namespace {

// Start of row con_cy in con_buffer. It must be set again whenever con_cy, con_width or
// con_totallines changes.
char* con_line = con_buffer;
const Pic* con_backpic = nullptr;
size_t con_backpiclength = 0;

void ConSpeedChanged();

PossibleValue con_height_cons_t[] = {{0, "MIN"}, {100, "MAX"}, {0, nullptr}};
PossibleValue con_backpic_cons_t[] = {{0, "translucent"}, {1, "picture"}, {2, "Nothing"}, {0, nullptr}};

ConsoleVariable cv_con_hudtime = {"con_hudtime", "5", CV_SAVE, CV_Unsigned};
ConsoleVariable cv_con_speed = {"con_speed", "8", CV_SAVE | CV_CALL, CV_Unsigned, ConSpeedChanged};
ConsoleVariable cv_con_height = {"con_height", "50", CV_SAVE, con_height_cons_t};
ConsoleVariable cv_con_backpic = {"con_backpic", "0", CV_SAVE, con_backpic_cons_t};

// A speed of 0 would leave the console stuck at its height. CV_SetValue runs this function again
// through CV_CALL, and that nested call ends at once because the value is then 1.
void ConSpeedChanged() {
  if (cv_con_speed.value <= 0) CV_SetValue(&cv_con_speed, 1);
}

char* LineAt(int64_t n) { return con_buffer + static_cast<size_t>(Mod(n, con_totallines)) * con_width; }

// Uses con_width and con_totallines, so both must be set before the call. Starting con_cy at the
// last row keeps the numbers of the blank rows before it at zero or above.
void ClearRing() {
  std::memset(con_buffer, 0, sizeof con_buffer);
  con_cx = 0;
  con_cy = con_totallines - 1;
  con_line = LineAt(con_cy);
  std::memset(con_line, ' ', static_cast<size_t>(con_width));
  con_scrollup = 0;
}

// Resets input_cx whichever line is cleared, so the cursor is right only if `line` is, or is about
// to become, the current input line.
void ClearInput(int line) {
  std::memset(inputlines[line], 0, CON_INPUTLENGTH);
  inputlines[line][0] = '>';
  input_cx = 1;
}

// Columns are 8 pixels wide and one is left free at either side: 320 / 8 - 2 gives 38. Below 24
// pixels the formula would give less than one column, and CON_BUFFERSIZE is divided by this
// result, so 38 is used instead.
int WidthForScreen() {
  if (vid.width < 24) return 38;
  return vid.width / 8 - 2;
}

// The background picture, checked once: a Pic whose pixels lie inside it.
void LoadBackPic() {
  con_backpic = nullptr;
  const int lump = W_CheckNumForName("VNT_CB_D");
  if (lump < 0) return;
  const size_t length = static_cast<size_t>(std::max(W_LumpLength(lump), 0));
  const Pic* pic = static_cast<const Pic*>(W_CacheLumpNum(lump, PU_STATIC));
  if (!pic) return;
  // The length test comes first so that the 8-byte header is read only when the lump holds one.
  // The pixel count is computed in 64 bits so that it cannot wrap and pass the comparison.
  if (length < 8 || pic->width <= 0 || pic->height <= 0 || pic->mode != 0 ||
      8 + int64_t{pic->width} * pic->height > static_cast<int64_t>(length)) {
    CONS_Printf("CON_Init: picture \"VNT_CB_D\" (%zu bytes) is not a whole picture\n", length);
    // Gives the rejected lump back to the zone as purgeable; an accepted picture stays PU_STATIC
    // because con_backpic keeps pointing at it.
    Z_ChangeTag(const_cast<Pic*>(pic), PU_CACHE);
    return;
  }
  con_backpic = pic;
  con_backpiclength = length;
}

// The table is allocated on the first call and refilled on later ones, so pointers to it stay
// valid over a second CON_Init. Without a source map it becomes the identity, which leaves colours
// unchanged.
void CopyColormap(uint8_t*& table, int map) {
  if (!table) table = static_cast<uint8_t*>(Z_Malloc(256, PU_STATIC, nullptr));
  const uint8_t* from = V_ReturnColormapPtr(static_cast<unsigned>(map));
  for (int i = 0; i < 256; i++) table[i] = from ? from[i] : static_cast<uint8_t>(i);
}

// ---- Commands ----------------------------------------------------------------------

void Command_Cls_f() {
  std::memset(con_buffer, 0, sizeof con_buffer);
  con_cx = 0;
  con_scrollup = 0;
  con_cy = con_totallines - 1;
  con_line = LineAt(con_cy);
  std::memset(con_line, ' ', static_cast<size_t>(con_width));
}

void Command_English_f() {
  con_keymap = 0;
  shiftxform = english_shiftxform;
  CONS_Printf("English keymap.\n");
}

void Command_French_f() {
  // Makes CON_Responder pass key codes below 128 through ForeignTranslation.
  con_keymap = 1;
  CONS_Printf("French keymap.\n");
}

void Command_Bind_f() {
  const int argc = COM_Argc();
  if (argc == 2 || argc == 3) {
    const int key = G_KeyStringtoNum(COM_Argv(1));
    if (key <= 0 || key >= NUMKEYS) {
      CONS_Printf("Invalid key name\n");
      return;
    }
    // The old binding goes in both forms, so "bind <key>" alone removes it. With three arguments
    // only argument 2 is stored, which is why a command containing spaces has to be quoted.
    if (bindtable[key]) {
      Z_Free(bindtable[key]);
      bindtable[key] = nullptr;
    }
    if (argc == 3) bindtable[key] = Z_StrDup(COM_Argv(2), PU_STATIC, nullptr);
    return;
  }
  CONS_Printf("bind <keyname> [<command>]\n");
  // The leading byte 2 is not shown: CON_Print drops control bytes it does not handle, and
  // DrawExLine skips it.
  CONS_Printf("\2bind table :\n");
  bool any = false;
  for (int key = 0; key < NUMKEYS; key++)
    if (bindtable[key]) {
      CONS_Printf("%s : \"%s\"\n", G_KeynumToString(key), bindtable[key]);
      any = true;
    }
  if (!any) CONS_Printf("Empty\n");
}

void Command_ConExtended_f() {
  // Flips the classic console on the next tic, which closes it when the command was typed there,
  // while the extended one starts to open.
  consoletoggle = 1;
  l_ExConsoleOn = 1;
}

}  // namespace

// ---- Classic console: the ring ------------------------------------------------------

void CON_Linefeed(int secondplayer) {
  const int slot = Mod(con_cy, CON_MAXHUDLINES);
  // Seconds become tics in 64 bits and are capped, because con_hudtime accepts large numbers whose
  // product would overflow an int.
  const int64_t time = int64_t{std::max(cv_con_hudtime.value, 0)} * TICRATE;
  con_hudtime[slot] = static_cast<int>(std::min<int64_t>(time, INT32_MAX));
  con_lineowner[slot] = secondplayer ? 2 : 1;
  con_cy++;
  con_line = LineAt(con_cy);
  std::memset(con_line, ' ', static_cast<size_t>(con_width));
  con_cx = 0;
}

// Lays text into the ring with word wrap. Bytes above 32 form words; below that, newline, carriage
// return, space and tab are handled and other control bytes are dropped.
void CON_Print(const char* text) {
  if (!con_started || !text) return;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  bool second = false;
  // Bytes 3 and 4 act only as the first byte of the text: 3 plays a sound, 4 marks the lines fed
  // by this call as the second player's.
  if (*p == 3) S_StartSound(nullptr, gamemode == 2 ? 108 : 87);
  if (*p == 4) second = true;
  while (*p) {
    if (*p > 32) {
      size_t length = 0;
      while (p[length] > 32) length++;
      // A word that would cross the right edge moves to a new line: with 38 columns, a 10-letter
      // word at column 30 would need 40. At column 0 there is nothing to gain, so a word wider
      // than the row is split by the test inside the loop.
      if (con_cx > 0 && con_cx + static_cast<int64_t>(length) > con_width) CON_Linefeed(second);
      for (; *p > 32; p++) {
        if (con_cx >= con_width) CON_Linefeed(second);
        con_line[con_cx++] = static_cast<char>(*p);
      }
      continue;
    }
    const uint8_t c = *p++;
    if (c == '\n') {
      CON_Linefeed(second);
    } else if (c == '\r') {
      // Stepping back first makes the line feed land on the same line number, so the current row
      // is blanked and writing restarts at column 0.
      con_cy--;
      CON_Linefeed(second);
    } else if (c == ' ') {
      if (con_cx < con_width) con_line[con_cx++] = ' ';
      if (con_cx >= con_width) CON_Linefeed(second);
    } else if (c == '\t') {
      // Writes at least one space and goes on to a multiple of 4 or the row's end: from column 5
      // it stops at 8.
      do {
        if (con_cx < con_width) con_line[con_cx++] = ' ';
      } while (con_cx % 4 != 0 && con_cx < con_width);
      if (con_cx >= con_width) CON_Linefeed(second);
    }
  }
}

// Fits the ring to a new screen width by copying it aside and printing the old lines again, so
// that they wrap at the new width. Without a width change the ring is left alone.
void CON_RecalcSize() {
  con_recalc = 0;
  // A height of exactly 200 is taken as full screen and becomes the height of the new mode.
  if (con_destlines == 200) con_destlines = vid.height;
  if (con_curlines == 200) con_curlines = vid.height;
  const int width = WidthForScreen();
  if (width == con_width) return;
  // Copy the old lines aside, from the oldest to the one before the current.
  const int oldwidth = con_width, oldtotal = con_totallines, oldcy = con_cy, oldcx = con_cx;
  // The copy is needed because ClearRing and CON_Print below write into con_buffer itself.
  std::vector<char> old(con_buffer, con_buffer + sizeof con_buffer);
  con_width = width;
  con_totallines = CON_BUFFERSIZE / con_width;
  ClearRing();
  // Cuts the padding at the row's end; otherwise a full-width row printed into a narrower ring
  // would wrap into extra blank lines.
  auto text = [&](int64_t n, int columns) {
    const char* line = old.data() + static_cast<size_t>(Mod(n, oldtotal)) * oldwidth;
    std::string s(line, static_cast<size_t>(std::min(columns, oldwidth)));
    while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
    return s;
  };
  for (int64_t n = int64_t{oldcy} - oldtotal + 1; n < oldcy; n++) {
    const char* line = old.data() + static_cast<size_t>(Mod(n, oldtotal)) * oldwidth;
    if (line[0] == 0) continue;
    CON_Print((text(n, oldwidth) + "\n").c_str());
  }
  // The unfinished line goes last and without a newline, so that later text continues on it.
  CON_Print(text(oldcy, oldcx).c_str());
  // Printing the lines again has restarted their heads-up timers, and old messages would show up
  // in the level.
  CON_ClearHUD();
}

void CON_ClearHUD() {
  for (int& t : con_hudtime) t = 0;
}

// Closes at once, without the sliding that CON_Ticker does for a toggle.
void CON_ToggleOff() {
  if (!con_destlines) return;
  con_destlines = 0;
  con_curlines = 0;
  CON_ClearHUD();
  con_forcepic = 0;
  con_clipviewtop = -1;
}

void CONS_Error(const char* message) {
  // The message is passed as an argument so that a percent sign in it is printed and not read as a
  // format.
  CONS_Printf("%s", message ? message : "");
  CONS_Printf("Press ENTER to continue\n");
}

// ---- Classic console: start, tic, keys and drawing ------------------------------------------

void CON_Init() {
  CONEx_Init();
  if (dedicated) return;
  // Frees bindings left by an earlier call, so initializing again does not leak them.
  for (char*& b : bindtable) {
    if (b) Z_Free(b);
    b = nullptr;
  }
  con_width = WidthForScreen();
  con_totallines = CON_BUFFERSIZE / con_width;
  ClearRing();
  con_recalc = 0;
  CopyColormap(greenmap, 1);
  CopyColormap(whitemap, 9);
  CopyColormap(graymap, 11);
  CopyColormap(orangemap, 2);
  con_clipviewtop = -1;
  CON_ClearHUD();
  for (int& o : con_lineowner) o = 0;
  for (int i = 0; i < CON_INPUTLINES; i++) ClearInput(i);
  inputline = inputhist = 0;
  LoadBackPic();
  CV_RegisterVar(&cv_con_hudtime);
  CV_RegisterVar(&cv_con_speed);
  CV_RegisterVar(&cv_con_height);
  CV_RegisterVar(&cv_con_backpic);
  COM_AddCommand("cls", Command_Cls_f);
  COM_AddCommand("english", Command_English_f);
  COM_AddCommand("french", Command_French_f);
  COM_AddCommand("bind", Command_Bind_f);
  COM_AddCommand("conextended", Command_ConExtended_f);
  // The console begins fully open at screen height. While con_startup is set, CONS_Printf draws
  // frames itself and CON_Drawer leaves out the prompt.
  con_destlines = con_curlines = vid.height;
  con_started = 1;
  con_startup = 1;
}

void CON_Ticker() {
  if (dedicated) return;
  con_tick = (con_tick + 1) % 8;
  if (consoletoggle) {
    consoletoggle = 0;
    if (con_destlines <= 0) {
      // The percentage becomes pixels. At height 200 with con_height 75 and a 32-pixel status bar,
      // 150 is below the limit of 168 and is rounded down to 148, a multiple of 4. Anything under
      // 20 is raised to 20, the least height at which text and prompt are drawn.
      int rows = static_cast<int>(int64_t{vid.height} * std::clamp(cv_con_height.value, 0, 100) / 100);
      if (rows < 20)
        rows = 20;
      else
        rows = std::max(std::min(rows, vid.height - stbarheight), 0) & ~3;
      con_destlines = rows;
    } else {
      con_destlines = 0;
      // Messages already read in the open console should not appear again as heads-up lines.
      CON_ClearHUD();
    }
  }
  const int speed = std::max(cv_con_speed.value, 1);
  // Both directions are clamped to the target so that the height lands on it exactly; CON_Drawer
  // compares the two for equality before it shows the prompt.
  if (con_curlines < con_destlines)
    con_curlines = std::min(con_curlines + speed, con_destlines);
  else if (con_curlines > con_destlines)
    con_curlines = std::max(con_curlines - speed, con_destlines);
  con_clipviewtop = -1;
  if (cv_con_backpic.value == 1 && con_curlines > 0) {
    con_clipviewtop = con_curlines - (viewwindowy + 11);
    if (con_clipviewtop < 0) con_clipviewtop = -1;
  }
  // Follows the target height, not the current one: typing works while the console is still
  // sliding open, and key bindings work again as soon as it starts to close.
  consoleready = con_destlines >= 20;
  for (int& t : con_hudtime)
    if (t > 0) t--;
}

namespace {

// Overwrites the line being edited with an older one and puts the cursor at its end. `from` must
// differ from inputline, because the copy must not overlap; both callers stop before that.
void CopyHistory(int from) {
  g_strlcpy(inputlines[inputline], inputlines[from], CON_INPUTLENGTH);
  input_cx = static_cast<int>(std::strlen(inputlines[inputline]));
}

// Steps the history position; true when it found a non-empty line.
void HistoryBack() {
  // Empty entries are passed over, and inputhist moves along with them. When nothing older is
  // found the edited line stays as it is.
  for (int k = 1; k < CON_INPUTLINES; k++) {
    const int at = Mod(int64_t{inputhist} - 1, CON_INPUTLINES);
    if (at == inputline) break;  // the oldest is the line after the current one
    inputhist = at;
    if (inputlines[at][1]) {
      CopyHistory(at);
      return;
    }
  }
}

void HistoryForward() {
  while (inputhist != inputline) {
    inputhist = Mod(int64_t{inputhist} + 1, CON_INPUTLINES);
    if (inputhist == inputline) break;
    if (inputlines[inputhist][1]) {
      CopyHistory(inputhist);
      return;
    }
  }
  // Past the newest entry there is nothing to recall, so the current line is emptied.
  ClearInput(inputline);
}

void TypeCharacter(int c) {
  if (input_cx >= CON_INPUTLENGTH - 2) return;
  // The cursor test above bounds the write position, and this one bounds the whole text, whose
  // tail moves right by one place.
  if (static_cast<int>(std::strlen(inputlines[inputline])) >= 254) return;
  char* line = inputlines[inputline];
  // The count includes the NUL, so the line stays terminated after the shift.
  std::memmove(line + input_cx + 1, line + input_cx, std::strlen(line + input_cx) + 1);
  line[input_cx++] = static_cast<char>(c);
}

}  // namespace

// Returns 1 for a key it has used up. The console key is tested first so that it works in either
// state; then bindings apply while the console is closed and editing while it is open.
int CON_Responder(InputEvent* event) {
  if (!event || chat_on || event->type != ev_keydown) return 0;
  const int key = event->code;
  if (IsConsoleKey(key)) {
    consoletoggle = 1;
    return 1;
  }
  if (!consoleready && key >= 0 && key < NUMKEYS) {
    // An unbound key is returned unused, so that other handlers can still see it.
    if (!bindtable[key]) return 0;
    COM_BufAddText(bindtable[key]);
    COM_BufAddText("\n");
    return 1;
  }
  char* line = inputlines[inputline];
  switch (key) {
    case KEY_SHIFT: return 1;
    case KEY_ESCAPE: consoletoggle = 1; return 1;
    case KEY_PGUP:
    case KEY_HOME: {
      // Scrolling stops when the oldest rows fill the view. With 400 rows and a height of 100,
      // (100 - 16) / 8 = 10 rows are visible and the limit is 390.
      const int most = std::max(con_totallines - ((con_curlines - 16) / 8), 0);
      con_scrollup = key == KEY_HOME ? most : std::min(con_scrollup + 1, most);
      return 1;
    }
    case KEY_PGDN: con_scrollup = std::max(con_scrollup - 1, 0); return 1;
    case KEY_END: con_scrollup = 0; return 1;
    case KEY_ENTER:
      if (line[1]) {
        // Skips the '>' at index 0, while the echo printed afterwards includes it.
        COM_BufAddText(line + 1);
        COM_BufAddText("\n");
        CONS_Printf("%s\n", line);
        // The line just run stays behind as the newest history entry, and the next slot, which
        // holds the oldest, is cleared for typing.
        inputline = (inputline + 1) % CON_INPUTLINES;
        inputhist = inputline;
        ClearInput(inputline);
      }
      return 1;
    case KEY_BACKSPACE:
      if (input_cx > 1) {
        std::memmove(line + input_cx - 1, line + input_cx, std::strlen(line + input_cx) + 1);
        input_cx--;
      }
      return 1;
    case KEY_TAB: {
      // The prefix is the whole text after the prompt, so completion serves the first word;
      // commands are tried before variables. A match replaces the line and gets a space appended,
      // which also stops a second Tab from completing again.
      if (input_cx > 1 && line[input_cx - 1] != ' ') {
        char prefix[80];
        g_strlcpy(prefix, line + 1, sizeof prefix);
        const char* match = COM_CompleteCommand(prefix, 0);
        if (!match) match = CV_CompleteVar(prefix, 0);
        if (match) {
          g_snprintf(line + 1, CON_INPUTLENGTH - 1, "%s ", match);
          input_cx = static_cast<int>(std::strlen(line));
        }
      }
      return 1;
    }
    case KEY_UPARROW: HistoryBack(); return 1;
    case KEY_DOWNARROW: HistoryForward(); return 1;
    default: break;
  }
  static const char keypad[] = "789-456+1230.";
  int c = key;
  // The 13 codes 199 to 211 index the string directly: 199 gives '7', 202 gives '-' and 211 gives
  // '.'.
  if (key >= 199 && key <= 211) c = keypad[key - 199];
  else if (key == 228) c = '/';
  else if (con_keymap == 1 && key >= 0 && key < 128) c = ForeignTranslation(key);
  if (c < 32 || c > 127) return 0;
  // Letters enter the line in lower case, whatever code the key carried.
  if (c >= 'A' && c <= 'Z') c += 32;
  TypeCharacter(c);
  return 1;
}

namespace {

void DrawBackground(int rows) {
  if ((cv_con_backpic.value == 1 || con_forcepic) && con_backpic) {
    const int pw = con_backpic->width, ph = con_backpic->height;
    for (int i = 0; i < rows && i < vid.height; i++) {
      // Ties the picture's last row to the console's lower edge, so the picture slides in with it.
      // For height 200, a 200-row picture and rows = 100, the top line gives 200 - 99 - 1 = row
      // 100 and the bottom line gives row 199.
      int row = ph + static_cast<int>(int64_t{i - rows} * 199 / std::max(vid.height, 1)) - 1;
      row = std::clamp(row, 0, ph - 1);
      const uint8_t* src = con_backpic->data + static_cast<size_t>(row) * pw;
      uint8_t* dst = screens[0] + static_cast<size_t>(i) * vid.width;
      if (pw == vid.width) {
        std::memcpy(dst, src, static_cast<size_t>(pw));
      } else {
        // A 16.16 step through the source row: a 320-pixel picture on a 640-pixel screen steps by
        // 32768, half a pixel, so each source pixel appears twice.
        const int64_t step = (int64_t{pw} << 16) / std::max(vid.width, 1);
        int64_t at = 0;
        for (int x = 0; x < vid.width; x++, at += step) dst[x] = src[std::min<int64_t>(at >> 16, pw - 1)];
      }
    }
  } else if (cv_con_backpic.value == 0) {
    V_DrawFadeConsBack(0, 0, vid.width, rows);
  }
}

// Reads exactly con_width characters, since ring rows have no terminator. Zero bytes and spaces
// are skipped, so an unwritten row draws nothing.
void DrawClassicLine(const char* line, int y) {
  char cell[2] = {0, 0};
  for (int i = 0; i < con_width; i++) {
    if (!line[i] || line[i] == ' ') continue;
    cell[0] = line[i];
    V_DrawCharacterMB(0, V_TEXTREALPOS | V_TEXTNOSCALE, cell, 8 + 8 * i, y, nullptr);
  }
}

}  // namespace

void CON_Drawer() {
  if (!con_started || !graphics_started || !screens[0]) return;
  // A pending size change is handled here so that the ring matches the screen width before it is
  // read.
  if (con_recalc) CON_RecalcSize();
  if (con_curlines > 0) {
    const int rows = std::min(con_curlines, vid.height);
    con_clearlines = rows;
    DrawBackground(rows);
    if (rows >= 20) {
      int y = rows - 20;
      int64_t n = int64_t{con_cy} - con_scrollup;
      const char* current = LineAt(con_cy);
      bool empty = true;
      for (int i = 0; i < con_width; i++)
        if (current[i] && current[i] != ' ') empty = false;
      // The current line is usually blank after a newline. Starting one line earlier avoids an
      // empty row above the prompt, unless the user has scrolled.
      if (empty && con_scrollup == 0) n--;
      // Draws upwards from the newest line shown; the count stops it from going round the ring and
      // repeating rows.
      for (int k = 0; y >= 0 && k < con_totallines; k++, n--, y -= 8) DrawClassicLine(LineAt(n), y);
      if (con_curlines == con_destlines && !con_startup) {
        const char* input = inputlines[inputline];
        const int length = static_cast<int>(std::strlen(input));
        // Scrolls a long input sideways to keep the cursor in the last column: with 38 columns and
        // input_cx 50, the first character shown is 13 and the cursor sits at column 37.
        const int first = input_cx < con_width ? 0 : input_cx - con_width + 1;
        char cell[2] = {0, 0};
        const int iy = rows - 12;
        for (int i = first; i < length && i - first < con_width; i++) {
          cell[0] = input[i];
          V_DrawCharacterMB(0, V_TEXTREALPOS | V_TEXTNOSCALE, cell, 8 + 8 * (i - first), iy, nullptr);
        }
        if (con_tick < 4) V_DrawCharacterMB(0, V_TEXTREALPOS | V_TEXTNOSCALE, "_", 8 + 8 * (input_cx - first), iy, nullptr);
      }
    }
    return;
  }
  if (gamestate != GS_LEVEL) return;
  // Leaves the top row free while chat is being typed.
  int y = chat_on ? 8 : 0;
  int used = 0;
  for (int64_t n = int64_t{con_cy} - CON_MAXHUDLINES + 1; n <= con_cy; n++) {
    const int slot = Mod(n, CON_MAXHUDLINES);
    if (con_hudtime[slot] <= 0) continue;
    DrawClassicLine(LineAt(n), y);
    if (con_lineowner[slot] != 2) {
      y += 8;
      used = y;
    }
  }
  con_clearlines = used;
}

// ---- Printing ----------------------------------------------------------------------------------

void CONS_Printf(const char* format, ...) {
  char text[512];
  va_list ap;
  va_start(ap, format);
  g_vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  if (output_hook) output_hook(text);
  // The standard output keeps the whole log: scripts and the end-to-end
  // tests read it, and it outlives the window.
  std::fputs(text, stdout);
  std::fflush(stdout);
  if (!con_started) return;
  if (ExConsole* root = CONEx_GetRootConsole()) CONEx_BufferWrite(root->output, text);
  CON_Print(text);
  // New output brings a scrolled-back classic console to its newest line.
  con_scrollup = 0;

  // Drawing a frame may itself print; the flag keeps such a message from starting another frame
  // inside the first.
  static bool drawing = false;
  static bool shownonce = false;
  if (!con_startup || drawing || !graphics_started || !screens[0]) return;
  // With devparm and no "-quiet", each startup message gets its own frame. Otherwise one frame is
  // drawn, and CONEx_Drawer then shows "Loading..." in place of the messages.
  const bool everymessage = devparm && !M_CheckParm("-quiet");
  if (!everymessage && shownonce) return;
  shownonce = true;
  drawing = true;
  CONEx_Drawer();
  I_FinishUpdate();
  drawing = false;
}

// ---- Extended console ---------------------------------------------------------------------------

int l_ExConsoleOn = 0;
// Rows of the band now visible. CONEx_Ticker moves it by one per tic towards open or closed, as
// l_ExConsoleOn asks.
int l_ExConsoleLines = 0;
char l_ExInputBuffer[EXCON_INPUTSIZE];

namespace {

ExConsole* l_RootConsole = nullptr;
ExConsole* l_ActiveConsole = nullptr;
int l_ConsoleCounter = 0;
int l_ExShift = 0;
const Pic* l_BackPic = nullptr;
int l_BackPicIsPicT = 0;

constexpr const char* kVersionText = "1.0a \"Roasted Parsnip\"";

// Copies line slot `index` out of the ring, wrapping at its end; an
// unfinished line ends at the write index.
std::string LineCopy(const ExConsoleBuffer* b, int index) {
  std::string out;
  if (!b || b->maxlines <= 0) return out;
  const int32_t first = b->lines[Mod(index, b->maxlines)];
  if (first < 0) return out;
  size_t pos = static_cast<size_t>(first);
  // Counting to the buffer size bounds the walk to one turn of the ring, even if no newline is
  // met.
  for (size_t n = 0; n < b->size && pos != b->end; n++) {
    const char c = b->text[pos];
    if (c == '\n' || c == 0) break;
    out += c;
    pos = (pos + 1) % b->size;
  }
  return out;
}

// Wraps a classic command as a registry entry: the bridge function becomes the handler and the
// classic handler travels as its data. The definition may live on the stack because
// CONEx_AddCommand copies its fields.
void RegisterBridged(const char* name, CommandHandler handler) {
  ExCommandDef definition{};
  g_strlcpy(definition.name, name, sizeof definition.name);
  definition.handler = COMEx_DeprCommandFunc;
  definition.data = reinterpret_cast<void*>(handler);
  CONEx_AddCommand(l_RootConsole, &definition);
}

}  // namespace

ExConsoleBuffer* CONEx_CreateBuffer(size_t size) {
  if (size < 1024) size = 1024;
  auto* b = static_cast<ExConsoleBuffer*>(Z_Malloc(sizeof(ExConsoleBuffer), PU_STATIC, nullptr));
  if (!b) return nullptr;
  b->size = size;
  // One line slot for every 16 bytes, up to 500: 1024 bytes give 64 slots, and 8015 / 16 is just
  // 500, so larger sizes use the cap.
  b->maxlines = size > 8015 ? 500 : static_cast<int>(size / 16);
  b->text = static_cast<char*>(Z_Malloc(size + 1, PU_STATIC, nullptr));
  b->lines = static_cast<int32_t*>(Z_Malloc(sizeof(int32_t) * static_cast<size_t>(b->maxlines), PU_STATIC, nullptr));
  b->times = static_cast<uint64_t*>(Z_Malloc(sizeof(uint64_t) * static_cast<size_t>(b->maxlines), PU_STATIC, nullptr));
  if (!b->text || !b->lines || !b->times) {
    CONEx_DestroyBuffer(b);
    return nullptr;
  }
  // -1 marks a slot in which no line has begun. The positions and line indexes are left as
  // Z_Malloc hands them out, and CONEx_BufferWrite needs them to start at zero.
  for (int i = 0; i < b->maxlines; i++) b->lines[i] = -1;
  return b;
}

// Accepts a half-built buffer, as CONEx_CreateBuffer relies on when one of its allocations fails.
void CONEx_DestroyBuffer(ExConsoleBuffer* buffer) {
  if (!buffer) return;
  if (buffer->text) Z_Free(buffer->text);
  if (buffer->lines) Z_Free(buffer->lines);
  if (buffer->times) Z_Free(buffer->times);
  Z_Free(buffer);
}

ExConsole* CONEx_CreateConsole() {
  auto* c = static_cast<ExConsole*>(Z_Malloc(sizeof(ExConsole), PU_STATIC, nullptr));
  c->output = CONEx_CreateBuffer(EXCON_BUFFERSIZE);
  c->commands = CONEx_CreateBuffer(EXCON_BUFFERSIZE);
  if (!c->output || !c->commands) {
    CONEx_DestroyBuffer(c->output);
    CONEx_DestroyBuffer(c->commands);
    Z_Free(c);
    return nullptr;
  }
  // The owner is what CONEx_BufferWrite passes to the line callback as the console.
  c->output->owner = c;
  c->commands->owner = c;
  c->id = ++l_ConsoleCounter;
  return c;
}

void CONEx_DestroyConsole(ExConsole* console) {
  // A console with others attached is kept, and the caller is not told.
  if (!console || console->attachcount != 0) return;
  for (ExComVar* v = console->registry; v;) {
    ExComVar* next = v->next;
    Z_Free(v);
    v = next;
  }
  CONEx_DestroyBuffer(console->output);
  CONEx_DestroyBuffer(console->commands);
  // Clears the shared pointers so that they do not dangle; the responder and drawer then fall back
  // to the root console or do nothing.
  if (l_ActiveConsole == console) l_ActiveConsole = nullptr;
  if (l_RootConsole == console) l_RootConsole = nullptr;
  Z_Free(console);
}

void CONEx_Init() {
  V_InitializeColormaps();
  if (!l_RootConsole) {
    l_RootConsole = CONEx_CreateConsole();
    if (!l_RootConsole) return;
    // Turns the commands buffer into an interpreter: each finished line written to it is run. The
    // output buffer gets no callback here and just stores text.
    l_RootConsole->commands->linecallback = CONEx_CommandWriteLine;
    // Commands registered before the console existed.
    COM_ForEachCommand(RegisterBridged);
  }
  l_ActiveConsole = l_RootConsole;
  // The flag is set once a whole picture was found, so later calls skip the lookup; without one,
  // the next call tries again.
  if (!l_BackPicIsPicT) {
    const int lump = W_CheckNumForName("VNT_CB_D");
    if (lump >= 0) {
      const size_t length = static_cast<size_t>(std::max(W_LumpLength(lump), 0));
      const Pic* pic = static_cast<const Pic*>(W_CacheLumpNum(lump, PU_STATIC));
      if (pic && length >= 8 && pic->width > 0 && pic->height > 0 && pic->mode == 0 &&
          8 + int64_t{pic->width} * pic->height <= static_cast<int64_t>(length)) {
        l_BackPic = pic;
        l_BackPicIsPicT = 1;
      }
    }
  }
}

ExConsole* CONEx_GetRootConsole() { return l_RootConsole; }
ExConsole* CONEx_GetActiveConsole() { return l_ActiveConsole; }

// Ignores case and mixes 6 bits per character at shifts 0, 6, 12, 18 and 24, then starts over.
// "ab" gives 33 ^ (34 << 6) = 2209. 0 is kept for a null name, so a name that hashes to 0 yields
// 1.
uint32_t CONEx_HashString(const char* name) {
  if (!name) return 0;
  uint32_t hash = 0;
  for (int i = 0; name[i]; i++) {
    const int c = g_ascii_toupper(name[i]);
    hash ^= static_cast<uint32_t>((c - 32) & 63) << (6 * (i % 5));
  }
  return hash == 0 ? 1 : hash;
}

void CONEx_AddCommand(ExConsole* console, const ExCommandDef* definition) {
  if (!console || !definition || !definition->handler) return;
  const size_t length = strnlen(definition->name, sizeof definition->name);
  // The name must leave room for its NUL within the field; a longer one is refused, not cut.
  if (length == 0 || length >= sizeof definition->name) return;
  const uint32_t hash = CONEx_HashString(definition->name);
  // Entries are identified by hash alone, so this refuses a repeated name and equally a different
  // name with the same hash; the first one registered stays.
  if (CONEx_FindComVarHash(console, hash)) return;
  auto* v = static_cast<ExComVar*>(Z_Malloc(sizeof(ExComVar), PU_STATIC, nullptr));
  v->kind = 0;
  std::memcpy(v->name, definition->name, length);
  v->hash = hash;
  v->handler = definition->handler;
  v->data = definition->data;
  v->next = console->registry;
  if (console->registry) console->registry->prev = v;
  console->registry = v;
}

void CONEx_AddVariable(ExConsole*, const void*) {}
void CONEx_AttachConsole(ExConsole*) {}
void CONEx_DetachConsole(ExConsole*) {}

ExComVar* CONEx_FindComVarHash(ExConsole* console, uint32_t hash) {
  if (!console) return nullptr;
  for (ExComVar* v = console->registry; v; v = v->next)
    if (v->hash == hash) return v;
  return nullptr;
}

ExComVar* CONEx_FindComVar(ExConsole* console, const char* name) {
  // Names of 32 characters or more are not looked up at all, so they cannot match an entry by
  // hash.
  if (!console || !name || strnlen(name, 32) >= 32) return nullptr;
  return CONEx_FindComVarHash(console, CONEx_HashString(name));
}

// Appends bytes to the ring, overwriting the oldest when it is full, and tracks where lines begin.
// firstline is the oldest slot in use and currentline the one being written.
void CONEx_BufferWrite(ExConsoleBuffer* b, const char* text) {
  if (!b || !text) return;
  for (const char* p = text; *p; p++) {
    int32_t& current = b->lines[b->currentline];
    // The start is recorded with the line's first byte, so a line not yet begun keeps -1 and
    // readers skip it.
    if (current < 0) current = static_cast<int32_t>(b->end);
    b->text[b->end] = *p;
    b->end = (b->end + 1) % b->size;
    b->text[b->end] = 0;
    if (b->end == b->start) {
      // The oldest byte is overwritten: a line that began there is gone.
      const size_t lost = b->start;
      b->start = (b->start + 1) % b->size;
      int32_t& oldest = b->lines[b->firstline];
      if (oldest == static_cast<int32_t>(lost)) {
        // If the overwritten line is the one still being written, it loses its first byte and
        // starts one later. An older line is dropped whole, because its beginning can no longer be
        // read.
        if (b->firstline == b->currentline) {
          oldest = static_cast<int32_t>(b->start);
        } else {
          oldest = -1;
          b->firstline = (b->firstline + 1) % b->maxlines;
        }
      }
    }
    if (*p == '\n') {
      const int finished = b->currentline;
      b->times[finished] = gametic;
      b->currentline = (b->currentline + 1) % b->maxlines;
      // The line slots can run out before the bytes do; then the oldest slot is given up for the
      // new line.
      if (b->currentline == b->firstline) b->firstline = (b->firstline + 1) % b->maxlines;
      b->lines[b->currentline] = -1;
      // The slots have already moved on and the callback gets a copy, so a callback that writes to
      // this buffer again finds it in order. LineCopy stops before the newline, hence it is added
      // back.
      if (b->linecallback) {
        const std::string line = LineCopy(b, finished) + "\n";
        b->linecallback(b->owner, b, line.c_str());
      }
    } else if (*p == '\r') {
      // Moves the write position back to the line's start, so that the following text replaces it.
      if (b->lines[b->currentline] >= 0) b->end = static_cast<size_t>(b->lines[b->currentline]);
    }
  }
}

bool CONEx_LineText(const ExConsoleBuffer* buffer, int index, char* out, size_t size) {
  if (!buffer || !out || size == 0) return false;
  out[0] = 0;
  // An index outside the slots wraps, so -1 means the last slot. For a slot without a line, `out`
  // has already been set to "".
  if (buffer->lines[Mod(index, buffer->maxlines)] < 0) return false;
  g_strlcpy(out, LineCopy(buffer, index).c_str(), size);
  return true;
}

// Line callback of the commands buffer. Splits the line at blanks outside quotes, runs the
// registered handler for the first token, or hands the line to the command buffer.
void CONEx_CommandWriteLine(ExConsole* console, ExConsoleBuffer* /*buffer*/, const char* line) {
  if (!line) return;
  std::vector<std::string> tokens;
  std::string token;
  bool quoted = false, intoken = false;
  const char* p = line;
  for (; *p && *p != '\n'; p++) {
    const char c = *p;
    if (c == '"') {
      quoted = !quoted;
      // Lets a pair of quotes with nothing between them count as an empty argument.
      intoken = true;
      continue;
    }
    if (!quoted && (c == ' ' || c == '\t')) {
      if (intoken && tokens.size() < 511) tokens.push_back(token);
      token.clear();
      intoken = false;
      continue;
    }
    // Longer tokens are cut at 511 characters, which with the NUL fills the 512-byte blocks below.
    if (token.size() < 511) token += c;
    intoken = true;
  }
  // A line whose quote is not closed is dropped without running anything.
  if (quoted) return;
  if (intoken && tokens.size() < 511) tokens.push_back(token);
  if (tokens.empty()) return;
  ExComVar* entry = CONEx_FindComVar(console, tokens[0].c_str());
  if (entry && entry->kind == 0 && entry->handler) {
    // Tokens live in zone blocks of 512 bytes for the handler's run.
    std::vector<char*> argv;
    for (const std::string& t : tokens) {
      char* block = static_cast<char*>(Z_Malloc(512, PU_STATIC, nullptr));
      g_strlcpy(block, t.c_str(), 512);
      argv.push_back(block);
    }
    entry->handler(console, entry, static_cast<int>(argv.size()), argv.data());
    // The blocks are freed as soon as the handler returns, so a handler that needs an argument
    // later must copy it.
    for (char* block : argv) Z_Free(block);
    return;
  }
  // Variables, aliases and everything else the registry does not know are
  // run by the command buffer.
  std::string text(line, static_cast<size_t>(p - line));
  // The original text is queued, not the tokens, so that the command buffer applies its own
  // quoting rules; the newline ends the line there.
  text += "\n";
  COM_BufAddText(text.c_str());
}

int CONEx_Responder(InputEvent* event) {
  if (!l_RootConsole || !event) return 0;
  // Shift is followed even while the console is closed, so its state is right when the console
  // opens with the key held.
  if (event->code == KEY_SHIFT) {
    if (event->type == ev_keydown) l_ExShift = 1;
    if (event->type == ev_keyup) l_ExShift = 0;
  }
  if (!l_ExConsoleOn) {
    if (event->type == ev_keydown && IsConsoleKey(event->code)) {
      l_ExConsoleOn = 1;
      return 1;
    }
    return 0;
  }
  if (event->type != ev_keydown) return 0;
  const int key = event->code;
  if (IsConsoleKey(key) || key == KEY_ESCAPE) {
    l_ExConsoleOn = 0;
    return 1;
  }
  size_t length = strnlen(l_ExInputBuffer, EXCON_INPUTSIZE - 1);
  if (key == KEY_ENTER) {
    if (length > 0) {
      // Keeps room for the newline and the NUL.
      if (length > EXCON_INPUTSIZE - 2) length = EXCON_INPUTSIZE - 2;
      l_ExInputBuffer[length] = '\n';
      l_ExInputBuffer[length + 1] = 0;
      ExConsole* console = l_ActiveConsole ? l_ActiveConsole : l_RootConsole;
      // The line is copied and the input cleared before the write, because the newline makes
      // CONEx_BufferWrite run the command within this call.
      const std::string line = l_ExInputBuffer;
      std::memset(l_ExInputBuffer, 0, sizeof l_ExInputBuffer);
      CONEx_BufferWrite(console->commands, line.c_str());
    }
    return 1;
  }
  if (key == KEY_BACKSPACE) {
    if (length > 0) {
      // Removes a whole UTF-8 character: bytes of the form 10xxxxxx continue a character, so the
      // loop goes back to its first byte. For C3 A9 it steps from A9 to C3 and clears both.
      size_t at = length - 1;
      while (at > 0 && (static_cast<uint8_t>(l_ExInputBuffer[at]) & 0xC0) == 0x80) at--;
      std::memset(l_ExInputBuffer + at, 0, length - at);
    }
    return 1;
  }
  char bytes[4] = {};
  // A character delivered with the event wins; the key code with the shift table is the fallback
  // for events without one.
  if (event->character > 0) {
    V_ExtWCharToMB(static_cast<unsigned>(event->character), bytes);
  } else if (key >= 32 && key <= 126) {
    bytes[0] = static_cast<char>(l_ExShift ? shiftxform[key] : key);
  } else {
    return 0;
  }
  const size_t add = std::strlen(bytes);
  // The limit leaves space for the newline and NUL that Enter adds. A character that does not fit
  // is swallowed whole, so no partial sequence is stored.
  if (add && length + add <= EXCON_INPUTSIZE - 3) std::memcpy(l_ExInputBuffer + length, bytes, add + 1);
  return 1;
}

void CONEx_Ticker() {
  if (!l_ActiveConsole) l_ActiveConsole = l_RootConsole;
  if (l_ExConsoleOn) {
    if (l_ExConsoleLines < EXCON_MAXROWS) l_ExConsoleLines++;
  } else if (l_ExConsoleLines > 0) {
    l_ExConsoleLines--;
  }
}

namespace {

// One line of the band: every character in its column, control bytes 2
// and 3 left out.
void DrawExLine(const std::string& line, int y) {
  const int cw = V_FontWidth(0);
  int column = 0;
  for (size_t i = 0; i < line.size();) {
    const uint8_t c = static_cast<uint8_t>(line[i]);
    if (c == 2 || c == 3) {
      i++;
      continue;
    }
    int used = 1;
    V_DrawCharacterMB(0, 0x2C0000, line.c_str() + i, 4 + column * cw, y, &used);
    // At least one byte is consumed per turn, so the loop ends even if the drawing call reports
    // none. Columns count characters, not bytes.
    i += static_cast<size_t>(std::max(used, 1));
    column++;
  }
}

// The newest lines of a buffer, newest first, at most `count`; with
// `since`, only lines finished within the heads-up time.
std::vector<std::string> NewestLines(const ExConsoleBuffer* b, int count, bool timed) {
  std::vector<std::string> out;
  if (!b || count <= 0) return out;
  const uint64_t shown = static_cast<uint64_t>(std::max(cv_con_hudtime.value, 0)) * TICRATE;
  for (int k = 0; k < b->maxlines && static_cast<int>(out.size()) < count; k++) {
    const int index = Mod(int64_t{b->currentline} - k, b->maxlines);
    // An empty slot is normally the current line just after a newline, so the walk goes on to
    // older ones unless this is already the oldest.
    if (b->lines[index] < 0) {
      if (index == b->firstline) break;
      continue;
    }
    // In timed mode the unfinished line is passed over, as it has no finishing time yet. The first
    // expired line ends the walk, since the ones before it finished no later.
    if (timed && (index == b->currentline || b->times[index] + shown < gametic)) {
      if (index != b->currentline) break;
      continue;
    }
    out.push_back(LineCopy(b, index));
    if (index == b->firstline) break;
  }
  return out;
}

}  // namespace

void CONEx_Drawer() {
  if (!l_RootConsole || !graphics_started || !screens[0]) return;
  ExConsole* console = l_ActiveConsole ? l_ActiveConsole : l_RootConsole;
  const int h = V_FontHeight(0);
  if (!con_startup && !l_ExConsoleOn && l_ExConsoleLines == 0) {
    // Closed: the newest messages at the top while they are fresh.
    const std::vector<std::string> lines = NewestLines(console->output, 5, true);
    // The newest message is on the fifth row and older ones are above it: two messages fill rows 4
    // and 3, counted from 0.
    for (size_t i = 0; i < lines.size(); i++) DrawExLine(lines[i], h * (4 - static_cast<int>(i)));
    return;
  }
  int rows = l_ExConsoleLines;
  if (con_startup) {
    // One row more than fits, so that the startup console covers the screen even when its height
    // is no multiple of the font's.
    rows = vid.height / h + 1;
    if (l_BackPicIsPicT && l_BackPic) V_BlitScalePicExtern(0, 0, 0, l_BackPic);
  } else {
    V_DrawFadeConsBackEx(0x10003, 0, 0, vid.width, std::min(rows * h, vid.height));
  }
  const int bottom = std::min(rows * h, vid.height + h);
  int vw = 0, vh = 0;
  V_StringDimensionsA(4, 0xC0000, kVersionText, &vw, &vh);
  if (bottom - 4 - vh >= 0) V_DrawStringA(4, 0xC0002, kVersionText, vid.width - 4 - vw, bottom - 4 - vh);
  if (con_startup && (!devparm || M_CheckParm("-quiet"))) {
    V_DrawStringA(1, V_TEXTCENTER, "Loading...", 160, 100);
    return;
  }
  // The last three rows are kept for the prompt area; the newest line goes to row rows - 3 and
  // older ones upwards.
  if (rows > 3) {
    const std::vector<std::string> lines = NewestLines(console->output, rows - 3, false);
    for (size_t i = 0; i < lines.size(); i++) DrawExLine(lines[i], (rows - 3 - static_cast<int>(i)) * h);
  }
  if (con_startup) return;
  const int prompt = bottom - (h + 4);
  // While the band is still too short, the prompt would stick out at the top of the screen, so it
  // is left out.
  if (prompt <= 4) return;
  int x = V_DrawStringA(0, 0x2C0002, "$ ", 0, prompt);
  x += V_DrawStringA(0, 0x2C0002, l_ExInputBuffer, x, prompt);
  // Bit 4 of gametic makes the cursor blink, 16 tics on and 16 off.
  if (gametic & 16) V_DrawStringA(0, 0x2C000A, "_", x, prompt);
}
