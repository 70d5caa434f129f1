// Presenting a frame through the platform layer (the palette conversion and
// the library's copy to the window) at 320x200, 640x400, 1280x1024 and
// 1920x1080, against a plain fill of the same frame in the same run. Needs
// a display as large as the largest mode:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-test/i_video_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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

void BM_Present(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  if (!started() || !I_SetVideoMode(w, h, 0)) {
    state.SkipWithError("no display for this mode");
    return;
  }
  drawPattern();
  for (auto _ : state) I_FinishUpdate();
  state.SetItemsProcessed(state.iterations() * w * h);
  state.counters["ns/pixel"] =
      benchmark::Counter(static_cast<double>(w) * h, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

#define MODES ->Args({320, 200})->Args({640, 400})->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Fill) MODES;
BENCHMARK(BM_Present) MODES;

}  // namespace
