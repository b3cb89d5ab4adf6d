// A shipped level played headless at a fixed frame time of 1/60 s from its first tap to
// its win (target: at least 1,000 times faster than real time, read off the
// "speedup" counter), and a level scene load (target: at most 15 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/ScriptedInput.h"
#include "platform/input/InputScript.h"
#include "platform/testing/Harness.h"
#include "puzzle/rules/LevelManager.h"

namespace cr {
namespace {

const std::string Assets = CELLRALLY_ASSETS_DIR;

void PlayLevelOneToItsWin(benchmark::State& state) {
  double gameSeconds = 0;
  std::unique_ptr<testing::Harness> run;
  for (auto _ : state) {
    state.PauseTiming();
    run.reset();  // the previous run's teardown is not timed
    run = std::make_unique<testing::Harness>(Assets);
    testing::Harness& h = *run;
    h.LoadBuildList();
    h.LoadBuildScene(1);
    bool won = false;
    LevelManager::instance()->winAction.Subscribe([&] { won = true; });
    PlayInputScript(InputScript::LoadFile(Assets + "/scripts/level_01_win.script"));
    state.ResumeTiming();
    const double start = h.engine().time().unscaledTime;
    if (!h.RunUntil([&] { return won; }, 300)) state.SkipWithError("level 1 was not won");
    gameSeconds += h.engine().time().unscaledTime - start;
  }
  state.counters["gameSeconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  // Game seconds per real second of the timed part.
  state.counters["speedup"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(PlayLevelOneToItsWin)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadLevelScene(benchmark::State& state) {
  testing::Harness h(Assets);
  h.LoadBuildList();
  const int index = int(state.range(0));
  for (auto _ : state) {
    if (!h.LoadBuildScene(index)) state.SkipWithError("the level did not load");
  }
}
BENCHMARK(LoadLevelScene)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cr

BENCHMARK_MAIN();
