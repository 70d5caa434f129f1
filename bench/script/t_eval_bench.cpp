// Speed of the script evaluator: statements per second of a loop-heavy
// level script, and how many times slower one script statement is than the
// same arithmetic written in C++ and measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "core/command.h"
#include "core/z_zone.h"
#include "play/p_info.h"
#include "script/t_parse.h"
#include "script/t_script.h"

namespace {

constexpr int kPasses = 20000;
// Four statements per pass: the for statement, two assignments, the brace.
constexpr int kStatementsPerPass = 4;

const std::string kScript =
    "int i; int s = 0; int t = 0;\n"
    "for (i = 0, i < " + std::to_string(kPasses) + ", i++) { s = s + i * 3 % 7; t = (t + s) & 1023; }\n";

void setUp() {
  static bool ready = false;
  if (ready) return;
  l_MainZone = ZP_NewZone(64u << 20);
  COM_Init();
  T_Init();
  ready = true;
}

void runScript() {
  Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);
  P_ClearLevelInfo();
  levelscript.data = static_cast<char*>(Z_Malloc(kScript.size() + 1, PU_LEVEL, nullptr));
  std::memcpy(levelscript.data, kScript.c_str(), kScript.size() + 1);
  info_scripts = 1;
  T_PreprocessScripts();
}

volatile int sink;

double nativeSeconds() {
  const auto start = std::chrono::steady_clock::now();
  for (int repeat = 0; repeat < 100; repeat++) {
    int s = 0, t = 0;
    for (volatile int i = 0; i < kPasses; i++) {
      s = s + i * 3 % 7;
      t = (t + s) & 1023;
    }
    sink = t;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 100;
}

void BM_LoopScript(benchmark::State& state) {
  setUp();
  double scriptSeconds = 0;
  int runs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    runScript();
    scriptSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    runs++;
  }
  const double perRun = scriptSeconds / runs;
  state.counters["statements_per_second"] = kPasses * kStatementsPerPass / perRun;
  state.counters["times_slower_than_native"] = perRun / nativeSeconds();
}
BENCHMARK(BM_LoopScript)->Unit(benchmark::kMillisecond);

}  // namespace


