/*
 * Turns queued key events into game events, keeps the video mode list and the screen buffer, and
 * runs the common shutdown with its end-text output. Input goes from I_EventExPush through the
 * ring to I_OsPolling, which drains it into D_PostEvent. Modes have to be listed before
 * I_VideoSetBuffer can look up a matching index for vid.mode. I_VideoPostInit registers the
 * graphics teardown as an exit function, which I_ShutdownSystem later runs with the others.
 */
#include "platform/i_util.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <glib.h>

#include "core/command.h"
#include "game/d_main.h"
#include "platform/i_system.h"
#include "platform/i_video.h"
#include "core/v_video.h"
#include "core/w_wadex.h"

// ---- Input --------------------------------------------------------------

static InputEventEx l_EventQ[EVENTQ_SIZE];
// Equal indices mean an empty ring. With write at 63 and read at 0, a push fills slot 63 and wraps
// write to 0, so read moves on to 1 and the event in slot 0 is lost.
static int l_EQRead = 0;
static int l_EQWrite = 0;

void I_EventExPush(const InputEventEx* event) {
  if (!event) return;
  l_EventQ[l_EQWrite] = *event;
  l_EQWrite = (l_EQWrite + 1) % EVENTQ_SIZE;
  // A full ring would read as empty: give up the oldest event instead.
  if (l_EQWrite == l_EQRead) l_EQRead = (l_EQRead + 1) % EVENTQ_SIZE;
}

int I_EventExPop(InputEventEx* event) {
  if (l_EQRead == l_EQWrite) return 0;
  if (event) *event = l_EventQ[l_EQRead];
  l_EventQ[l_EQRead] = InputEventEx{};
  l_EQRead = (l_EQRead + 1) % EVENTQ_SIZE;
  return 1;
}

void I_OsPolling() {
  I_GetEvent();
  InputEventEx ev;
  while (I_EventExPop(&ev)) I_EventToOldBrak(&ev);
}

// Game key numbers of the platform keys 127-168; -1 posts nothing.
static const int16_t c_HighKeys[] = {
    241, 229, 237, 240, 231, 239,                      // 127 delete .. 132 page down
    -1,                                                // 133 print screen
    197, 186, 198, 255,                                // 134 num lock .. 137 pause
    187, 188, 189, 190, 191, 192, 193, 194, 195, 196,  // 138-147 F1-F10
    215, 216,                                          // 148 F11, 149 F12
    210, 207, 208, 209, 203, 204, 205, 199, 200, 201,  // 150-159 keypad 0-9
    228, 42, 202, 206,                                 // 160 / 161 * 162 - 163 +
    13, 46, 211,                                       // 164 enter, 165, 166 keypad .
    219, 221,                                          // 167 windows, 168 menu
};

static int I_PlatformKeyToGameKey(uint8_t key) {
  switch (key) {
    case IK_BACKSPACE: return 8;
    case IK_TAB: return 9;
    case IK_ENTER: return 13;
    case IK_ESCAPE: return 27;
    case IK_SHIFT: return 182;
    case IK_CTRL: return 157;
    case IK_ALT: return 184;
    case IK_UP: return 230;
    case IK_DOWN: return 238;
    case IK_LEFT: return 233;
    case IK_RIGHT: return 235;
    default: break;
  }
  // Platform letters are upper case and game letters lower case: 'A' (65) becomes 97. This test
  // must precede the printable range below, which would return 65 unchanged.
  if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
  if (key >= 32 && key <= 126) return key;
  // The table needs one entry for each of the 42 keys. F1 is key 138, so it reads index 11, which
  // holds 187.
  if (key >= 127 && key <= 168) return c_HighKeys[key - 127];
  return -1;
}

// Leaves `out` untouched when it returns 0. Repeats are dropped, so a held key gives one
// ev_keydown until it is released.
int I_ConvertEvent(const InputEventEx* event, InputEvent* out) {
  if (!event || !out || event->kind != IEK_KEYBOARD || event->repeat || event->key == IK_NONE) return 0;
  const int code = I_PlatformKeyToGameKey(event->key);
  if (code < 0) return 0;
  *out = InputEvent{};
  out->type = event->down ? ev_keydown : ev_keyup;
  out->code = code;
  out->character = event->character;
  return 1;
}

void I_EventToOldBrak(const InputEventEx* event) {
  InputEvent ev;
  if (I_ConvertEvent(event, &ev)) D_PostEvent(&ev);
}

// ---- Video modes --------------------------------------------------------

// The console variable "fullscreen" decides the kind of window; windowed
// until it is registered.
static int I_FullscreenWanted() {
  const ConsoleVariable* v = CV_FindVar("fullscreen");
  return v && v->value ? 1 : 0;
}

