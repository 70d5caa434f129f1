#include "platform/i_video.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include <allegro.h>

#ifdef ALLEGRO_WITH_XWINDOWS
// The X driver's own update of a rectangle of the screen (its conversion,
// when the screen's format is not the window's, and the copy to the
// window). The library exports it but installs no header for it; writing
// lines through the line pointers and updating them in one band is much
// cheaper than the update of one line per line switch that bmp_write_line
// makes.
extern "C" void _xwin_update_screen(int x, int y, int w, int h);
#endif

#include "core/command.h"
#include "platform/i_system.h"
#include "platform/i_util.h"

int32_t g_RefreshRate = 0;

// ---- Keyboard -------------------------------------------------------------

// Platform library scancode to platform key number.
const uint8_t c_AllegroToVantorKey[NUM_SCANCODES] = {
    0,                                                                 // 0
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',  // 1-13
    'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z',  // 14-26
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',                  // 27-36
    150, 151, 152, 153, 154, 155, 156, 157, 158, 159,                  // 37-46 keypad 0-9
    138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,        // 47-58 F1-F12
    IK_ESCAPE,                                                         // 59
    '~', '-', '=',                                                     // 60-62
    IK_BACKSPACE, IK_TAB,                                              // 63-64
    '{', '}',                                                          // 65-66
    IK_ENTER,                                                          // 67
    ':', '"',                                                          // 68-69
    '\\', '\\',                                                        // 70-71
    ',', '.', '/',                                                     // 72-74
    IK_SPACE,                                                          // 75
    IK_INSERT, IK_DELETE, IK_HOME, IK_END,                             // 76-79
    IK_PAGEUP, IK_PAGEDOWN,                                            // 80-81
    IK_LEFT, IK_RIGHT, IK_UP, IK_DOWN,                                 // 82-85
    IK_KPSLASH, IK_KPSTAR, IK_KPMINUS, IK_KPPLUS,                      // 86-89
    IK_KPDOT, IK_KPENTER,                                              // 90-91
    IK_PRINTSCREEN, IK_PAUSE,                                          // 92-93
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // 94-114
    IK_SHIFT, IK_SHIFT,                                                // 115-116
    IK_CTRL, IK_CTRL,                                                  // 117-118
    IK_ALT, IK_ALT,                                                    // 119-120 (AltGr too)
    IK_WINDOWS, IK_WINDOWS,                                            // 121-122
    IK_MENU,                                                           // 123
    IK_SCROLLLOCK, IK_NUMLOCK, IK_CAPSLOCK,                            // 124-126
    0,                                                                 // 127
};
static_assert(KEY_A == 1 && KEY_0 == 27 && KEY_0_PAD == 37 && KEY_F1 == 47 && KEY_ESC == 59);
static_assert(KEY_SPACE == 75 && KEY_PRTSCR == 92 && KEY_PAUSE == 93);
static_assert(KEY_MODIFIERS == 115 && KEY_MENU == 123 && KEY_CAPSLOCK == 126 && KEY_MAX == 127);

// Held-key flags as this side believes them: marks repeats and makes every
// press end in exactly one release.
static uint8_t Shifties[NUM_SCANCODES];

// The last translation left the held-key flags agreeing with the key
// state: a poll that brings nothing new (no typed key, no transition, none
// lost) would push nothing.
static bool keys_settled = false;

void I_ResetKeyState() {
  std::memset(Shifties, 0, sizeof Shifties);
  keys_settled = false;
}

static bool IsModifier(int scancode) { return scancode >= KEY_MODIFIERS && scancode < KEY_MAX; }

static void PushKey(int scancode, uint32_t down, uint32_t repeat, uint32_t character) {
  InputEventEx ev{};
  ev.kind = IEK_KEYBOARD;
  ev.down = down;
  ev.repeat = repeat;
  ev.key = c_AllegroToVantorKey[scancode & 0x7f];
  // Characters beyond 16 bits do not fit the event: better none than a
  // different one.
  ev.character = character <= 0xffff ? static_cast<uint16_t>(character) : 0;
  I_EventExPush(&ev);
}

