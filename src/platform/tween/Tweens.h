// Tweens: the calls that make, and kill, tweens and sequences, for game code; with
// TransformTweens.h (move, jump, rotate, scale, shake) included.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenRef.h"
#include "platform/tween/ValueTween.h"

namespace cr::Tweens {

// The running engine's tween manager; throws when no engine is running.
TweenManager& Manager();

// A value through a getter and a setter, bound to `target` (an Object or Component, or
// nullptr for none): the tween dies with it. Used as To<Color>(obj, get, set, end, 0.25f).
template <class T>
TweenRef To(const Trackable* target, std::type_identity_t<std::function<T()>> getter,
            std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
  auto& t = Manager().Make<ValueTween<T>>([g = std::move(getter)](Trackable*) { return g(); },
                                          [s = std::move(setter)](Trackable*, const T& v) { s(v); }, end,
                                          duration);
  t.Bind(target);
  return TweenRef(t.id());
}

// A value of `target` through its own getter and setter (member functions or callables
// taking Target&), e.g. To(image, &Image::fillAmount, &Image::SetFillAmount, 1.0f, 0.3f).
// The target is looked up by its handle at each update, never kept as a pointer.
template <class Target, class Getter, class Setter>
  requires std::derived_from<Target, Trackable> && std::invocable<Getter, Target&>
TweenRef To(Target& target, Getter getter, Setter setter,
            const std::decay_t<std::invoke_result_t<Getter, Target&>>& end, float duration) {
  using T = std::decay_t<std::invoke_result_t<Getter, Target&>>;
  auto& t = Manager().Make<ValueTween<T>>(
      [getter](Trackable* x) { return T(std::invoke(getter, *static_cast<Target*>(x))); },
      [setter](Trackable* x, const T& v) { std::invoke(setter, *static_cast<Target*>(x), v); }, end, duration);
  t.Bind(&target);
  return TweenRef(t.id());
}

// An empty sequence: fill it with Append, Insert, Join, intervals and callbacks.
SequenceRef NewSequence();
// Calls `fn` after `seconds` of scaled time.
SequenceRef DelayedCall(float seconds, std::function<void()> fn);

// Completes (when asked) and kills every running tween and sequence; returns how many.
int KillAll(bool complete = false);
// Kills the tweens bound to `target` or to its components; returns how many.
int Kill(const Trackable* target, bool complete = false);
// Running top-level tweens and sequences.
int ActiveCount();

}  // namespace cr::Tweens
