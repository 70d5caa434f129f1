// 2D drawing and texture columns. A full-screen picture is timed against a
// plain fill of the same screen, and a sweep of texture columns against
// copying the same bytes from one flat block, both measured in the same run,
// so the ratios hold on a busy machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/i_util.h"
#include "render/r_data.h"
#include "render/screen.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace {

std::unique_ptr<uint8_t[]> buffer;

void setMode(int width, int height) {
  buffer.reset(new uint8_t[static_cast<size_t>(width) * height * 4]());
  vid.width = width;
  vid.height = height;
  vid.bytesperpixel = 1;
  vid.buffer = buffer.get();
  for (int i = 0; i < 5; i++) screens[i] = buffer.get() + static_cast<size_t>(width) * height * i;
  graphics_started = 1;
  SCR_SetScaleFields(true);
}

// Seconds per call of `draw`, over at least 50 calls and 100 ms.
template <typename Draw>
double secondsPer(Draw draw) {
  using Clock = std::chrono::steady_clock;
  int n = 0;
  const auto start = Clock::now();
  auto elapsed = Clock::duration::zero();
  while (n < 50 || elapsed < std::chrono::milliseconds(100)) {
    draw();
    benchmark::ClobberMemory();
    ++n;
    elapsed = Clock::now() - start;
  }
  return std::chrono::duration<double>(elapsed).count() / n;
}

void BM_FullScreenPicture(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  setMode(width, height);
  std::vector<uint8_t> pixels(320 * 200);
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<uint8_t>(i * 7);
  wadwriter::Bytes lump = wadwriter::makePatch(320, 200, pixels);
  V_CheckPatch(lump.data(), lump.size(), "BENCH");
  const Patch* patch = reinterpret_cast<const Patch*>(lump.data());
  for (auto _ : state) {
    V_DrawScaledPatch(0, 0, 0, patch);
    benchmark::ClobberMemory();
  }
  const double picture = secondsPer([&] { V_DrawScaledPatch(0, 0, 0, patch); });
  const double fill = secondsPer([&] { std::memset(screens[0], 3, static_cast<size_t>(width) * height); });
  state.counters["fills_per_picture"] = picture / fill;
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(BM_FullScreenPicture)->Args({320, 200})->Args({640, 400})->Args({1024, 768})->Unit(benchmark::kMicrosecond);

// A texture of four overlapping patches, composed once, then read column by
// column as the wall drawer does.
void BM_TextureColumns(benchmark::State& state) {
  if (!l_MainZone) l_MainZone = ZP_NewZone(32u << 20);
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    wadwriter::Archive a;
    wadwriter::Bytes pnames;
    wadwriter::put32(pnames, 1);
    wadwriter::putName8(pnames, "P");
    a.add("PNAMES", pnames);
    wadwriter::Bytes tex;
    wadwriter::put32(tex, 1);
    wadwriter::put32(tex, 8);
    wadwriter::putName8(tex, "WALL");
    wadwriter::put32(tex, 0);
    wadwriter::put16(tex, 256);
    wadwriter::put16(tex, 128);
    wadwriter::put32(tex, 0);
    wadwriter::put16(tex, 4);
    for (int i = 0; i < 4; i++) {
      wadwriter::put16(tex, i * 60 - 20);
      wadwriter::put16(tex, i * 10 - 5);
      wadwriter::put16(tex, 0);
      wadwriter::put16(tex, 1);
      wadwriter::put16(tex, 0);
    }
    a.add("TEXTURE1", tex);
    a.add("P", wadwriter::makeSolidPatch(96, 128, 9));
    const std::string path = "/tmp/vantor-video-bench-" + std::to_string(getpid()) + ".wad";
    a.write(path);
    W_LoadWadFile(path.c_str());
    unlink(path.c_str());
    R_LoadTextures();
  }
  R_GetColumn(0, 0);
  const int height = textures[0]->height;
  std::vector<uint8_t> sink(static_cast<size_t>(height));
  auto sweep = [&] {
    for (int x = 0; x < 1024; x++) std::memcpy(sink.data(), R_GetColumn(0, x), static_cast<size_t>(height));
  };
  for (auto _ : state) {
    sweep();
    benchmark::DoNotOptimize(sink.data());
  }
  // The same bytes from one block with no lookup at all.
  std::vector<uint8_t> flat(static_cast<size_t>(256) * height, 1);
  const double columns = secondsPer(sweep);
  const double plain = secondsPer([&] {
    for (int x = 0; x < 1024; x++)
      std::memcpy(sink.data(), flat.data() + static_cast<size_t>(x & 255) * height, static_cast<size_t>(height));
  });
  state.counters["plain_copies_per_sweep"] = columns / plain;
}
BENCHMARK(BM_TextureColumns)->Unit(benchmark::kMicrosecond);

}  // namespace
