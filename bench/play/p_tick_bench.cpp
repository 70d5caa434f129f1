// Play speed on a crowded generated level: whole game tics (every object
// steps, then the ticker runs the ring) and single position checks. Each run
// also times a plain pass of the same work without the blockmap (every tic:
// one naive scan of all objects per object moved; every check: one scan of
// all objects), and reports how many such passes one tic or check costs, so
// the figure holds on a busy machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/d_main.h"
#include "play/info.h"
#include "mapwriter.h"
#include "play/p_map.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_defs.h"
#include "core/z_zone.h"

namespace {

constexpr Fixed U = FRACUNIT;
constexpr int ROOMS = 8;
constexpr int SIZE = 256;

wadwriter::Map gridMap() {
  wadwriter::Map m;
  for (int j = 0; j < ROOMS; ++j) {
    for (int i = 0; i < ROOMS; ++i) {
      const int s = m.addSector({((i + j) % 3) * 8, 160});
      const int x = i * SIZE, y = j * SIZE;
      m.addRect(s, x, y, x + SIZE, y + SIZE);
      m.addHole(s, {{x + 112, y + 112}, {x + 112, y + 144}, {x + 144, y + 144}, {x + 144, y + 112}});
    }
  }
  return m;
}

void loadLevel() {
  if (!l_MainZone) Z_Init();
  gamemode = 2;
  wadwriter::Archive a;
  wadwriter::addTextures(a, {"WALL", "SKY1"});
  a.marker("F_START");
  for (const char* f : {"FLOOR", "CEIL", "F_SKY1"}) a.add(f, wadwriter::makeFlat(4));
  a.marker("F_END");
  wadwriter::addMap(a, "MAP01", gridMap());
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vantor-ptick-" + std::to_string(getpid()) + ".wad")).string();
  a.write(path);
  P_SetupLevel(1, 1, 0, path.c_str());
  std::remove(path.c_str());
}

std::vector<MapObject*> crowd(int count, std::mt19937& rng) {
  loadLevel();
  const int32_t kinds[] = {MT_POSSESSED, MT_TROOP, MT_SERGEANT, MT_BARREL, MT_CLIP, MT_MISC10};
  std::vector<MapObject*> objects;
  while (static_cast<int>(objects.size()) < count) {
    const Fixed x = static_cast<Fixed>(24 + rng() % (ROOMS * SIZE - 48)) * U;
    const Fixed y = static_cast<Fixed>(24 + rng() % (ROOMS * SIZE - 48)) * U;
    MapObject* mo = P_SpawnMobj(x, y, SPAWN_ONFLOOR, kinds[rng() % std::size(kinds)]);
    if (P_CheckPosition(mo, mo->x, mo->y))
      objects.push_back(mo);
    else
      P_RemoveMobj(mo);
  }
  return objects;
}

// The blockmap-free way to find what overlaps a box: look at every object.
int naiveOverlaps(const std::vector<MapObject*>& objects, const MapObject* mover, Fixed x, Fixed y) {
  int hits = 0;
  for (const MapObject* other : objects) {
    const Fixed reach = other->radius + mover->radius;
    hits += other != mover && std::abs(other->x - x) < reach && std::abs(other->y - y) < reach;
  }
  return hits;
}

using Clock = std::chrono::steady_clock;

void BM_CrowdedTic(benchmark::State& state) {
  std::mt19937 rng(7);
  std::vector<MapObject*> objects = crowd(static_cast<int>(state.range(0)), rng);
  const auto loopstart = Clock::now();
  for (auto _ : state) {
    for (MapObject* mo : objects) {
      const Fixed dx = static_cast<Fixed>(rng() % 17) * U - 8 * U;
      const Fixed dy = static_cast<Fixed>(rng() % 17) * U - 8 * U;
      P_TryMove(mo, mo->x + dx, mo->y + dy, false);
    }
    P_Ticker();
  }
  const double tics = static_cast<double>(state.iterations());
  const double ticseconds = std::chrono::duration<double>(Clock::now() - loopstart).count() / tics;

  // The plain pass: one naive scan per object moved.
  int sink = 0;
  const auto plainstart = Clock::now();
  constexpr int passes = 20;
  for (int p = 0; p < passes; ++p)
    for (const MapObject* mo : objects) sink += naiveOverlaps(objects, mo, mo->x + U, mo->y);
  benchmark::DoNotOptimize(sink);
  const double plainseconds = std::chrono::duration<double>(Clock::now() - plainstart).count() / passes;

  state.counters["tics_per_s"] = benchmark::Counter(tics, benchmark::Counter::kIsRate);
  state.counters["naive_passes_per_tic"] = ticseconds / plainseconds;
  state.counters["objects"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_CrowdedTic)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

void BM_PositionCheck(benchmark::State& state) {
  std::mt19937 rng(11);
  std::vector<MapObject*> objects = crowd(static_cast<int>(state.range(0)), rng);
  size_t k = 0;
  const auto loopstart = Clock::now();
  for (auto _ : state) {
    MapObject* mo = objects[k++ % objects.size()];
    benchmark::DoNotOptimize(P_CheckPosition(mo, mo->x + 4 * U, mo->y - 4 * U));
  }
  const double checks = static_cast<double>(state.iterations());
  const double checkseconds = std::chrono::duration<double>(Clock::now() - loopstart).count() / checks;

  // Time the same number of naive scans to give the ratio.
  int sink = 0;
  const auto plainstart = Clock::now();
  const size_t scans = 2000;
  for (size_t i = 0; i < scans; ++i) {
    const MapObject* mo = objects[i % objects.size()];
    sink += naiveOverlaps(objects, mo, mo->x + 4 * U, mo->y - 4 * U);
  }
  benchmark::DoNotOptimize(sink);
  const double scanseconds = std::chrono::duration<double>(Clock::now() - plainstart).count() / scans;
  state.counters["checks_per_s"] = benchmark::Counter(checks, benchmark::Counter::kIsRate);
  state.counters["naive_scans_per_check"] = checkseconds / scanseconds;
}
BENCHMARK(BM_PositionCheck)->Arg(200)->Arg(800);

}  // namespace
