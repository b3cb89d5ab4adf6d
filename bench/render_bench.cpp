// Drawing cost on this machine's GL (Mesa llvmpipe, offscreen) at 540 x 960, each row a
// ratio to a minimal GL program run in the same process: the same meshes (every
// renderer's material layers, in the shapes and segment counts the engine draws them
// with) through one plain lit shader, one instanced draw per shape, uploaded once, no
// UI, no blending. The two take turns, round after round, so a busy machine slows both
// alike; each row prints the ratio's min / median / max over the rounds.
//
// The scene is frozen at its moment (a level in play, or its results screen), and a
// frame is the renderer's whole work: collecting the scene, laying out and listing the
// UI, drawing, presenting and waiting until the frame is drawn.
//
// Targets: at most 1.3 x in play, 1.5 x on the results screen.
//
// Measured on this shared 15-core machine (llvmpipe 256 bits, RelWithDebInfo, load
// average 1-5), six runs interleaved with a build that drew meshes lying wholly outside
// the view and drew opaque runs in no particular depth order, each run's median and the
// spread of all rounds:
//   level in play, level 1:  before 1.25-1.41 (min 1.15, max 1.52); now 1.20-1.28 (0.95, 1.44)
//   level in play, level 10: before 1.23-1.31 (min 0.97, max 1.53); now 1.19-1.23 (1.01, 1.43)
//   results screen, level 1: before 1.04-1.12 (min 0.85, max 1.26); now 0.82-0.86 (0.65, 1.00)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ScriptedInput.h"
#include "platform/backend/Gl.h"
#include "platform/backend/GlProgram.h"
#include "platform/backend/GpuMeshes.h"
#include "platform/backend/MeshLod.h"
#include "platform/backend/Window.h"
#include "platform/backend/WindowRenderer.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/testing/Harness.h"
#include "puzzle/rules/LevelManager.h"

namespace cr {
namespace {

const std::string Assets = CELLRALLY_ASSETS_DIR;
constexpr int kWidth = 540, kHeight = 960;
constexpr int kRounds = 15, kFramesPerRound = 16;

const char* kMinimalVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in mat4 aModel;
in mat3 aNormalMatrix;
in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vNormal = aNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0));
})";
const char* kMinimalFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float key = max(dot(normalize(vNormal), vec3(-0.35, 0.85, -0.45)), 0.0);
  fragColor = vec4(vColor.rgb * (0.4 + 0.6 * key), 1.0);
})";

// The least any renderer could do with the scene's meshes.
class MinimalProgram {
 public:
  MinimalProgram(Engine& engine, const Camera& camera)
      : program_("minimal", kMinimalVertex, kMinimalFragment,
                 {{"aPosition", 0},
                  {"aNormal", 1},
                  {"aModel", kInstanceModel},
                  {"aNormalMatrix", kInstanceNormal},
                  {"aColor", kInstanceColor}}),
        viewProj_(camera.ViewProjectionMatrix()),
        viewport_(camera.pixelRect()) {
    const Mat4 view = camera.ViewMatrix();
    const float pixelsPerUnit = PixelsPerUnit(camera);
    MeshCache& cache = *engine.System<MeshCache>();
    std::map<const GpuMesh*, std::vector<MeshInstance>> byMesh;
    for (Renderer* r : engine.world().FindComponents<Renderer>()) {
      if (!r->IsVisible()) continue;
      const Mat4 model = r->LocalToWorld();
      const MeshShape shape = ShapeOnScreen(r->Shape(), model, camera, pixelsPerUnit, -(view * model[3]).z);
      const GpuMesh* mesh = &meshes_.Get(cache.Get(shape));
      const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
      for (size_t layer = 0; layer < std::max<size_t>(r->materials.size(), 1); ++layer) {
        const Color c =
            layer < r->materials.size() && r->materials[layer] ? r->materials[layer]->color() : Color();
        byMesh[mesh].push_back({model, normal, Vec4(c.r, c.g, c.b, 1)});
        ++meshCount_;
      }
    }
    std::vector<MeshInstance> all;
    for (auto& [mesh, instances] : byMesh) {
      batches_.push_back({mesh, all.size(), instances.size()});
      all.insert(all.end(), instances.begin(), instances.end());
    }
    meshes_.UploadInstances(all);
  }