// Reallocated for each new mode, so a name from VID_GetModeName may dangle after the next
// VID_AddMode or VID_ClearModes.
static VideoMode* l_Modes = nullptr;
static int l_NumModes = 0;

int VID_AddMode(int width, int height, int /*bytesperpixel*/) {
  // Sizes are stored in 16 bits, so anything above 65535 is refused instead of being truncated.
  if (width <= 0 || height <= 0 || width > 0xffff || height > 0xffff) return 0;
  for (int i = 0; i < l_NumModes; i++)
    if (l_Modes[i].width == width && l_Modes[i].height == height) return 1;
  // The result is kept apart from l_Modes, because a failed realloc leaves the old block valid and
  // the list must still point to it.
  auto* grown = static_cast<VideoMode*>(I_SysRealloc(l_Modes, sizeof(VideoMode) * (l_NumModes + 1)));
  if (!grown) return 0;
  l_Modes = grown;
  VideoMode& m = l_Modes[l_NumModes++];
  m.width = static_cast<uint16_t>(width);
  m.height = static_cast<uint16_t>(height);
  // The longest name, 65535x65535, takes 11 characters and a terminator, which fits the 16 bytes.
  g_snprintf(m.name, sizeof m.name, "%ix%i", width, height);
  return 1;
}

void VID_ClearModes() {
  I_SysFree(l_Modes);
  l_Modes = nullptr;
  l_NumModes = 0;
}

int VID_NumModes() { return l_NumModes; }

const char* VID_GetModeName(int mode) {
  if (mode < 0 || mode >= l_NumModes) return nullptr;
  return l_Modes[mode].name;
}

// Candidates must have exactly the requested width and are ranked by height difference. Given
// 320x200, 640x400 and 640x480, a request for 640x470 finds distances 70 and 10, returns index 2
// and writes back 640x480. When no mode has that width, the answer is index 0 with its size.
int VID_ClosestMode(int* width, int* height) {
  if (!width || !height || l_NumModes == 0) return 0;
  int best = 0;
  int bestdist = abs(l_Modes[0].height - *height);
  bool found = false;
  for (int i = 0; i < l_NumModes && !found; i++) {
    if (l_Modes[i].width != *width) continue;
    const int dist = abs(l_Modes[i].height - *height);
    if (dist == 0) {
      best = i;
      found = true;
    } else if (dist < bestdist) {
      best = i;
      bestdist = dist;
    }
  }
  *width = l_Modes[best].width;
  *height = l_Modes[best].height;
  return best;
}

// The size written back lands in the by-value parameters, so the caller gets the index alone.
int VID_GetModeForSize(int width, int height) { return VID_ClosestMode(&width, &height); }

int VID_SetMode(int mode) {
  if (mode < 0 || mode >= l_NumModes) return 0;
  return I_SetVideoMode(l_Modes[mode].width, l_Modes[mode].height, I_FullscreenWanted()) ? 1 : 0;
}

// ---- Frame buffers ------------------------------------------------------

VideoInfo vid{};
uint8_t* screens[5] = {};
int graphics_started = 0;

int I_VideoPreInit() {
  // A running mode must not have its size and pitch replaced by the 320x200 defaults.
  if (graphics_started) return 0;
  vid.bytesperpixel = 1;
  vid.width = 320;
  vid.height = 200;
  vid.pitch = 320;
  vid.recalc = 1;
  return 1;
}

int I_VideoBefore320200Init() { return 1; }

void I_VideoSetBuffer(int width, int height, int pitch, uint8_t* direct) {
  vid.pitch = pitch;
  vid.direct = direct;
  vid.width = width;
  vid.height = height;
  // Has to follow the two assignments above, because it overwrites both parameters with the size
  // of the listed mode.
  vid.mode = VID_ClosestMode(&width, &height);
  if (vid.bytesperpixel <= 0) vid.bytesperpixel = 1;
  const size_t screen = static_cast<size_t>(vid.width) * static_cast<size_t>(vid.height);
  // Room for four screens: 320x200 takes 64000 bytes each, 256000 in all, and just the first is
  // zeroed. The old pointer is overwritten without being freed, so I_VideoUnsetBuffer must come
  // before a second call.
  vid.buffer = static_cast<uint8_t*>(I_SysAlloc(screen * 4));
  if (!vid.buffer) return;
  std::memset(vid.buffer, 0, screen);
  // The sizes changed: the screen module must redo its scale factors.
  vid.recalc = 1;
  V_Init();
}

void I_VideoUnsetBuffer() {
  vid.pitch = 0;
  vid.direct = nullptr;
  vid.width = 0;
  vid.height = 0;
  I_SysFree(vid.buffer);
  vid.buffer = nullptr;
  // These point into the block just freed, so they must not outlive it.
  for (auto& s : screens) s = nullptr;
}