bool I_TranslateKeys(const KeyboardInput& in) {
  bool pressed_now[NUM_SCANCODES] = {};
  // Typed keys: a key already held is an automatic repeat.
  for (int i = 0; i < in.num_buffered; i++) {
    const int sc = in.buffered_scancodes[i];
    if (sc <= 0 || sc >= KEY_MAX) continue;
    PushKey(sc, 1, Shifties[sc] ? 1 : 0, in.buffered_chars ? in.buffered_chars[i] : 0);
    Shifties[sc] = 1;
    pressed_now[sc] = true;
  }
  // Transitions: modifiers never reach the key buffer, and releases are seen
  // here even when the key went up and down between two polls.
  for (int i = 0; i < in.num_transitions; i++) {
    const int sc = in.transitions[i] & 0x7f;
    const bool release = (in.transitions[i] & 0x80) != 0;
    if (sc == 0 || sc >= KEY_MAX) continue;
    if (!release) {
      if (IsModifier(sc) && !Shifties[sc]) {
        Shifties[sc] = 1;
        PushKey(sc, 1, 0, 0);
      }
    } else if (Shifties[sc]) {
      Shifties[sc] = 0;
      PushKey(sc, 0, 0, 0);
    }
  }
  // The key state catches whatever the transitions missed.
  if (!in.keystate) return false;
  for (int sc = KEY_MODIFIERS; sc < KEY_MAX; sc++)
    if (in.keystate[sc] && !Shifties[sc]) {
      Shifties[sc] = 1;
      PushKey(sc, 1, 0, 0);
    }
  // A key typed and let go before this poll is released by the next one.
  bool settled = true;
  for (int sc = 1; sc < KEY_MAX; sc++)
    if (Shifties[sc] && !in.keystate[sc]) {
      if (pressed_now[sc]) {
        settled = false;
        continue;
      }
      Shifties[sc] = 0;
      PushKey(sc, 0, 0, 0);
    }
  return settled;
}

// Transitions recorded by the library's keyboard thread, read by the main
// thread: a single-producer, single-consumer ring.
constexpr int TRANSITION_RING = 256;
static uint8_t transition_ring[TRANSITION_RING];
static std::atomic<unsigned> transition_head{0};
static std::atomic<unsigned> transition_tail{0};
static std::atomic<bool> transitions_lost{false};  // the ring was full
static int keyboard_installed = 0;

static void KeyboardCallback(int scancode) {
  const unsigned head = transition_head.load(std::memory_order_relaxed);
  if (head - transition_tail.load(std::memory_order_acquire) >= TRANSITION_RING) {
    transitions_lost.store(true, std::memory_order_relaxed);
    return;
  }
  transition_ring[head % TRANSITION_RING] = static_cast<uint8_t>(scancode);
  transition_head.store(head + 1, std::memory_order_release);
}
END_OF_FUNCTION(KeyboardCallback)

// The window's close button asks for an orderly quit; the library calls
// this from its own thread, so the main loop picks the request up.
static std::atomic<bool> close_requested{false};
static void CloseButtonCallback() { close_requested.store(true); }
END_OF_FUNCTION(CloseButtonCallback)

int I_StartupKeyboard() {
  if (keyboard_installed) return 1;
  if (!I_PlatformInstalled() || install_keyboard() != 0) return 0;
  I_ResetKeyState();
  keyboard_lowlevel_callback = KeyboardCallback;
  keyboard_installed = 1;
  return 1;
}

