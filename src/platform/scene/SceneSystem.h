// SceneSystem: the engine system that owns an engine's world of objects and its scene
// manager, and runs their parts of the frame ahead of every other system: components'
// Start (phase 3) and Update (phase 4), then destroyed objects and a requested scene
// load (phase 9). The engine (platform/loop, below the scene) reaches both through it.
#pragma once

#include <limits>

#include "platform/loop/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace cr {

class SceneSystem : public EngineSystem {
 public:
  explicit SceneSystem(Engine& engine);

  void OnPhase(FramePhase phase, Engine& engine) override;
  bool RunsIn(FramePhase phase) const override;
  void OnQuit() override { world_.QuitAll(); }
  void OnEngineEnd() override { world_.DestroyAllNow(); }
  int Order() const override { return std::numeric_limits<int>::min(); }

 private:
  World world_;
  SceneManager scenes_;
};

}  // namespace cr
