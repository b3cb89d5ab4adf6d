// A shipped level played headless at a fixed frame time of 1/60 s, and a level scene
// load, each against a baseline measured in the same run:
// - the playthrough runs level 1's winning script for 90 game seconds, as
//   `cellrally --headless --script assets/scripts/level_01_win.script --seconds 90`
//   does, so the result panel is up for most of it; "speedup" is game seconds per real
//   second (target: at least 5,000), with "toWin" and "afterWin" for the two parts;
// - a level load is timed against a raw JSON parse of its files: the scene file and every
//   JSON file it names, and those name in turn (templates, materials, sounds, sprites),
//   read and parsed in the same iteration (target: at most 3):
//   - LoadLevelScene is a load as a level change does it, its files already read once
//     (templates, materials and sounds come from the asset cache): "vsParse" is its
//     ratio to parsing its files, and "vsSceneFile" to parsing the scene file alone,
//     the one file such a load still reads;
//   - LoadLevelSceneCold is the first load after a boot: a fresh engine and nothing
//     cached but the synthesised sounds (the sound cache folder is kept, as a player's
//     is), so it reads every one of its files; "vsParse" is its ratio to parsing them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/ScriptedInput.h"
#include "platform/audio/SoundCache.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Codec.h"
#include "platform/testing/Harness.h"
#include "platform/testing/TempFolder.h"
#include "puzzle/rules/LevelManager.h"

namespace cr {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
const std::string Assets = CELLRALLY_ASSETS_DIR;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void PlayLevelOneForNinetySeconds(benchmark::State& state) {
  constexpr double kGameSeconds = 90;
  double toWinReal = 0, toWinGame = 0, afterReal = 0, afterGame = 0;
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
    const auto start = Clock::now();
    const double gameStart = h.engine().time().unscaledTime;
    if (!h.RunUntil([&] { return won; }, kGameSeconds)) state.SkipWithError("level 1 was not won");
    const auto win = Clock::now();
    const double gameWin = h.engine().time().unscaledTime;
    h.RunSeconds(kGameSeconds - (gameWin - gameStart));
    const auto end = Clock::now();
    toWinReal += Seconds(win - start);
    toWinGame += gameWin - gameStart;
    afterReal += Seconds(end - win);
    afterGame += h.engine().time().unscaledTime - gameWin;
  }
  state.counters["speedup"] = (toWinGame + afterGame) / (toWinReal + afterReal);
  state.counters["toWin"] = toWinGame / toWinReal;
  state.counters["afterWin"] = afterGame / afterReal;
}
BENCHMARK(PlayLevelOneForNinetySeconds)->Unit(benchmark::kMillisecond)->UseRealTime();

// `file` and every JSON file under the asset folder that it names, and theirs in turn.
void CollectSceneFiles(const fs::path& file, std::set<fs::path>& files) {
  if (!files.insert(file).second) return;
  std::ifstream in(file);
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::vector<const nlohmann::json*> stack{&doc};
  while (!stack.empty()) {
    const nlohmann::json* j = stack.back();
    stack.pop_back();
    if (j->is_string()) {
      const std::string& name = j->get_ref<const std::string&>();
      const fs::path named = Assets + "/" + name;
      if (name.ends_with(".json") && fs::is_regular_file(named)) CollectSceneFiles(named, files);
    }
    if (j->is_structured())
      for (const nlohmann::json& child : *j) stack.push_back(&child);
  }
}

size_t ParseFiles(const std::set<fs::path>& files) {
  size_t nodes = 0;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nodes += nlohmann::json::parse(text.str()).size();
  }
  return nodes;
}

// The counters both loads print: how many files, the parse's time, and the ratio.
void ReportAgainstParse(benchmark::State& state, const std::set<fs::path>& files, double loadSeconds,
                        double parseSeconds) {
  state.counters["files"] = double(files.size());
  state.counters["parseMs"] = 1e3 * parseSeconds / double(state.iterations());
  state.counters["vsParse"] = loadSeconds / parseSeconds;
}

void LoadLevelScene(benchmark::State& state) {
  testing::Harness h(Assets);
  h.LoadBuildList();
  const int index = int(state.range(0));
  const fs::path sceneFile = Assets + "/" + h.scenes().buildList().at(index);
  std::set<fs::path> files;
  CollectSceneFiles(sceneFile, files);
  h.LoadBuildScene(index);  // the first load fills the asset cache, as a boot does
  double loadSeconds = 0, parseSeconds = 0, sceneFileSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ParseFiles(files));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(ParseFiles({sceneFile}));
    const auto t2 = Clock::now();
    if (!h.LoadBuildScene(index)) state.SkipWithError("the level did not load");
    const auto t3 = Clock::now();
    parseSeconds += Seconds(t1 - t0);
    sceneFileSeconds += Seconds(t2 - t1);
    loadSeconds += Seconds(t3 - t2);
    state.SetIterationTime(Seconds(t3 - t2));
  }
  ReportAgainstParse(state, files, loadSeconds, parseSeconds);
  state.counters["vsSceneFile"] = loadSeconds / sceneFileSeconds;
}
BENCHMARK(LoadLevelScene)->DenseRange(1, 10, 3)->Unit(benchmark::kMillisecond)->UseManualTime();

void LoadLevelSceneCold(benchmark::State& state) {
  const test::TempFolder soundCache;
  SoundCache::SetFolder(soundCache.Path());
  const int index = int(state.range(0));
  std::set<fs::path> files;
  {
    testing::Harness h(Assets);
    h.LoadBuildList();
    CollectSceneFiles(Assets + "/" + h.scenes().buildList().at(index), files);
    h.LoadBuildScene(index);  // synthesises its sounds into the cache folder
  }
  double loadSeconds = 0, parseSeconds = 0;
  for (auto _ : state) {
    // A boot's engine and empty asset cache, made and torn down outside the times.
    auto h = std::make_unique<testing::Harness>(Assets);
    h->LoadBuildList();
    ForgetCachedAssets();
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ParseFiles(files));
    const auto t1 = Clock::now();
    if (!h->LoadBuildScene(index)) state.SkipWithError("the level did not load");
    const auto t2 = Clock::now();
    parseSeconds += Seconds(t1 - t0);
    loadSeconds += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
    h.reset();
  }
  SoundCache::SetFolder({});
  ReportAgainstParse(state, files, loadSeconds, parseSeconds);
}
BENCHMARK(LoadLevelSceneCold)->DenseRange(1, 10, 3)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace cr

BENCHMARK_MAIN();
