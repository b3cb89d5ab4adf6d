// Frame loop, teardown and scene loading costs. Targets: one frame with 1,000 live
// objects and 1,000 waiting routines in at most 8 us; tearing down N objects that each
// own a routine grows linearly ("perDoubling", the time for N against the time for N/2
// measured in the same iterations, at most 2); 100 objects with routines made and
// destroyed in a frame among 100,000 cost little more than a frame without them
// ("vsQuiet"); a 2,000-object scene file loads in at most 20 ms.
//
// Teardown is measured twice. Warm, as a game tears down a scene it has just run: an
// object's teardown reads about 0.65 KB, so the objects outgrow one cache level after
// another, and the doubling at which they outgrow the part of the last-level cache
// that this machine leaves us costs more than twice (which doubling that is moves
// with the machine's load). From memory, with the caches emptied before each size:
// both sizes start alike, so the ratio is how the work itself grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/loop/Routine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/testing/Harness.h"

namespace cr {
namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  float speed = 90;
  void Update() override { angle += speed * Time::deltaTime(); }
  Routine Idle() {
    for (;;) co_await WaitSeconds(3600);
  }
};

CR_REGISTER_TYPES(BenchSpinner) {
  RegisterComponent<Spinner>("BenchSpinner").Field("angle", &Spinner::angle).Field("speed", &Spinner::speed);
}

void FrameWithObjectsAndRoutines(benchmark::State& state) {
  testing::Harness h;
  for (int i = 0; i < 1000; ++i) {
    auto* s = h.world().NewObject("Spinner " + std::to_string(i))->AddComponent<Spinner>();
    s->StartRoutine(s->Idle());
  }
  h.Step();
  for (auto _ : state) h.engine().Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FrameWithObjectsAndRoutines)->Unit(benchmark::kMicrosecond);

using Clock = std::chrono::steady_clock;

void AddSpinners(testing::Harness& h, int count, std::vector<Object*>* made = nullptr) {
  for (int i = 0; i < count; ++i) {
    Object* o = h.world().NewObject("Spinner");
    auto* s = o->AddComponent<Spinner>();
    s->StartRoutine(s->Idle());
    if (made) made->push_back(o);
  }
}

// Writes over more memory than the caches hold, so nothing measured next is in them.
void EmptyCaches() {
  static std::vector<char> junk(std::size_t(96) << 20);
  for (std::size_t i = 0; i < junk.size(); i += 64) junk[i] = char(junk[i] + 1);
  benchmark::ClobberMemory();
}

enum class Caches { Warm, Empty };

// Seconds to destroy `count` objects that each own a waiting routine, up to the end of
// the frame that frees them.
double TearDown(int count, Caches caches) {
  testing::Harness h;
  std::vector<Object*> objects;
  AddSpinners(h, count, &objects);
  h.Step();
  if (caches == Caches::Empty) EmptyCaches();
  const auto start = Clock::now();
  for (Object* o : objects) Object::Destroy(o);
  h.Step();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void TearDownPerDoubling(benchmark::State& state, Caches caches) {
  const int n = int(state.range(0));
  double full = 0, half = 0;
  for (auto _ : state) {
    half += TearDown(n / 2, caches);
    const double t = TearDown(n, caches);
    full += t;
    state.SetIterationTime(t);
  }
  state.counters["perDoubling"] = full / half;
}

void TearDownObjectsWithRoutines(benchmark::State& state) { TearDownPerDoubling(state, Caches::Warm); }
BENCHMARK(TearDownObjectsWithRoutines)
    ->RangeMultiplier(2)
    ->Range(2 << 10, 16 << 10)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void TearDownObjectsWithRoutinesFromMemory(benchmark::State& state) {
  TearDownPerDoubling(state, Caches::Empty);
}
// Emptying the caches takes far longer than a teardown: a set number of turns keeps
// the run short.
BENCHMARK(TearDownObjectsWithRoutinesFromMemory)
    ->RangeMultiplier(2)
    ->Range(2 << 10, 16 << 10)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void ChurnAmongManyRoutines(benchmark::State& state) {
  testing::Harness h;
  AddSpinners(h, 100000);
  h.Step();
  double churn = 0, quiet = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    h.engine().Step();
    const auto t1 = Clock::now();
    std::vector<Object*> batch;
    AddSpinners(h, 100, &batch);
    for (Object* o : batch) Object::Destroy(o);
    h.engine().Step();
    const auto t2 = Clock::now();
    quiet += std::chrono::duration<double>(t1 - t0).count();
    churn += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.counters["vsQuiet"] = churn / quiet;
}
BENCHMARK(ChurnAmongManyRoutines)->Unit(benchmark::kMillisecond)->UseManualTime();

void LoadSceneOf2000Objects(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "cellrally-bench";
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "big.json");
    out << "{\"objects\": [";
    for (int i = 0; i < 1000; ++i) {
      out << (i ? "," : "") << "{\"id\": " << i << ", \"name\": \"Stack " << i
          << "\", \"transform\": {\"position\": [" << i % 10 << ", 0, " << i / 10 << "]},"
          << " \"components\": [{\"type\": \"BenchSpinner\", \"speed\": 45}],"
          << " \"children\": [{\"name\": \"Cover\", \"transform\": {\"scale\": 0.5}}]}";
    }
    out << "]}";
  }
  testing::Harness h(dir.string());
  for (auto _ : state) {
    if (!h.LoadScene("big.json")) state.SkipWithError("load failed");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cr

BENCHMARK_MAIN();
