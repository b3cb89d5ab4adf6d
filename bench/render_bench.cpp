// Drawing cost on this machine's GL (Mesa llvmpipe, offscreen) at 540 x 960: a frame of
// 600 lit meshes under a full-screen UI through the engine, and a minimal GL program
// that draws the same 600 meshes with one plain lit shader and nothing else, which is
// the limit of any renderer here. Targets: at most 8 ms a frame; at most 1.5 x the
// minimal program.
//
// Round meshes this small are drawn with 12 segments, in both programs (see MeshLod.h).
//
// Measured on an idle 15-core machine (llvmpipe 256 bits, RelWithDebInfo, medians of 3):
// engine 8.6-8.7 ms a frame, minimal 5.3-6.3 ms, a ratio of 1.36-1.6 from run to run. The
// cost is in llvmpipe's fragment work (our own code is under 1% of the samples); moving
// the lighting into the vertex shader did not change it, so the UI's full-screen
// fragments are the next place to look.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/Gl.h"
#include "platform/backend/GlProgram.h"
#include "platform/backend/GpuMeshes.h"
#include "platform/backend/MeshLod.h"
#include "platform/backend/Window.h"
#include "platform/backend/WindowRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cr {
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kColumns = 20, kRows = 30;  // 600 meshes
const MeshKind kKinds[] = {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::RoundedBox};
const Color kPalette[] = {{0.93f, 0.26f, 0.26f}, {0.22f, 0.47f, 0.96f}, {0.27f, 0.80f, 0.35f}, {0.98f, 0.45f, 0.75f},
                          {0.55f, 0.36f, 0.22f}, {0.99f, 0.84f, 0.20f}, {0.20f, 0.85f, 0.90f}, {0.60f, 0.35f, 0.90f}};

std::unique_ptr<Window> OpenWindow(benchmark::State& state) {
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.offscreen = true;
  try {
    return std::make_unique<Window>(options);
  } catch (const BackendError& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

Vec3 GridPosition(int i) { return {(float(i % kColumns) - kColumns / 2.0f) * 0.9f, 0.4f, float(i / kColumns) * 0.9f}; }

// Straight down over the middle of the grid, every mesh in view.
void PlaceCamera(Transform& t) {
  t.SetPosition({-0.45f, 27, float(kRows - 1) * 0.45f});
  t.SetEulerAngles({90, 0, 0});
}

void BuildScene(World& w) {
  auto* camera = w.NewObject("Camera")->AddComponent<Camera>();
  camera->isMain = true;
  PlaceCamera(camera->transform());
  for (int i = 0; i < kColumns * kRows; ++i) {
    Object* o = w.NewObject("Mesh");
    o->transform().SetPosition(GridPosition(i));
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = kKinds[i % 4];
    r->size = Vec3(0.7f);
    auto m = std::make_shared<Material>();
    m->SetColor("_BaseColor", kPalette[i % 8]);
    r->SetMaterial(m);
  }
  // A full-screen UI: a translucent backdrop, panels, a bar and labels.
  Object* canvas = w.NewObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto add = [&](Vec2 anchorMin, Vec2 anchorMax, Vec2 size, const char* sprite, Color c) {
    Object* o = w.NewObject("Ui", &canvas->transform());
    o->AddComponent<RectTransform>()->Set(anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, size);
    auto* image = o->AddComponent<Image>();
    image->SetBuiltInSprite(sprite);
    image->color = c;
    return o;
  };
  add({0, 0}, {1, 1}, {0, 0}, "white", {1, 1, 1, 0.15f});
  for (int i = 0; i < 6; ++i) {
    const float y = 0.1f + 0.15f * float(i);
    Object* panel = add({0.05f, y}, {0.95f, y + 0.1f}, {0, 0}, "rounded", {1, 1, 1, 0.8f});
    Object* label = w.NewObject("Label", &panel->transform());
    label->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = label->AddComponent<Text>();
    text->text = "Level " + std::to_string(i + 1) + "  3/8";
    text->fontSize = 64;
    text->bold = true;
    text->color = {0.12f, 0.16f, 0.3f, 1};
  }
  add({0.5f, 0.95f}, {0.5f, 0.95f}, {160, 160}, "circle", {0.27f, 0.8f, 0.35f, 1});
}

void EngineFrame600MeshesAndUi(benchmark::State& state) {
  testing::Harness harness;
  auto window = OpenWindow(state);
  if (!window) return;
  auto* renderer = harness.engine().System<WindowRenderer>();
  renderer->Attach(*window);
  BuildScene(harness.world());
  harness.Step(3);  // meshes uploaded, text drawn once
  for (auto _ : state) {
    harness.Step();
    gl::Finish();  // the frame is drawn, not only queued
  }
  state.counters["drawCalls"] = renderer->stats().sceneDrawCalls + renderer->stats().uiDrawCalls;
  renderer->Detach();
}
BENCHMARK(EngineFrame600MeshesAndUi)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same meshes, positions, colours and view, straight through GL: one instanced draw
// per mesh kind, a plain lit shader, the instances uploaded once.
void MinimalGl600Meshes(benchmark::State& state) {
  testing::Harness harness;  // for the engine's meshes and the camera's matrices
  auto window = OpenWindow(state);
  if (!window) return;
  auto* camera = harness.world().NewObject("Camera")->AddComponent<Camera>();
  PlaceCamera(camera->transform());
  const Mat4 viewProj = camera->ViewProjectionMatrix();
  {
    GpuMeshes meshes;
    GlProgram program("minimal", R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in mat4 aModel;
in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
void main() { vNormal = aNormal; vColor = aColor; gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0)); })",
                      R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb * (0.4 + 0.6 * max(dot(normalize(vNormal), vec3(-0.35, 0.85, -0.45)), 0.0)), 1.0); })",
                      {{"aPosition", 0}, {"aNormal", 1}, {"aModel", kInstanceModel}, {"aColor", kInstanceColor}});
    // The detail the engine's renderer picks for their size on the screen.
    const float pixels = 0.7f * kHeight * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f) /
                         (camera->transform().position().y - GridPosition(0).y);
    const GpuMesh* kinds[4];
    for (int k = 0; k < 4; ++k)
      kinds[k] = &meshes.Get(BuildMesh({kKinds[k], Vec3(0.7f), SegmentsOnScreen(24, pixels), 0.1f}));
    std::vector<MeshInstance> instances;  // kind by kind
    for (int k = 0; k < 4; ++k)
      for (int i = k; i < kColumns * kRows; i += 4) {
        const Color& c = kPalette[i % 8];
        instances.push_back({glm::translate(Mat4(1), GridPosition(i)), glm::mat3(1), Vec4(c.r, c.g, c.b, 1)});
      }
    meshes.UploadInstances(instances);
    const GLint vp = program.Uniform("uViewProj");
    gl::Viewport(0, 0, kWidth, kHeight);
    gl::Enable(GL_DEPTH_TEST);
    gl::Enable(GL_CULL_FACE);
    gl::FrontFace(GL_CW);
    for (auto _ : state) {
      gl::ClearColor(0.19f, 0.30f, 0.47f, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      program.Use();
      gl::UniformMatrix4fv(vp, 1, GL_FALSE, &viewProj[0][0]);
      const size_t perKind = instances.size() / 4;
      for (int k = 0; k < 4; ++k) meshes.DrawInstances(*kinds[k], size_t(k) * perKind, perKind);
      window->Present();
      gl::Finish();
    }
  }
}
BENCHMARK(MinimalGl600Meshes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace cr

BENCHMARK_MAIN();
