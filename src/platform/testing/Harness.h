// Harness: a headless engine for tests. Boots with a fixed frame time, loads a scene
// file or builds objects from code, steps frames or seconds, taps a point or an object,
// presses a control, and records what was logged, sent to analytics, played as haptics
// and played as sounds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace cr::testing {

class Harness {
 public:
  explicit Harness(std::string assetsDir = CELLRALLY_HARNESS_ASSETS, double fixedDt = 1.0 / 60);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }
  SceneManager& scenes() { return engine_->scenes(); }
  const LogCapture& log() const { return log_; }
  LogCapture& log() { return log_; }

  // Reads assets/build.json (throws on a bad list).
  void LoadBuildList() { engine_->scenes().LoadBuildList(); }
  // Loads a scene file (relative to the asset folder) at once; false if it failed.
  bool LoadScene(const std::string& relativePath) { return engine_->scenes().LoadSceneFileNow(relativePath); }
  bool LoadBuildScene(int index) { return engine_->scenes().LoadSceneNow(index); }
  void Step(int frames = 1) { engine_->RunFrames(frames); }
  void RunSeconds(double seconds) { engine_->RunSeconds(seconds); }
  // Steps until `done` or `maxSeconds` of game time have passed; true when done.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);
  Object* Find(const std::string& path) const { return engine_->world().FindByPath(path); }

  // Input: queued for the next frame, as a player's tap would arrive.
  void Tap(Vec2 pixel);
  // A tap at the object's screen point (main camera, or a UI rect's centre); false when
  // the object is missing or off screen.
  bool TapObject(const std::string& path);
  // Presses a UI control by path, as a click would; false when there is none.
  bool Press(const std::string& path);

  // What the game sent out since the harness began (or since Clear()).
  std::vector<std::string> AnalyticsEvents() const;  // event names, in order
  std::vector<std::string> Haptics() const;          // preset names, in order
  const std::vector<std::string>& Sounds() const { return sounds_; }  // clip names
  void ClearRecords();

 private:
  LogCapture log_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::string> sounds_;
  uint64_t soundSubscription_ = 0;
};

}  // namespace cr::testing