void I_GetEvent() {
  // Read before it is cleared: a poll with no request then leaves the flag,
  // which the library's thread shares, unwritten.
  if (close_requested.load(std::memory_order_relaxed) && close_requested.exchange(false)) COM_BufAddText("quit\n");
  if (!keyboard_installed || !I_PlatformInstalled()) return;
  poll_keyboard();
  int scancodes[64];
  uint32_t chars[64];
  int nbuf = 0;
  while (nbuf < 64 && keypressed()) {
    int sc = 0;
    const int c = ureadkey(&sc);
    scancodes[nbuf] = sc;
    chars[nbuf] = static_cast<uint32_t>(c);
    nbuf++;
  }
  uint8_t trans[TRANSITION_RING];
  int ntrans = 0;
  unsigned tail = transition_tail.load(std::memory_order_relaxed);
  const unsigned head = transition_head.load(std::memory_order_acquire);
  while (tail != head && ntrans < TRANSITION_RING) trans[ntrans++] = transition_ring[tail++ % TRANSITION_RING];
  transition_tail.store(tail, std::memory_order_release);
  // Nothing happened since a translation that left nothing pending: the
  // usual poll of a tic in which no key moved.
  if (nbuf == 0 && ntrans == 0 && keys_settled && !transitions_lost.load(std::memory_order_relaxed)) return;
  transitions_lost.store(false, std::memory_order_relaxed);

  KeyboardInput in{};
  in.buffered_scancodes = scancodes;
  in.buffered_chars = chars;
  in.num_buffered = nbuf;
  in.transitions = trans;
  in.num_transitions = ntrans;
  in.keystate = key;
  keys_settled = I_TranslateKeys(in);
}

// ---- Video ----------------------------------------------------------------

static const char* const c_WindowTitle = "Vantor 1.0a \"Roasted Parsnip\"";

// The mode in use, so a failed change can go back to it.
struct CurrentMode {
  int width, height, fullscreen;
};
static CurrentMode current_mode{0, 0, 0};
static PALETTE current_palette;
static bool have_palette = false;

// Presenting. On a desktop of 32 bits per pixel the screen takes that depth
// and each frame is converted once, through a table of the palette's 256
// colours, straight into the screen's lines: the library's own 8-to-32-bit
// conversion costs about twice as much. Elsewhere (an 8-bit display, other
// true-colour layouts) the screen has 8 bits and the library converts.
// Rows equal to what the window already shows are skipped, so a still
// screen (menus, pause, pages) costs a comparison instead of a conversion.
struct Presenter {
  int depth = 8;           // of the screen bitmap
  bool x_update = false;   // lines written directly, updated in one band
  uint32_t colour[256]{};  // palette index to screen pixel (true colour)
  std::vector<uint8_t> shown;  // the frame the window shows, row by row
  int shown_w = 0, shown_h = 0;  // 0: nothing known, every row is drawn
};
static Presenter presenter;

static int WantedDepth() { return desktop_color_depth() == 32 ? 32 : 8; }

// The colours of palette_color are the library's own for this mode: the
// same 6-to-8-bit expansion its conversion of an 8-bit screen uses, so both
// kinds of screen show identical pixels.
static void LoadColourTable() {
  if (presenter.depth == 8) return;
  for (int i = 0; i < PAL_SIZE; i++) presenter.colour[i] = static_cast<uint32_t>(palette_color[i]);
}

static void ConvertRow(uint32_t* __restrict out, const uint8_t* __restrict in, int width) {
  const uint32_t* const colour = presenter.colour;
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    uint64_t v;
    std::memcpy(&v, in + x, sizeof v);
    out[x + 0] = colour[v & 255];
    out[x + 1] = colour[(v >> 8) & 255];
    out[x + 2] = colour[(v >> 16) & 255];
    out[x + 3] = colour[(v >> 24) & 255];
    out[x + 4] = colour[(v >> 32) & 255];
    out[x + 5] = colour[(v >> 40) & 255];
    out[x + 6] = colour[(v >> 48) & 255];
    out[x + 7] = colour[v >> 56];
  }
  for (; x < width; x++) out[x] = colour[in[x]];
}