  void DrawFrame(Window& window) {
    gl::Viewport(GLint(viewport_.x), GLint(viewport_.y), GLsizei(viewport_.z), GLsizei(viewport_.w));
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    gl::ClearColor(0.55f, 0.78f, 0.98f, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program_.Use();
    program_.Set("uViewProj", viewProj_);
    for (const Batch& b : batches_) meshes_.DrawInstances(*b.mesh, b.first, b.count);
    gl::BindVertexArray(0);
    window.Present();
    gl::Finish();
  }
  int meshCount() const { return meshCount_; }
  int drawCalls() const { return int(batches_.size()); }

 private:
  struct Batch {
    const GpuMesh* mesh;
    size_t first, count;
  };
  GpuMeshes meshes_;
  GlProgram program_;
  Mat4 viewProj_;
  Vec4 viewport_;
  std::vector<Batch> batches_;
  int meshCount_ = 0;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

template <class F>
double MillisecondsPerFrame(F&& frame) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFramesPerRound; ++i) frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
         kFramesPerRound;
}

// Boots a shipped level, plays its winning script and stops the game at `moment`.
enum class Moment { InPlay, Results };

void Measure(benchmark::State& state, int level, Moment moment) {
  const std::string row = std::string(moment == Moment::InPlay ? "level in play" : "results screen") +
                          ", level " + std::to_string(level);
  testing::Harness h(Assets);
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.offscreen = true;
  std::unique_ptr<Window> window;
  try {
    window = std::make_unique<Window>(options);
  } catch (const BackendError& e) {
    state.SkipWithError(e.what());
    return;
  }
  auto& renderer = *h.engine().System<WindowRenderer>();
  renderer.Attach(*window);
  h.LoadBuildList();
  h.LoadBuildScene(level);
  char script[64];
  std::snprintf(script, sizeof script, "/scripts/level_%02d_win.script", level);
  bool won = false;
  LevelManager::instance()->winAction.Subscribe([&] { won = true; });
  PlayInputScript(InputScript::LoadFile(Assets + script));
  if (moment == Moment::InPlay) {
    h.RunSeconds(6);
  } else if (!h.RunUntil([&] { return won; }, 300)) {
    state.SkipWithError("the level was not won");
    renderer.Detach();
    return;
  } else {
    h.RunSeconds(5);  // the result panel is up and the board has landed
  }

  Camera* camera = Camera::main();
  if (!camera) {
    state.SkipWithError("the scene has no camera");
    renderer.Detach();
    return;
  }
  MinimalProgram minimal(h.engine(), *camera);
  auto engineFrame = [&] {
    renderer.OnPhase(FramePhase::Render, h.engine());
    gl::Finish();
  };
  auto minimalFrame = [&] { minimal.DrawFrame(*window); };
  engineFrame();  // first-use costs (text, shader variants) are not the row's
  minimalFrame();

  std::vector<double> engineMs, minimalMs, ratios;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      // Each goes first every other round, so neither always runs on a warmer machine.
      double e = 0, m = 0;
      if (round % 2 == 0) {
        e = MillisecondsPerFrame(engineFrame);
        m = MillisecondsPerFrame(minimalFrame);
      } else {
        m = MillisecondsPerFrame(minimalFrame);
        e = MillisecondsPerFrame(engineFrame);
      }
      engineMs.push_back(e);
      minimalMs.push_back(m);
      ratios.push_back(e / m);
    }
  }
  const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
  state.counters["engine_ms"] = Median(engineMs);
  state.counters["minimal_ms"] = Median(minimalMs);
  state.counters["ratio_min"] = *lo;
  state.counters["ratio_median"] = Median(ratios);
  state.counters["ratio_max"] = *hi;
  state.counters["meshes"] = minimal.meshCount();
  state.counters["draws"] = renderer.stats().sceneDrawCalls + renderer.stats().uiDrawCalls;
  state.counters["ui_draws"] = renderer.stats().uiDrawCalls;
  std::printf("%-26s ratio to the minimal program: min %.2f  median %.2f  max %.2f  (%.2f ms / %.2f ms)\n",
              row.c_str(), *lo, Median(ratios), *hi, Median(engineMs), Median(minimalMs));
  renderer.Detach();
}

void LevelInPlay(benchmark::State& state) { Measure(state, int(state.range(0)), Moment::InPlay); }
BENCHMARK(LevelInPlay)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

void ResultsScreen(benchmark::State& state) { Measure(state, int(state.range(0)), Moment::Results); }
BENCHMARK(ResultsScreen)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cr

BENCHMARK_MAIN();
