// Monster speed: game tics of the arena crowded with awake monsters of
// every kind that fight each other and the player (their health raised so
// that the crowd stays awake). Reports tics per second, the time one monster
// costs per tic, and that cost as a number of plain position checks timed
// in the same run, so the figure holds on a busy machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "p_arena.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_AwakeMonsters(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // The same crowding at every count: the room grows with the crowd.
  const int size = static_cast<int>(4096 * std::sqrt(count / 1000.0)) & ~63;
  if (!l_MainZone) Z_Init();
  if (!arena::loadArena(size)) {
    state.SkipWithError("the arena did not load");
    return;
  }
  MapThing start{};
  MapObject* player = arena::spawnPlayer(size, start);
  std::mt19937 rng(99);
  const std::vector<MapObject*> monsters = arena::populate(size, count, rng, player, 1000000);
  for (int i = 0; i < 35; ++i) P_Ticker();

  const auto loopstart = Clock::now();
  for (auto _ : state) P_Ticker();
  const double tics = static_cast<double>(state.iterations());
  const double ticseconds = std::chrono::duration<double>(Clock::now() - loopstart).count() / tics;

  // The plain measure: one position check of every monster where it stands.
  int sink = 0;
  constexpr int passes = 5;
  const auto plainstart = Clock::now();
  for (int p = 0; p < passes; ++p)
    for (MapObject* mo : monsters) sink += P_CheckPosition(mo, mo->x, mo->y);
  benchmark::DoNotOptimize(sink);
  const double checkseconds =
      std::chrono::duration<double>(Clock::now() - plainstart).count() / (passes * static_cast<double>(monsters.size()));

  int awake = 0;
  for (const MapObject* mo : monsters) awake += !P_MobjRemoved(mo) && mo->target && mo->health > 0;
  const double permonster = ticseconds / static_cast<double>(monsters.size());
  state.counters["tics_per_s"] = benchmark::Counter(tics, benchmark::Counter::kIsRate);
  state.counters["us_per_monster_tic"] = permonster * 1e6;
  state.counters["checks_per_monster_tic"] = permonster / checkseconds;
  state.counters["monsters"] = static_cast<double>(monsters.size());
  state.counters["awake"] = awake;
}
BENCHMARK(BM_AwakeMonsters)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
