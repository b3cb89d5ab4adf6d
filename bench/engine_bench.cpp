// Frame loop and scene loading costs. Targets: one frame with 1,000 live objects and
// 1,000 waiting routines in at most 20 us; a 2,000-object scene file loads in at most
// 20 ms.
#include <benchmark/benchmark.h>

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
