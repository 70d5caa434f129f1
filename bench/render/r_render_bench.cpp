// Renderer speed: a fixed camera path through a generated map of many
// sectors, drawn at 320x200, 640x400 and 1280x800. Each run also times a
// plain fill of the same frame size and reports how many fills one frame
// costs, so the figure holds on a busy machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "r_world.h"

namespace {

// A 6 x 6 grid of 256-unit rooms, each with its own floor, ceiling, light
// and flats and a pillar in the middle; neighbours meet on two-sided lines,
// so the view shows upper and lower walls and many planes.
wadwriter::Map gridMap() {
  wadwriter::Map m;
  constexpr int n = 6, size = 256;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      wadwriter::MapSector sec;
      sec.floorheight = ((i * 7 + j * 3) % 5) * 12;
      sec.ceilingheight = 128 + ((i * 5 + j * 11) % 4) * 16;
      sec.floorpic = rworld::flatName(20 + (i + j) % 8);
      sec.ceilingpic = (i + j) % 5 == 0 ? "F_SKY1" : rworld::flatName(40 + (i * j) % 8);
      sec.lightlevel = 96 + ((i + 2 * j) % 6) * 24;
      const int s = m.addSector(sec);
      const int x = i * size, y = j * size;
      m.addRect(s, x, y, x + size, y + size, (i + j) & 1 ? "WALL1" : "WALL2");
      const int c = size / 2, p = 24;
      m.addHole(s, {{x + c - p, y + c - p}, {x + c - p, y + c + p}, {x + c + p, y + c + p}, {x + c + p, y + c - p}},
                "WALL3");
    }
  }
  return m;
}

struct Pose {
  int x, y;
  double degrees;
};

// 64 poses on a circle inside the grid, looking along the path.
std::vector<Pose> cameraPath() {
  std::vector<Pose> path;
  for (int k = 0; k < 64; ++k) {
    const double a = k * 2 * M_PI / 64;
    const int x = static_cast<int>(768 + 560 * std::cos(a));
    const int y = static_cast<int>(768 + 560 * std::sin(a));
    path.push_back({x, y, std::fmod(a * 180 / M_PI + 90, 360.0)});
  }
  return path;
}

rworld::World& world() {
  static rworld::World* w = [] {
    auto* made = new rworld::World;
    made->setTextures({rworld::solidTexture("WALL1", 10), rworld::solidTexture("WALL2", 11),
                       {"WALL3", 64, 128, [](int c, int r) { return static_cast<uint8_t>(60 + ((c ^ r) & 15)); }},
                       {"SKY1", 256, 128, [](int c, int) { return static_cast<uint8_t>(100 + c / 16); }}});
    made->setColormap([](int n, int c) { return static_cast<uint8_t>(n < 32 ? (c * (32 - n)) / 32 : 255 - c); });
    made->setMap(gridMap());
    skytexture = 4;
    return made;
  }();
  return *w;
}

void drawFrame(rworld::World& w, const Pose& pose) {
  const Subsector* sub = R_PointInSubsector(pose.x << FRACBITS, pose.y << FRACBITS);
  const int floor = sub && sub->sector ? sub->sector->floorheight >> FRACBITS : 0;
  Player* p = w.placePlayer(pose.x, pose.y, floor + 41, pose.degrees);
  activeylookup = ylookup;
  R_RenderPlayerView(p);
}

void BM_RenderPath(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  rworld::World& w = world();
  w.setMode(width, height);
  const std::vector<Pose> path = cameraPath();
  using Clock = std::chrono::steady_clock;
  size_t frame = 0;
  const auto loopstart = Clock::now();
  for (auto _ : state) {
    drawFrame(w, path[frame++ % path.size()]);
    benchmark::ClobberMemory();
  }
  const double rendered = static_cast<double>(state.iterations());
  const double frameseconds = std::chrono::duration<double>(Clock::now() - loopstart).count() / rendered;

  // The plain fill of the same frame, timed now in the same run.
  int fills = 0;
  const auto start = Clock::now();
  auto elapsed = Clock::duration::zero();
  while (fills < 50 || elapsed < std::chrono::milliseconds(200)) {
    std::memset(w.frame.data(), fills & 255, w.frame.size());
    benchmark::DoNotOptimize(w.frame.data());
    benchmark::ClobberMemory();
    ++fills;
    elapsed = Clock::now() - start;
  }
  const double fillseconds = std::chrono::duration<double>(elapsed).count() / fills;

  state.counters["fps"] = benchmark::Counter(rendered, benchmark::Counter::kIsRate);
  state.counters["fill_fps"] = 1.0 / fillseconds;
  // How many plain fills one rendered frame costs.
  state.counters["fills_per_frame"] = frameseconds / fillseconds;
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}

BENCHMARK(BM_RenderPath)->Args({320, 200})->Args({640, 400})->Args({1280, 800})->Unit(benchmark::kMillisecond);

}  // namespace
