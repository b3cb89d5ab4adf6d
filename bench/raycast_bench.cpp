// Ray casts against a board's worth of colliders: 500 boxes, rotated, scaled and
// parented as stacks and cells are, on a few layers.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/World.h"

namespace {

struct Board {
  cr::Engine engine{{CELLRALLY_ASSETS_DIR, 1.0 / 60}};
  Board() {
    cr::Log::SetEcho(false);
    // 50 stands of 10 cells: every collider one level below a turned, scaled parent.
    for (int s = 0; s < 50; ++s) {
      cr::Object* stand = engine.world().NewObject("Stand " + std::to_string(s));
      stand->transform().SetLocalPosition({float(s % 10) * 1.5f - 7, 0, float(s / 10) * 2.0f});
      stand->transform().SetLocalEulerAngles({0, float(s * 7 % 30), 0});
      stand->transform().SetLocalScale({1, 1.2f, 1});
      for (int c = 0; c < 10; ++c) {
        cr::Object* cell = engine.world().NewObject("Cell", &stand->transform());
        cell->transform().SetLocalPosition({0, 0.3f * float(c), 0});
        cell->SetLayer(c % 4);
        cell->AddComponent<cr::BoxCollider>()->size = {0.8f, 0.25f, 0.8f};
      }
    }
  }
};

void BM_RaycastNearestOf500(benchmark::State& state) {
  Board board;
  // From above the board down at a cell, as a tap does.
  const cr::Ray ray({0.5f, 20, 4}, {0, -1, 0.05f});
  cr::RaycastHit hit;
  for (auto _ : state) {
    bool got = cr::Physics::Raycast(ray, 100, cr::LayerMask::Everything, hit);
    benchmark::DoNotOptimize(got);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_RaycastNearestOf500)->Unit(benchmark::kMicrosecond);

void BM_RaycastMissWithMask(benchmark::State& state) {
  Board board;
  const cr::Ray ray({0, 1, -10}, {0, 0, 1});
  cr::RaycastHit hit;
  for (auto _ : state) {
    bool got = cr::Physics::Raycast(ray, 100, cr::LayerMask::Of(1), hit);
    benchmark::DoNotOptimize(got);
  }
}
BENCHMARK(BM_RaycastMissWithMask)->Unit(benchmark::kMicrosecond);

// The same count with no shared parents: every collider its own turned, scaled root.
void BM_RaycastNearestOf500Roots(benchmark::State& state) {
  cr::Log::SetEcho(false);
  cr::Engine engine({CELLRALLY_ASSETS_DIR, 1.0 / 60});
  for (int i = 0; i < 500; ++i) {
    cr::Object* o = engine.world().NewObject("Box " + std::to_string(i));
    o->transform().SetLocalPosition({float(i % 25) - 12, float(i / 25) * 0.5f, 5});
    o->transform().SetLocalEulerAngles({0, float(i * 13 % 90), 0});
    o->transform().SetLocalScale({0.8f, 0.3f, 0.8f});
    o->SetLayer(i % 4);
    o->AddComponent<cr::BoxCollider>();
  }
  const cr::Ray ray({0.2f, 3, -10}, {0, 0, 1});
  cr::RaycastHit hit;
  for (auto _ : state) {
    bool got = cr::Physics::Raycast(ray, 100, cr::LayerMask::Everything, hit);
    benchmark::DoNotOptimize(got);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_RaycastNearestOf500Roots)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
