// Tween manager cost: 10,000 running tweens advanced by one frame. The frame budget for
// tweens is 1 ms; this measures it, it does not assert it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int kTweens = 10000;
constexpr double kFrame = 1.0 / 60;

struct Scene {
  Scene() : engine({CELLRALLY_ASSETS_DIR, kFrame}) {
    for (int i = 0; i < kTweens; ++i) objects.push_back(&engine.world().NewObject("Cell")->transform());
  }
  cr::TweenManager& tweens() { return *engine.System<cr::TweenManager>(); }
  cr::Engine engine;
  std::vector<cr::Transform*> objects;
};

void Run(benchmark::State& state, Scene& scene) {
  cr::TweenManager& m = scene.tweens();
  for (auto _ : state) m.Advance(kFrame);
  state.counters["tweens"] = double(m.TotalCount());
  state.counters["per_tween_ns"] = benchmark::Counter(double(kTweens), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}

// Every object moves in world space, looping so that none ends while measured.
void BM_Moves(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < kTweens; ++i)
    cr::Tweens::DoMove(*scene.objects[i], cr::Vec3(float(i), 1, 2), 1.0f).SetLoops(-1);
  Run(state, scene);
}
BENCHMARK(BM_Moves)->Unit(benchmark::kMicrosecond);

// A mix of what the game runs: moves, jumps, rotations, scales, shakes and values.
void BM_Mixed(benchmark::State& state) {
  Scene scene;
  std::vector<float> values(kTweens / 6 + 1);
  for (int i = 0; i < kTweens; ++i) {
    cr::Transform& t = *scene.objects[i];
    switch (i % 6) {
      case 0: cr::Tweens::DoMoveX(t, 5, 1.0f).SetLoops(-1); break;
      case 1: cr::Tweens::DoJump(t, cr::Vec3(1, 0, 1), 2, 2, 1.0f).SetLoops(-1); break;
      case 2: cr::Tweens::DoRotate(t, cr::Vec3(0, 180, 0), 1.0f).SetLoops(-1); break;
      case 3: cr::Tweens::DoScale(t, 2, 1.0f).SetEase(cr::Ease::OutBack).SetLoops(-1); break;
      case 4: cr::Tweens::DoShakePosition(t, 1.0f, 0.5f).SetLoops(-1); break;
      case 5: {
        float* v = &values[i / 6];
        cr::Tweens::To<float>(t.object(), [v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 1.0f)
            .SetLoops(-1);
        break;
      }
    }
  }
  Run(state, scene);
}
BENCHMARK(BM_Mixed)->Unit(benchmark::kMicrosecond);

// The same count as steps of endless sequences of four.
void BM_Sequences(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < kTweens; i += 4) {
    cr::SequenceRef seq = cr::Tweens::NewSequence();
    for (int k = 0; k < 4; ++k)
      seq.Append(cr::Tweens::DoLocalMove(*scene.objects[i + k], cr::Vec3(float(k), 0, 0), 0.25f));
    seq.SetLoops(-1);
  }
  Run(state, scene);
}
BENCHMARK(BM_Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
