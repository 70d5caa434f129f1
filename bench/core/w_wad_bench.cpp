// Lump lookups over an archive of 5000 lumps, in both archive layers. Each
// lookup benchmark also reports how many times faster it is than a plain
// newest-first scan of the directory measured in the same run.
#include <benchmark/benchmark.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/w_wad.h"
#include "core/w_wadex.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace {

constexpr int kLumps = 5000;

std::vector<std::string> names;

void setUp() {
  if (l_MainZone) return;
  l_MainZone = ZP_NewZone(64u << 20);
  WX_Init();
  wadwriter::Archive archive;
  char name[16];
  for (int i = 0; i < kLumps; i++) {
    // Names alike in most characters, as in real archives (map lumps,
    // sprite frames), which is what a weak hash would suffer from.
    snprintf(name, sizeof name, "LMP%05d", i);
    names.emplace_back(name);
    archive.add(name, wadwriter::Bytes(4, static_cast<uint8_t>(i)));
  }
  const std::string path = "/tmp/vantor-wad-bench-" + std::to_string(getpid()) + ".wad";
  archive.write(path);
  W_LoadWadFile(path.c_str());
  unlink(path.c_str());  // the open handles keep it readable
}

// Steps through the names in a scattered order.
unsigned next(unsigned& i) {
  i = (i + 7919u) % kLumps;
  return i;
}

// The directory walk that lookups would cost without an index.
int scanForName(const char* name) {
  for (int lump = W_GetWadForNum(0)->numlumps - 1; lump >= 0; lump--)
    if (strncasecmp(W_GetEntry(lump)->name, name, 8) == 0) return lump;
  return -1;
}

template <typename Lookup>
double secondsFor(Lookup lookup, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; i++) benchmark::DoNotOptimize(lookup(names[(static_cast<unsigned>(i) * 7919u) % kLumps].c_str()));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Lookup>
void reportAgainstScan(benchmark::State& state, Lookup lookup) {
  const int count = 500;
  const double scan = secondsFor(scanForName, count);
  const double indexed = secondsFor(lookup, count);
  state.counters["speedup_vs_scan"] = indexed > 0 ? scan / indexed : 0;
}

void BM_CheckNumForName(benchmark::State& state) {
  setUp();
  unsigned i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(W_CheckNumForName(names[next(i)].c_str()));
  reportAgainstScan(state, W_CheckNumForName);
}
BENCHMARK(BM_CheckNumForName);

void BM_CheckNumForNameMissing(benchmark::State& state) {
  setUp();
  for (auto _ : state) benchmark::DoNotOptimize(W_CheckNumForName("NOTTHERE"));
  reportAgainstScan(state, [](const char*) { return W_CheckNumForName("NOTTHERE"); });
}
BENCHMARK(BM_CheckNumForNameMissing);

void BM_CheckNumForNameFirst(benchmark::State& state) {
  setUp();
  unsigned i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(W_CheckNumForNameFirst(names[next(i)].c_str()));
  reportAgainstScan(state, W_CheckNumForNameFirst);
}
BENCHMARK(BM_CheckNumForNameFirst);

void BM_EntryForName(benchmark::State& state) {
  setUp();
  unsigned i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(WX_EntryForName(nullptr, names[next(i)].c_str(), 0));
  reportAgainstScan(state, [](const char* name) { return WX_EntryForName(nullptr, name, 0); });
}
BENCHMARK(BM_EntryForName);

void BM_DirectoryScan(benchmark::State& state) {
  setUp();
  unsigned i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(scanForName(names[next(i)].c_str()));
}
BENCHMARK(BM_DirectoryScan);

}  // namespace
