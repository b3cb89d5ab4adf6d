/*
 * Forwards game-code calls to the running engine's manager.
 */
#include "platform/tween/Tweens.h"

#include <stdexcept>

#include "platform/tween/Sequence.h"

namespace cr::Tweens {

TweenManager& Manager() {
  TweenManager* m = Engine::Get().System<TweenManager>();
  if (!m) throw std::logic_error("the tween manager is not running");
  return *m;
}

SequenceRef NewSequence() { return SequenceRef(Manager().Make<Sequence>().id()); }

SequenceRef DelayedCall(float seconds, std::function<void()> fn) {
  // The delay is a step of the sequence, so killing the returned ref before it is over cancels the
  // call.
  return NewSequence().AppendInterval(seconds).AppendCallback(std::move(fn));
}

int KillAll(bool complete) { return Manager().KillAll(complete); }

int Kill(const Trackable* target, bool complete) {
  // A null target returns 0 before Manager() is reached, so it cannot throw.
  return target ? Manager().KillBound(target->handle(), complete) : 0;
}

int ActiveCount() { return Manager().ActiveCount(); }

}  // namespace cr::Tweens
