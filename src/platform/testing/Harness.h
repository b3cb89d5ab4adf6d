// Harness: a headless engine for tests. Boots with a fixed frame time, loads a scene
// file or builds objects from code, steps frames or seconds, and records what was
// logged.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace cr::testing {

class Harness {
 public:
  explicit Harness(std::string assetsDir = CELLRALLY_HARNESS_ASSETS, double fixedDt = 1.0 / 60);
  ~Harness();

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }
  SceneManager& scenes() { return engine_->scenes(); }
  const LogCapture& log() const { return log_; }
  LogCapture& log() { return log_; }

  // Reads assets/build.json (throws on a bad list).
  void LoadBuildList() { engine_->scenes().LoadBuildList(); }
  // Loads a scene file (relative to the asset folder) at once; false if it failed.
  bool LoadScene(const std::string& relativePath) { return engine_->scenes().LoadSceneFileNow(relativePath); }
  void Step(int frames = 1) { engine_->RunFrames(frames); }
  void RunSeconds(double seconds) { engine_->RunSeconds(seconds); }
  Object* Find(const std::string& path) const { return engine_->world().FindByPath(path); }

 private:
  LogCapture log_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace cr::testing