// Copies the rows of the frame that differ from what is shown (every row
// when `all`) to the screen, and remembers them as shown.
static void PresentRows(const uint8_t* frame, int pitch, int w, int h, bool all) {
  if (presenter.shown_w != w || presenter.shown_h != h) {
    presenter.shown.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    presenter.shown_w = w;
    presenter.shown_h = h;
    all = true;
  }
  int first = h, last = -1;
  acquire_screen();
  for (int y = 0; y < h; y++) {
    const uint8_t* row = frame + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    uint8_t* shown = presenter.shown.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    if (!all && std::memcmp(row, shown, static_cast<size_t>(w)) == 0) continue;
    if (row != shown) std::memcpy(shown, row, static_cast<size_t>(w));
    void* line = presenter.x_update ? screen->line[y] : reinterpret_cast<void*>(bmp_write_line(screen, y));
    if (presenter.depth == 8)
      std::memcpy(line, row, static_cast<size_t>(w));
    else
      ConvertRow(static_cast<uint32_t*>(line), row, w);
    if (first > y) first = y;
    last = y;
  }
#ifdef ALLEGRO_WITH_XWINDOWS
  if (presenter.x_update && last >= first) _xwin_update_screen(0, first, w, last - first + 1);
#endif
  if (!presenter.x_update) bmp_unwrite_line(screen);
  release_screen();
}

// After a mode set: what the new screen is, and that it shows nothing yet.
static void StartPresenting() {
  presenter.depth = bitmap_color_depth(screen);
  presenter.x_update = false;
#ifdef ALLEGRO_WITH_XWINDOWS
  presenter.x_update = gfx_driver && (gfx_driver->id == GFX_XWINDOWS || gfx_driver->id == GFX_XWINDOWS_FULLSCREEN);
#endif
  presenter.shown_w = presenter.shown_h = 0;
  LoadColourTable();
}

// The palette to the library, without its wait for a vertical retrace (a
// whole tic at worst once its timer runs, for a window that has no retrace
// to wait for). An 8-bit screen is repainted by the library; a true-colour
// one is repainted here from the frame it shows.
static void ApplyPalette() {
  set_palette_range(current_palette, 0, PAL_SIZE - 1, FALSE);
  if (presenter.depth == 8) return;
  LoadColourTable();
  if (presenter.shown_w > 0)
    PresentRows(presenter.shown.data(), presenter.shown_w, presenter.shown_w, presenter.shown_h, true);
}

static int LibrarySetMode(int card, int width, int height) { return set_gfx_mode(card, width, height, 0, 0); }
static I_GfxModeSetter gfx_mode_setter = LibrarySetMode;

void I_SetGfxModeSetter(I_GfxModeSetter setter) { gfx_mode_setter = setter ? setter : LibrarySetMode; }

static bool TrySetMode(int width, int height, int fullscreen) {
  request_refresh_rate(70);
  set_color_depth(WantedDepth());
  if (gfx_mode_setter(fullscreen ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED, width, height) != 0)
    return false;
  StartPresenting();
  return true;
}

static const char* KindName(int fullscreen) { return fullscreen ? "fullscreen" : "windowed"; }

// Larger sizes overflow the library's own size arithmetic.
constexpr int MAX_MODE_SIDE = 8192;

