#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Object.h"

namespace cr {
namespace {

// Calls a stored callback so that it may replace or clear itself while it runs.
void CallBack(std::function<void()>& slot) {
  if (!slot) return;
  auto fn = std::move(slot);
  slot = nullptr;
  fn();
  if (!slot) slot = std::move(fn);
}

// A frame far longer than a short loop would otherwise walk every loop it covers.
constexpr int kMaxLoopsPerStep = 1000;

}  // namespace

void Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops == 0 ? 1 : loops;
  loopType_ = type;
}

void Tween::Bind(const Trackable* target) {
  bound_ = target != nullptr;
  target_ = target ? target->handle() : Handle{};
  object_ = {};
  if (auto* o = dynamic_cast<const Object*>(target))
    object_ = o->handle();
  else if (auto* c = dynamic_cast<const Component*>(target); c && c->object())
    object_ = c->object()->handle();
}

bool Tween::ResolveTarget(Trackable*& target) const {
  target = nullptr;
  if (!bound_) return true;
  target = HandleTable::Resolve(target_);
  if (!target) return false;
  if (object_) {
    auto* o = static_cast<Object*>(HandleTable::Resolve(object_));
    if (!o || o->IsDestroying()) return false;
  }
  return true;
}

int Tween::EffectiveLoops() const { return parent_ && loops_ < 0 ? 1 : loops_; }

double Tween::Span() const { return delay_ + LoopDuration() * std::max(1, EffectiveLoops()); }

float Tween::Progress(double loopTime, int loopIndex) const {
  const double d = LoopDuration();
  float f = d > 0 ? float(loopTime / d) : 1.0f;
  if (loopType_ == LoopType::Yoyo && (loopIndex & 1)) f = 1 - f;
  return EaseValue(ease_, f);
}

void Tween::Evaluate(Trackable* target, double loopTime, int loopIndex) {
  Apply(target, Progress(loopTime, loopIndex));
}

void Tween::Advance(double dt) {
  if (paused_ || dt <= 0) return;
  GoTo(position_ + dt);
}

void Tween::GoTo(double position) {
  if (killed_ || finished_) return;
  Trackable* target;
  if (!ResolveTarget(target)) {
    Kill();
    return;
  }
  position_ = position;
  if (position < delay_ - kTweenTimeEpsilon && !endRequested_) return;
  if (!started_) {
    started_ = true;
    if (!captured_) {
      Begin(target);
      captured_ = true;
    }
  }
  const double d = LoopDuration();
  const double local = std::max(0.0, position - delay_);
  const int loops = EffectiveLoops();
  bool finish = false;
  int loopIndex = 0;
  double t = 0;
  if (d <= 0) {
    finish = true;
    loopIndex = std::max(loops, 1) - 1;
    completedLoops_ = loopIndex;  // no time to show the loops between in
  } else if (endRequested_ || (loops >= 0 && local >= d * loops - kTweenTimeEpsilon)) {
    finish = true;
    loopIndex = loops >= 0 ? loops - 1 : completedLoops_;
    t = d;
  } else {
    loopIndex = int(std::floor((local + kTweenTimeEpsilon) / d));
    t = std::max(0.0, local - loopIndex * d);
  }
  completedLoops_ = std::max(completedLoops_, loopIndex - kMaxLoopsPerStep);
  // Each loop passed over runs to its end before the next one restarts.
  while (completedLoops_ < loopIndex) {
    Evaluate(target, d, completedLoops_);
    if (killed_) return;
    ++completedLoops_;
    OnLoopRestart(target);
    if (killed_) return;
  }
  Evaluate(target, t, loopIndex);
  if (killed_) return;
  CallBack(onUpdate_);
  // The update callback may have completed or killed the tween already.
  if (killed_ || finished_ || !finish) return;
  finished_ = true;
  CallBack(onComplete_);
  // A sequence keeps its finished steps to run them again on its next loop.
  if (!parent_) Kill();
}

void Tween::Complete() {
  if (killed_ || finished_) return;
  endRequested_ = true;
  GoTo(std::max(position_, delay_));
}

void Tween::Kill() {
  if (killed_) return;
  killed_ = true;
  OnKilled();
}

void Tween::Rewind() {
  if (killed_) return;
  if (started_) {
    Trackable* target;
    if (!ResolveTarget(target)) {
      Kill();
      return;
    }
    Restore(target);
  }
  position_ = 0;
  completedLoops_ = 0;
  started_ = false;
  finished_ = false;
  endRequested_ = false;
}

}  // namespace cr
