#include "platform/loop/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace cr {
namespace {
Engine* gCurrent = nullptr;
}

std::vector<EngineSystemFactory>& EngineSystemFactories() {
  static std::vector<EngineSystemFactory> list;
  return list;
}

Engine* Engine::Current() { return gCurrent; }

size_t Engine::SystemIndex(std::type_index type) {
  const auto& factories = EngineSystemFactories();
  for (size_t i = 0; i < factories.size(); ++i)
    if (factories[i].type == type) return i;
  return size_t(-1);
}

Engine& Engine::Get() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), scheduler_(time_) {
  previous_ = gCurrent;
  gCurrent = this;
  time_.fixedDeltaTime = config_.fixedDeltaTime;
  for (auto& f : EngineSystemFactories()) systems_.emplace_back(f.type, f.make(*this));
  for (auto& [type, sys] : systems_) ordered_.push_back(sys.get());
  std::stable_sort(ordered_.begin(), ordered_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
  for (int p = 0; p <= int(FramePhase::Cleanup); ++p)
    for (EngineSystem* s : ordered_)
      if (s->RunsIn(FramePhase(p))) byPhase_[p].push_back(s);
}

Engine::~Engine() {
  if (!quit_) Quit();
  for (EngineSystem* s : ordered_) s->OnEngineEnd();
  for (auto& list : byPhase_) list.clear();
  // The scene system goes last, so a system being destroyed may still reach the world.
  for (auto it = ordered_.rbegin(); it != ordered_.rend(); ++it)
    for (auto& [type, sys] : systems_)
      if (sys.get() == *it) sys.reset();
  ordered_.clear();
  systems_.clear();
  world_ = nullptr;
  scenes_ = nullptr;
  gCurrent = previous_;
}

void Engine::RunPhase(FramePhase p) {
  phase_ = p;
  for (EngineSystem* s : byPhase_[int(p)]) s->OnPhase(p, *this);
}

void Engine::Step(double dt) {
  if (quit_) return;
  // 1. time
  if (time_.fixedDeltaTime > 0) dt = time_.fixedDeltaTime;
  if (dt < 0) dt = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  RunPhase(FramePhase::Time);
  // 2. input
  RunPhase(FramePhase::Input);
  // 3. Start (the scene system first: every component's Start)
  RunPhase(FramePhase::Start);
  // 4. Update (the scene system first: every component's Update)
  RunPhase(FramePhase::Update);
  // 5. due waits and calls
  phase_ = FramePhase::Due;
  scheduler_.RunDue();
  RunPhase(FramePhase::Due);
  // 6. tweens, physics, animation
  RunPhase(FramePhase::Simulate);
  // 7. render
  RunPhase(FramePhase::Render);
  // 8. end of frame
  phase_ = FramePhase::EndOfFrame;
  scheduler_.RunEndOfFrame();
  RunPhase(FramePhase::EndOfFrame);
  // 9. destroy, load (the scene system first)
  RunPhase(FramePhase::Cleanup);
  if (quitRequested_) Quit();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !quit_; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
  const double end = time_.unscaledTime + seconds - 1e-9;
  while (!quit_ && time_.unscaledTime < end) Step();
}

void Engine::NotifySceneUnloading(int sceneId) {
  for (EngineSystem* s : ordered_) s->OnSceneUnloading(sceneId);
}

void Engine::Quit() {
  if (quit_) return;
  quit_ = true;
  for (EngineSystem* s : ordered_) s->OnQuit();  // the scene system first: every component's OnQuit
}

}  // namespace cr