uint8_t* I_VideoSoftBuffer(int* width, int* height) {
  if (width) *width = vid.width;
  if (height) *height = vid.height;
  return vid.buffer;
}

int I_VideoPostInit() {
  graphics_started = 1;
  I_AddExitFunc(I_ShutdownGraphics);
  return 1;
}

void I_ReadScreen(uint8_t* dest) {
  if (!dest || !vid.buffer) return;
  std::memcpy(dest, vid.buffer,
              static_cast<size_t>(vid.width) * static_cast<size_t>(vid.height) *
                  static_cast<size_t>(vid.bytesperpixel > 0 ? vid.bytesperpixel : 1));
}

// ---- Clock --------------------------------------------------------------

Tic I_GetTime() { return I_GetTimeMS() * TICRATE / 1000; }

// ---- Exit functions -----------------------------------------------------

static I_ExitFunc quit_funcs[MAX_QUIT_FUNCS];

// Takes the lowest free slot. As I_RemoveExitFunc leaves no gaps, slot order is also registration
// order, which I_RunExitFuncs relies on.
void I_AddExitFunc(I_ExitFunc func) {
  if (!func) return;
  for (auto f : quit_funcs)
    if (f == func) return;
  for (auto& f : quit_funcs)
    if (!f) {
      f = func;
      return;
    }
}

void I_RemoveExitFunc(I_ExitFunc func) {
  if (!func) return;
  for (int i = 0; i < MAX_QUIT_FUNCS; i++) {
    if (quit_funcs[i] != func) continue;
    // Later entries move down one slot. A hole left here would be filled by the next registration,
    // which would then run after functions older than itself.
    for (int j = i; j < MAX_QUIT_FUNCS - 1; j++) quit_funcs[j] = quit_funcs[j + 1];
    quit_funcs[MAX_QUIT_FUNCS - 1] = nullptr;
    return;
  }
}

// A function registered by a running exit function lands in the slot just emptied. The loop has
// already passed that slot, so this pass does not run it.
void I_RunExitFuncs() {
  for (int i = MAX_QUIT_FUNCS - 1; i >= 0; i--) {
    // Cleared first, so a function that fails fatally is not run again by
    // the shutdown of that fatal error.
    const I_ExitFunc f = quit_funcs[i];
    quit_funcs[i] = nullptr;
    if (f) f();
  }
}

// ---- End text -----------------------------------------------------------

static const char* const c_EndTextLumps[] = {"ENBRAK", "ENVANTOR"};
// Must equal the number of names above, since it sizes the array and bounds the loading loop in
// I_ShutdownSystem.
constexpr int NUM_END_TEXTS = 2;

// Reads an end-text lump into a zeroed 4000-byte block of its own, so that
// the archive data can go before the exit functions run. NULL when absent.
static uint8_t* I_LoadEndText(const char* lump) {
  WXEntry* entry = WX_EntryForName(nullptr, lump, 0);
  if (!entry) return nullptr;
  const auto* data = static_cast<const uint8_t*>(WX_CacheEntry(entry));
  if (!data) return nullptr;
  auto* block = static_cast<uint8_t*>(I_SysAlloc(ENDTEXT_SIZE));
  if (block) {
    // A lump shorter than 4000 bytes leaves zero cells at the end, which print as spaces; a longer
    // one is cut.
    std::memset(block, 0, ENDTEXT_SIZE);
    const uint32_t size = WX_GetEntrySize(entry);
    std::memcpy(block, data, size < ENDTEXT_SIZE ? size : ENDTEXT_SIZE);
  }
  WX_UseEntry(entry, 0);
  return block;
}

static int shutdown_started = 0;

int I_ShutdownInProgress() { return shutdown_started; }

void I_ShutdownSystem() {
  // A fatal error raised by the shutdown itself (an exit function, or the
  // zone running dry while the end text is read) must not start it again.
  if (shutdown_started) return;
  shutdown_started = 1;

  uint8_t* endtext[NUM_END_TEXTS] = {};
  for (int i = 0; i < NUM_END_TEXTS; i++) endtext[i] = I_LoadEndText(c_EndTextLumps[i]);

  I_SystemPreExit();
  I_RunExitFuncs();
  I_SystemPostExit();

  // Comes after I_SystemPostExit so that the text is written once graphics have been left. An
  // absent lump is a null entry, which I_ShowEndTxt skips and free accepts.
  for (auto& e : endtext) {
    I_ShowEndTxt(e);
    I_SysFree(e);
    e = nullptr;
  }
}

