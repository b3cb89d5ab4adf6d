// Engine: the running game's context and its frame loop (one thread).
//
// Each Step() is one frame, in this order:
//   1. Time        frame time dt (fixed in headless runs); scaled dt = dt x time scale
//   2. Input       input poll (engine systems: pointer, keys, scripted input, UI hits)
//   3. Start       Start of every component not yet started, in scene order
//   4. Update      Update of every active, enabled component, in creation order
//   5. Due         routines whose wait is due and calls by name whose delay is due, in
//                  the order their waits began
//   6. Simulate    tweens advance by scaled dt, then physics and animators
//   7. Render      drawing (nothing in headless runs)
//   8. EndOfFrame  routines waiting for the end of the frame
//   9. Cleanup     destroyed objects go; a requested scene load happens
//
// Engine systems (tweens, physics, input, audio, the window...) are made once per
// engine from a process-wide list that each module adds to with CR_ENGINE_SYSTEM, and
// are called at the phases they ask for.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/loop/Scheduler.h"
#include "platform/loop/Time.h"

namespace cr {

class World;
class SceneManager;
class Engine;

enum class FramePhase { Time, Input, Start, Update, Due, Simulate, Render, EndOfFrame, Cleanup };

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnPhase(FramePhase, Engine&) {}
  // The phases OnPhase does anything in; asked once, when the engine is made, so a
  // frame calls each system only where it has work.
  virtual bool RunsIn(FramePhase) const { return true; }
  // Before the objects of a scene are unloaded, and after a new scene was awakened.
  virtual void OnSceneUnloading(int /*sceneId*/) {}
  virtual void OnQuit() {}
  // Lower runs first within a phase.
  virtual int Order() const { return 0; }
};

struct EngineSystemFactory {
  std::type_index type;
  std::function<std::unique_ptr<EngineSystem>()> make;
};
std::vector<EngineSystemFactory>& EngineSystemFactories();

template <class T>
struct EngineSystemRegistrar {
  EngineSystemRegistrar() {
    EngineSystemFactories().push_back({typeid(T), [] { return std::make_unique<T>(); }});
  }
};
#define CR_ENGINE_SYSTEM_CAT2(a, b) a##b
#define CR_ENGINE_SYSTEM_CAT(a, b) CR_ENGINE_SYSTEM_CAT2(a, b)
#define CR_ENGINE_SYSTEM(T) \
  static const ::cr::EngineSystemRegistrar<T> CR_ENGINE_SYSTEM_CAT(crSystem_, __LINE__)

struct EngineConfig {
  std::string assetsDir;      // root of scenes, templates and other assets
  double fixedDeltaTime = 0;  // > 0: every frame is this long (headless runs, tests)
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running; there is one at a time.
  static Engine* Current();
  static Engine& Get();

  // One frame. dt is the real frame time, ignored when a fixed frame time is set.
  void Step(double dt = 0);
  void RunFrames(int frames);
  void RunSeconds(double seconds);  // by fixed frames until unscaled time advanced
  // Ends the program: OnQuit of every component and system. Step() is a no-op after.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  bool hasQuit() const { return quit_; }

  World& world() { return *world_; }
  SceneManager& scenes() { return *scenes_; }
  Scheduler& scheduler() { return scheduler_; }
  TimeState& time() { return time_; }
  const EngineConfig& config() const { return config_; }
  FramePhase phase() const { return phase_; }

  template <class T>
  T* System() const {
    // Every engine makes its systems from the one factory list, in its order, so T's
    // place is found once (comparing type_index compares the types' names).
    static const size_t index = SystemIndex(typeid(T));
    return index < systems_.size() ? static_cast<T*>(systems_[index].second.get()) : nullptr;
  }
  void NotifySceneUnloading(int sceneId);

 private:
  void RunPhase(FramePhase p);
  // The place of `type` in EngineSystemFactories(), or past its end.
  static size_t SystemIndex(std::type_index type);

  EngineConfig config_;
  TimeState time_;
  Scheduler scheduler_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
  std::vector<EngineSystem*> ordered_;
  std::vector<EngineSystem*> byPhase_[int(FramePhase::Cleanup) + 1];  // ordered_, for each phase
  FramePhase phase_ = FramePhase::Cleanup;
  bool quitRequested_ = false;
  bool quit_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace cr
