/*
 * Builds the world, scenes and systems, then drives them frame by frame until a quit. Step()
 * updates the clock first, then gives each phase to the world, scheduler or scenes where they have
 * work, and to the systems that asked for it. Systems are held twice: in factory order for lookup
 * by type, and sorted by Order() for calling.
 */
#include "platform/loop/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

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
  // Kept so the destructor can put it back. Current() is set before the members below are built,
  // so their constructors can already reach this engine.
  previous_ = gCurrent;
  gCurrent = this;
  time_.fixedDeltaTime = config_.fixedDeltaTime;
  world_ = std::make_unique<World>(this);
  scenes_ = std::make_unique<SceneManager>(*this);
  // systems_ must keep factory order because System<T>() caches an index into it; only ordered_ is
  // sorted, with ties left in factory order.
  for (auto& f : EngineSystemFactories()) systems_.emplace_back(f.type, f.make());
  for (auto& [type, sys] : systems_) ordered_.push_back(sys.get());
  std::stable_sort(ordered_.begin(), ordered_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
  for (int p = 0; p <= int(FramePhase::Cleanup); ++p)
    for (EngineSystem* s : ordered_)
      if (s->RunsIn(FramePhase(p))) byPhase_[p].push_back(s);
}

Engine::~Engine() {
  if (!quit_) Quit();
  // Objects go while systems and scenes still exist, and the world itself goes last. Current()
  // stays valid throughout.
  world_->DestroyAllNow();
  systems_.clear();
  ordered_.clear();
  for (auto& list : byPhase_) list.clear();
  scenes_.reset();
  world_.reset();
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
  // With dt 0.02 and a time scale of 0.5, deltaTime is 0.01 while unscaledDeltaTime stays 0.02.
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  RunPhase(FramePhase::Time);
  // 2. input
  RunPhase(FramePhase::Input);
  // 3. Start
  phase_ = FramePhase::Start;
  world_->RunStarts();
  RunPhase(FramePhase::Start);
  // 4. Update
  phase_ = FramePhase::Update;
  world_->RunUpdates();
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
  // 9. destroy, load
  phase_ = FramePhase::Cleanup;
  world_->FlushDestroyed();
  scenes_->ProcessPendingLoad();
  RunPhase(FramePhase::Cleanup);
  // Acted on only here, so a quit requested mid-frame still lets every phase finish.
  if (quitRequested_) Quit();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !quit_; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
  // The slack absorbs rounding: ten frames of 0.1 sum to just under 1.0, which would otherwise
  // cost an eleventh.
  const double end = time_.unscaledTime + seconds - 1e-9;
  while (!quit_ && time_.unscaledTime < end) Step();
}

void Engine::NotifySceneUnloading(int sceneId) {
  for (EngineSystem* s : ordered_) s->OnSceneUnloading(sceneId);
}

void Engine::Quit() {
  if (quit_) return;
  // Set before the callbacks, so a Quit() made from one of them returns at once.
  quit_ = true;
  world_->QuitAll();
  for (EngineSystem* s : ordered_) s->OnQuit();
}

}  // namespace cr