int I_EndTextColumns() {
  // COLUMNS wins even when output is redirected. Text that is not a number gives 0, which prints
  // no cells; a negative value becomes a huge unsigned width in I_ShowEndTxt, so whole rows with
  // line feeds are written.
  if (const char* env = getenv("COLUMNS")) return atoi(env);
  struct winsize ws{};
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
    return ws.ws_col;
  // Not a terminal: whole rows, each ending in a line feed.
  if (!isatty(STDOUT_FILENO)) return INT_MAX;
  return 80;
}

// Text attribute state of the end-text writer: -1 = the terminal's default.
static FILE* text_out = stdout;
static bool text_ansi = false;
static int text_attr = -1;

static void I_SetTextAttribute(int attribute) {
  // An unchanged attribute writes nothing, so a run of cells in one colour costs a single escape
  // sequence.
  if (!text_ansi || attribute == text_attr) return;
  text_attr = attribute;
  if (attribute < 0) {
    std::fputs("\033[0m", text_out);
    return;
  }
  // Cell attribute: foreground in bits 0-3 (bit 3 bright), background in
  // bits 4-6, blink in bit 7. Its colour order differs from the terminal's.
  static const int c_AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Attribute 0x1F has foreground 15, giving 7 + 90 = 97, and background 1, giving 4 + 40 = 44.
  // The leading 0 in the sequence clears a blink left over from the previous cell.
  const int fg = c_AnsiColour[attribute & 7] + ((attribute & 8) ? 90 : 30);
  const int bg = c_AnsiColour[(attribute >> 4) & 7] + 40;
  std::fprintf(text_out, "\033[0;%d;%d%sm", fg, bg, (attribute & 0x80) ? ";5" : "");
}

void I_TextModeChar(uint8_t character, uint8_t attribute) {
  I_SetTextAttribute(attribute);
  // Other bytes become a space, so control codes never reach the terminal and each cell still
  // fills one column.
  std::fputc(character >= 32 && character <= 126 ? character : ' ', text_out);
}

void I_WriteEndTxt(FILE* out, const uint8_t* screen, unsigned columns, bool ansi) {
  if (!out || !screen) return;
  text_out = out;
  text_ansi = ansi;
  text_attr = -1;
  for (int cell = 0; cell < ENDTEXT_SIZE / 2; cell++) {
    const unsigned column = static_cast<unsigned>(cell % 80);
    if (column < columns) I_TextModeChar(screen[cell * 2], screen[cell * 2 + 1]);
    // Up to 80 columns, a row fills the terminal's whole width and its own wrapping starts the
    // next one, so no line feed is written.
    if (column == 79 && columns > 80) {
      // Back to the default colours first, so the new line is not painted.
      I_SetTextAttribute(-1);
      std::fputc('\n', out);
    }
  }
  I_SetTextAttribute(-1);
  std::fflush(out);
  // I_TextModeChar can also be called by itself, so the shared state returns to plain stdout
  // instead of keeping a stream the caller may close.
  text_out = stdout;
  text_ansi = false;
}

void I_ShowEndTxt(const uint8_t* screen) {
  if (!screen) return;
  I_WriteEndTxt(stdout, screen, static_cast<unsigned>(I_EndTextColumns()), isatty(STDOUT_FILENO));
  I_TextMode(0);
}

// ---- Small services -----------------------------------------------------

const char* I_GetUserName() {
  // The result points to this buffer, so the next call overwrites it. getlogin can fail, for
  // example without a controlling terminal, hence the environment fallbacks.
  static char name[32];
  const char* found = getlogin();
  if (!found || !*found) found = getenv("USER");
  if (!found || !*found) found = getenv("USERNAME");
  if (!found || !*found) found = getenv("LOGNAME");
  if (!found || !*found) return nullptr;
  g_strlcpy(name, found, sizeof name);
  return name;
}

int I_DumpTemporary(char* path, size_t pathsize, const void* data, size_t length) {
  static const char c_Template[] = "vnXXXXXX";
  // The path needs at least 9 bytes: eight characters and the terminator. Null data is accepted
  // with length 0, which creates an empty file.
  if (!path || pathsize < sizeof c_Template || (!data && length)) return 0;
  std::memcpy(path, c_Template, sizeof c_Template);
  // Replaces the X characters in `path` itself and creates the file, so the caller's buffer must
  // be writable.
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  const auto* p = static_cast<const uint8_t*>(data);
  size_t left = length;
  while (left > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an error
    // removes the partial file.
    const ssize_t n = write(fd, p, left);
    if (n <= 0) {
      close(fd);
      unlink(path);
      return 0;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return close(fd) == 0 ? 1 : 0;
}

int64_t I_GetDiskFreeSpace(int flag) { return flag ? INT64_C(-2147483648) : 0; }

int I_UtilWinArgToUNIXArg(void* a, void* b, void* c) { return a && b && c ? 1 : 0; }
