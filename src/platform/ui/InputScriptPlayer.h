// InputScriptPlayer: plays an InputScript, as an engine system that runs in the Input
// phase before Input applies its queue, so a tap fired this frame is seen this frame.
// Each step fires on the first frame whose unscaled time is at or after its time; all
// steps due in a frame fire in order. It lives with the UI because it presses controls
// and finds UI objects' screen points.
//
// tap-object finds the object by path: a UI object is tapped at the centre of its rect,
// any other through the resolver the app gives (its world position through the main
// camera). A step that cannot be done is an error in the log naming the script's file
// and line, and counted.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/loop/Engine.h"

namespace cr {

class InputScriptPlayer : public EngineSystem {
 public:
  static constexpr int kOrder = Input::kOrder - 100;
  using ObjectPointResolver = std::function<std::optional<Vec2>(const std::string& path)>;

  void Play(InputScript script, ObjectPointResolver resolver = {});
  void Stop();
  bool playing() const { return playing_; }
  // Every step has fired.
  bool finished() const { return !script_.steps.empty() && next_ >= script_.steps.size(); }
  size_t stepsFired() const { return next_; }
  int errorCount() const { return errors_; }
  bool logSteps = false;  // an info line per step

  void OnPhase(FramePhase phase, Engine& engine) override;
  bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Input; }
  int Order() const override { return kOrder; }

 private:
  void Fire(const InputStep& step, Engine& engine);
  void Error(const InputStep& step, const std::string& what);
  std::optional<Vec2> PointOf(const InputStep& step, Engine& engine);

  InputScript script_;
  ObjectPointResolver resolver_;
  size_t next_ = 0;
  bool playing_ = false;
  int errors_ = 0;
};

}  // namespace cr
