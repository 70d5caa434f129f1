// Presenting a frame through the platform layer at 320x200, 640x400,
// 1280x1024 and 1920x1080, against a plain fill of the same frame and
// against what the display itself costs, in the same run:
//   BM_Present           a frame that changed everywhere, as in play
//   BM_PresentSynced     the same, waiting until the display has copied it
//   BM_PresentStill      the same frame again (menus, pause, pages)
//   BM_LibraryConversion the library converting an 8-bit screen itself, one
//                        line update per line (the way frames went before),
//                        and BM_LibraryConversionSynced waiting as above
//   BM_DisplayCopy       a bare shared-memory image put of the frame's size
//                        and the wait for it: what no path can go below
// Times are wall-clock times. The label tells the screen's depth and
// whether the display shares memory.
// Needs a display as large as the largest mode:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/i_video_bench
#include <benchmark/benchmark.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <allegro.h>
#include <xalleg.h>

#include "platform/i_system.h"
#include "platform/i_util.h"
#include "platform/i_video.h"

namespace {

bool started() {
  static const bool ok = [] {
    if (!std::getenv("DISPLAY")) return false;
    if (!I_StartupPlatform() || !I_StartupGraphics()) return false;
    std::vector<uint8_t> palette(256 * 4);
    for (int i = 0; i < 256; ++i) {
      palette[i * 4 + 0] = static_cast<uint8_t>(i);
      palette[i * 4 + 1] = static_cast<uint8_t>(255 - i);
      palette[i * 4 + 2] = static_cast<uint8_t>(i * 7);
    }
    I_SetPalette(palette.data());
    return true;
  }();
  return ok;
}

// A frame of varied indices, as drawing leaves it.
void drawPattern() {
  int w = 0, h = 0;
  uint8_t* frame = I_VideoSoftBuffer(&w, &h);
  if (!frame) return;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) frame[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(x * 3 + y * 5);
}

// Changes one pixel of every row: every row must be presented again, as
// after a frame of play.
void touchEveryRow() {
  int w = 0, h = 0;
  uint8_t* frame = I_VideoSoftBuffer(&w, &h);
  for (int y = 0; y < h; ++y) frame[static_cast<size_t>(y) * w + (y % w)] ^= 1;
}

// Waits until the display has done everything asked of it so far.
void waitForDisplay() {
  acquire_screen();
  XSync(_xwin.display, False);
  release_screen();
}

std::string label() {
  return std::to_string(bitmap_color_depth(screen)) + "-bit screen" + (_xwin.use_shm ? ", shared memory" : "") +
         (_xwin.matching_formats ? ", window's format" : "");
}

void perPixel(benchmark::State& state, int w, int h) {
  state.SetItemsProcessed(state.iterations() * w * h);
  state.counters["ns/pixel"] = benchmark::Counter(static_cast<double>(w) * h,
                                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bool setMode(benchmark::State& state, int& w, int& h) {
  w = static_cast<int>(state.range(0));
  h = static_cast<int>(state.range(1));
  if (!started() || !I_SetVideoMode(w, h, 0)) {
    state.SkipWithError("no display for this mode");
    return false;
  }
  drawPattern();
  I_FinishUpdate();
  waitForDisplay();
  return true;
}

// A frame that changed everywhere; synced waits after each one until the
// display has copied it.
template <bool synced>
void BM_Present(benchmark::State& state) {
  int w, h;
  if (!setMode(state, w, h)) return;
  for (auto _ : state) {
    touchEveryRow();
    I_FinishUpdate();
    if (synced) waitForDisplay();
  }
  waitForDisplay();
  perPixel(state, w, h);
  state.SetLabel(label());
}

void BM_PresentStill(benchmark::State& state) {
  int w, h;
  if (!setMode(state, w, h)) return;
  for (auto _ : state) I_FinishUpdate();
  waitForDisplay();
  perPixel(state, w, h);
  state.SetLabel(label());
}

template <bool synced>
void BM_LibraryConversion(benchmark::State& state) {
  int w, h;
  if (!setMode(state, w, h)) return;
  PALETTE palette;
  get_palette(palette);
  set_color_depth(8);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0) {
    state.SkipWithError("no 8-bit screen for this mode");
    return;
  }
  set_palette_range(palette, 0, PAL_SIZE - 1, FALSE);
  int fw = 0, fh = 0;
  const uint8_t* frame = I_VideoSoftBuffer(&fw, &fh);
  for (auto _ : state) {
    touchEveryRow();
    acquire_screen();
    for (int y = 0; y < h; y++)
      std::memcpy(reinterpret_cast<void*>(bmp_write_line(screen, y)), frame + static_cast<size_t>(y) * fw,
                  static_cast<size_t>(w));
    bmp_unwrite_line(screen);
    release_screen();
    if (synced) waitForDisplay();
  }
  waitForDisplay();
  perPixel(state, w, h);
  state.SetLabel(label());
  // The platform layer's own screen again for what follows.
  I_SetVideoMode(w, h, 0);
}

void BM_DisplayCopy(benchmark::State& state) {
  int w, h;
  if (!setMode(state, w, h)) return;
  acquire_screen();
  Display* display = _xwin.display;
  XShmSegmentInfo info{};
  XImage* image = XShmCreateImage(display, _xwin.visual, _xwin.window_depth, ZPixmap, nullptr, &info, w, h);
  bool attached = false;
  if (image) {
    info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
    if (info.shmid >= 0) {
      info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
      info.readOnly = False;
      attached = info.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &info);
      XSync(display, False);
      shmctl(info.shmid, IPC_RMID, nullptr);
    }
  }
  release_screen();
  if (!attached) {
    state.SkipWithError("the display shares no memory");
    if (image) XDestroyImage(image);
    return;
  }
  std::memset(image->data, 0x55, static_cast<size_t>(image->bytes_per_line) * h);
  for (auto _ : state) {
    acquire_screen();
    XShmPutImage(display, _xwin.window, _xwin.gc, image, 0, 0, 0, 0, w, h, False);
    XSync(display, False);
    release_screen();
  }
  acquire_screen();
  XShmDetach(display, &info);
  XSync(display, False);
  shmdt(info.shmaddr);
  image->data = nullptr;
  XDestroyImage(image);
  release_screen();
  perPixel(state, w, h);
  state.SetLabel(std::to_string(_xwin.window_depth) + "-bit window");
}

void BM_Fill(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(1));
  std::vector<uint8_t> frame(n);
  uint8_t v = 0;
  for (auto _ : state) {
    std::memset(frame.data(), v++, n);
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

#define MODES \
  ->Args({320, 200})->Args({640, 400})->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMicrosecond)->UseRealTime()
BENCHMARK(BM_Fill) MODES;
BENCHMARK(BM_Present<false>)->Name("BM_Present") MODES;
BENCHMARK(BM_Present<true>)->Name("BM_PresentSynced") MODES;
BENCHMARK(BM_PresentStill) MODES;
BENCHMARK(BM_LibraryConversion<false>) MODES;
BENCHMARK(BM_LibraryConversion<true>)->Name("BM_LibraryConversionSynced") MODES;
BENCHMARK(BM_DisplayCopy) MODES;

}  // namespace
