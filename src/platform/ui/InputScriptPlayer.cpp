/*
 * Feeds a timed list of input steps to the input queue, the UI and the engine. Play() loads a
 * script and rewinds the cursor next_; OnPhase() then fires what is due in each Input phase, and
 * Fire() sends a step to its target. Steps that fail go through Error() and do not stop the
 * script.
 */
#include "platform/ui/InputScriptPlayer.h"

#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

namespace cr {

CR_ENGINE_SYSTEM(InputScriptPlayer);

namespace {
// Absorbs rounding in frame times: a step at 0.3 fires when the clock reads 0.2999999999.
constexpr double kTimeEpsilon = 1e-9;
}

void InputScriptPlayer::Play(InputScript script, ObjectPointResolver resolver) {
  script_ = std::move(script);
  resolver_ = std::move(resolver);
  next_ = 0;
  errors_ = 0;
  playing_ = true;
}

// Keeps the cursor and error count, so stepsFired() still answers; Play() starts again from the
// first step.
void InputScriptPlayer::Stop() { playing_ = false; }

void InputScriptPlayer::OnPhase(FramePhase phase, Engine& engine) {
  if (phase != FramePhase::Input || !playing_) return;
  const double now = engine.time().unscaledTime;
  // Steps run in list order, so a late one holds back those after it. playing_ is tested again in
  // case firing a step stops playback.
  while (playing_ && next_ < script_.steps.size() && now + kTimeEpsilon >= script_.steps[next_].at) {
    const InputStep& step = script_.steps[next_++];
    if (logSteps) Log::Info("script " + script_.Where(step));
    Fire(step, engine);
  }
  if (next_ >= script_.steps.size()) playing_ = false;
}

void InputScriptPlayer::Error(const InputStep& step, const std::string& what) {
  ++errors_;
  Log::Error(script_.Where(step) + ": " + what);
}

std::optional<Vec2> InputScriptPlayer::PointOf(const InputStep& step, Engine& engine) {
  Object* o = engine.world().FindByPath(step.path);
  if (!o) {
    Error(step, "no object \"" + step.path + "\"");
    return std::nullopt;
  }
  // The resolver is asked only when the UI gives no point.
  if (auto p = UiSystem::ScreenPointOf(o)) return p;
  if (!resolver_) {
    Error(step, "no way to find the screen point of \"" + step.path + "\" (no resolver was given)");
    return std::nullopt;
  }
  auto p = resolver_(step.path);
  if (!p) Error(step, "\"" + step.path + "\" has no screen point");
  return p;
}

void InputScriptPlayer::Fire(const InputStep& step, Engine& engine) {
  using Kind = InputStep::Kind;
  switch (step.kind) {
    case Kind::Tap:
      Input::QueueTap(step.point);
      break;
    case Kind::TapObject:
      if (auto p = PointOf(step, engine)) Input::QueueTap(*p);
      break;
    case Kind::Press:
      if (!UiSystem::Press(step.path)) Error(step, "the press of \"" + step.path + "\" did nothing");
      break;
    case Kind::SetTimeScale:
      Time::SetTimeScale(step.value);
      break;
    case Kind::Key:
      Input::QueueKeyPress(step.key);
      break;
    case Kind::Down:
      Input::QueuePointerDown(step.point);
      break;
    case Kind::Move:
      Input::QueuePointerMove(step.point);
      break;
    case Kind::Up:
      Input::QueuePointerUp(step.point);
      break;
    case Kind::Quit:
      engine.RequestQuit();
      break;
  }
}

}  // namespace cr
