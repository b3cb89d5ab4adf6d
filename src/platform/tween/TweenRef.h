// TweenRef and SequenceRef: what game code holds of a tween, a generational id that is
// safe to keep after its tween is gone.
#pragma once

#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace cr {

class Sequence;

namespace detail {
Tween* FindTween(TweenId id);
void CompleteTween(TweenId id);
}  // namespace detail

// A ref to a gone tween reports inactive and its setters do nothing. Setters chain and
// return the ref by value.
template <class Self>
class TweenRefBase {
 public:
  TweenId id() const { return id_; }
  // Alive: not yet completed nor killed, and its target neither destroyed nor being
  // destroyed.
  bool IsActive() const { return Get() != nullptr; }
  bool IsPlaying() const {
    Tween* t = Get();
    return t && !t->paused() && t->started();
  }
  bool IsPaused() const {
    Tween* t = Get();
    return t && t->paused();
  }
  // One loop's length in seconds, delay not included; 0 once gone.
  float Duration() const {
    Tween* t = Get();
    return t ? float(t->LoopDuration()) : 0.0f;
  }

  Self SetEase(Ease ease) const { return With([&](Tween& t) { t.SetEase(ease); }); }
  Self SetDelay(float seconds) const { return With([&](Tween& t) { t.SetDelay(seconds); }); }
  Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
    return With([&](Tween& t) { t.SetLoops(loops, type); });
  }
  Self OnComplete(std::function<void()> fn) const {
    return With([&](Tween& t) { t.SetOnComplete(std::move(fn)); });
  }
  Self OnUpdate(std::function<void()> fn) const {
    return With([&](Tween& t) { t.SetOnUpdate(std::move(fn)); });
  }
  Self Pause() const { return With([](Tween& t) { t.Pause(); }); }
  Self Play() const { return With([](Tween& t) { t.Play(); }); }

  // Ends it; with `complete`, it first jumps to its end and calls back.
  void Kill(bool complete = false) const {
    if (complete) Complete();
    if (Tween* t = Get()) t->Kill();
  }
  void Complete() const { detail::CompleteTween(id_); }

  friend bool operator==(const TweenRefBase& a, const TweenRefBase& b) { return a.id_ == b.id_; }

 protected:
  TweenRefBase() = default;
  explicit TweenRefBase(TweenId id) : id_(id) {}
  Tween* Get() const { return detail::FindTween(id_); }
  template <class F>
  Self With(F&& f) const {
    if (Tween* t = Get()) f(*t);
    return static_cast<const Self&>(*this);
  }

  TweenId id_;
};

class TweenRef : public TweenRefBase<TweenRef> {
 public:
  TweenRef() = default;
  explicit TweenRef(TweenId id) : TweenRefBase(id) {}
};

class SequenceRef : public TweenRefBase<SequenceRef> {
 public:
  SequenceRef() = default;
  explicit SequenceRef(TweenId id) : TweenRefBase(id) {}
  // A sequence can be a step of another.
  operator TweenRef() const { return TweenRef(id_); }

  // A step must be a live top-level tween; others are left out (see Sequence).
  SequenceRef Append(TweenRef tween) const;
  SequenceRef Join(TweenRef tween) const;
  SequenceRef Insert(float atSeconds, TweenRef tween) const;
  SequenceRef AppendInterval(float seconds) const;
  SequenceRef AppendCallback(std::function<void()> fn) const;
  SequenceRef InsertCallback(float atSeconds, std::function<void()> fn) const;

 private:
  Sequence* GetSequence() const;
};

}  // namespace cr