int I_SetVideoMode(int width, int height, int fullscreen) {
  if (width <= 0 || height <= 0 || !I_PlatformInstalled()) return 0;
  if (width > MAX_MODE_SIDE || height > MAX_MODE_SIDE) {
    std::fprintf(stderr, "I_SetVideoMode: %ux%u is too large\n", static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
    return 0;
  }
  fullscreen = fullscreen ? 1 : 0;
  int kind = fullscreen;
  if (!TrySetMode(width, height, kind)) {
    std::fprintf(stderr, "I_SetVideoMode: Failed to set %ux%u %s\n", static_cast<unsigned>(width),
                 static_cast<unsigned>(height), KindName(kind));
    kind = !kind;
    if (!TrySetMode(width, height, kind)) {
      std::fprintf(stderr, "I_SetVideoMode: Failed to fallback to %s\n", KindName(kind));
      // The library has left the old mode; go back to it, screens intact.
      if (current_mode.width > 0) {
        if (TrySetMode(current_mode.width, current_mode.height, current_mode.fullscreen)) {
          if (have_palette) ApplyPalette();
          std::fprintf(stderr, "I_SetVideoMode: Kept %ux%u %s\n", static_cast<unsigned>(current_mode.width),
                       static_cast<unsigned>(current_mode.height), KindName(current_mode.fullscreen));
        } else {
          current_mode = {0, 0, 0};
          I_VideoUnsetBuffer();
        }
      }
      return 0;
    }
  }
  I_VideoUnsetBuffer();
  I_VideoSetBuffer(width, height, width, nullptr);
  if (!vid.buffer) I_Error("I_SetVideoMode: no memory for the %dx%d screens", width, height);
  current_mode = {width, height, kind};
  if (have_palette) ApplyPalette();
  set_window_title(c_WindowTitle);
  set_close_button_callback(CloseButtonCallback);
  g_RefreshRate = get_refresh_rate();
  return 1;
}

int I_StartupGraphics() {
  if (!I_VideoPreInit()) return 0;
  if (!I_PlatformInstalled()) return 0;
  set_display_switch_mode(SWITCH_BACKGROUND);
  if (!I_VideoBefore320200Init()) return 0;
  if (!I_SetVideoMode(320, 200, 0)) return 0;
  return I_VideoPostInit();
}

// The standard modes of the old display adapters, offered when they fit the
// desktop: a window cannot list modes of its own.
static const struct {
  int width, height;
} c_StandardModes[] = {
    {320, 200}, {320, 240}, {320, 400}, {320, 480}, {360, 240}, {360, 480}, {400, 300},
    {512, 384}, {640, 350}, {640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1152, 864},
    {1280, 960}, {1280, 1024}, {1600, 1200},
};

void VID_PrepareModeList() {
  int desk_w = 0, desk_h = 0;
  if (I_PlatformInstalled()) {
    // Full-screen drivers may list their own 8-bit modes.
    const int drivers[] = {GFX_AUTODETECT_FULLSCREEN, 0};
    for (int i = 0; drivers[i]; i++) {
      GFX_MODE_LIST* list = get_gfx_mode_list(drivers[i]);
      if (!list) continue;
      for (int m = 0; m < list->num_modes; m++)
        if (list->mode[m].bpp == 8) VID_AddMode(list->mode[m].width, list->mode[m].height, 1);
      destroy_gfx_mode_list(list);
    }
    if (get_desktop_resolution(&desk_w, &desk_h) != 0) desk_w = desk_h = 0;
  }
  for (const auto& m : c_StandardModes)
    if (desk_w <= 0 || (m.width <= desk_w && m.height <= desk_h)) VID_AddMode(m.width, m.height, 1);
  VID_AddMode(320, 200, 1);
  VID_AddMode(320, 240, 1);
  VID_AddMode(640, 400, 1);
  VID_AddMode(640, 480, 1);
}

void I_SetPalette(const uint8_t* palette) {
  if (!palette) return;
  for (int i = 0; i < PAL_SIZE; i++) {
    current_palette[i].r = palette[i * 4 + 0] >> 2;
    current_palette[i].g = palette[i * 4 + 1] >> 2;
    current_palette[i].b = palette[i * 4 + 2] >> 2;
    current_palette[i].filler = 0;
  }
  have_palette = true;
  if (I_PlatformInstalled() && screen) ApplyPalette();
}

void I_FinishUpdate() {
  int width = 0, height = 0;
  const uint8_t* frame = I_VideoSoftBuffer(&width, &height);
  if (!frame || !I_PlatformInstalled() || !screen) return;
  const int w = width < SCREEN_W ? width : SCREEN_W;
  const int h = height < SCREEN_H ? height : SCREEN_H;
  PresentRows(frame, width, w, h, false);
}

void I_ShutdownGraphics() {
  if (!I_PlatformInstalled()) return;
  set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
  current_mode = {0, 0, 0};
  presenter.shown = {};
  presenter.shown_w = presenter.shown_h = 0;
}

int I_TextMode(int /*on*/) { return 1; }

// ---- Stubs ------------------------------------------------------------------

void I_StartFrame() {}
void I_UpdateNoBlit() {}
void I_StartupMouse() {}
void I_StartupMouse2() {}
void I_InitJoystick() {}
void I_UpdateJoysticks() {}
void I_ShutdownJoystick() {}
void joy_open() {}
void I_JoyScale() {}
void I_GetJoyEvent() {}
void I_Tactile(int, int, int) {}
