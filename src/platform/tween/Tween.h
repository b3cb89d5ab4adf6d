// Tween: the base of every tween and sequence: timing, ease, callbacks and the binding
// to a target. Owned by the TweenManager; game code holds them through TweenRef.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"

namespace cr {

class Sequence;
class TweenManager;

// A tween that ends "at" its time must not end a frame late through rounding of the
// summed frame times, nor through a time given as a float (0.2f).
inline constexpr double kTweenTimeEpsilon = 1e-6;

enum class LoopType {
  Restart,  // every loop runs from the start values again
  Yoyo,     // odd loops run backwards (sequences always restart)
};

// A tween's slot in its manager; the generation tells a reused slot from the old one.
struct TweenId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const TweenId&) const = default;
};

// Keeps the start delay, one loop's duration, the loops and the pause; a subclass says
// what one moment of it looks like.
class Tween {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  TweenId id() const { return id_; }
  Ease ease() const { return ease_; }
  void SetEase(Ease ease) { ease_ = ease; }
  float delay() const { return float(delay_); }
  void SetDelay(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
  int loops() const { return loops_; }
  // loops < 0: without end. 0 counts as 1.
  void SetLoops(int loops, LoopType type = LoopType::Restart);
  void SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }
  void SetOnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  bool paused() const { return paused_; }

  // The thing the tween changes (an Object or a Component). Once it is destroyed, or its
  // object is being destroyed, the tween dies without calling back.
  void Bind(const Trackable* target);
  bool IsBoundTo(Handle h) const { return h && (target_ == h || object_ == h); }

  bool alive() const { return !killed_; }
  // The start delay is over and the start values are read.
  bool started() const { return started_; }
  Sequence* parent() const { return parent_; }
  virtual double LoopDuration() const = 0;
  // Delay plus all loops; a tween that loops without end counts one loop.
  double Span() const;
  // Seconds since the tween was made (or last rewound), delay included.
  double position() const { return position_; }

  // Moves the tween to `position` seconds after it was made. Reads the start values the
  // first time the delay is over, applies the value, calls back, and ends it at its end.
  void GoTo(double position);
  void Advance(double dt);
  // Jumps to the end (of the current loop when it loops without end), calling back.
  void Complete();
  // Dies without calling back.
  void Kill();
  // Back to the start values, with its delay to run again; the start values stay the
  // ones read on the first run.
  void Rewind();

 protected:
  Tween() = default;
  // Reads the start values; `target` is the bound target or nullptr when unbound.
  virtual void Begin(Trackable* target) = 0;
  // Shows one moment: `loopTime` seconds into loop `loopIndex`.
  virtual void Evaluate(Trackable* target, double loopTime, int loopIndex);
  // Shows the eased progress (0 start, 1 end; Back and Elastic eases overshoot).
  virtual void Apply(Trackable* /*target*/, float /*eased*/) {}
  // Back to the start values.
  virtual void Restore(Trackable* target) { Apply(target, 0); }
  virtual void OnLoopRestart(Trackable* /*target*/) {}
  virtual void OnKilled() {}
  // The eased progress of a moment, with the loop direction applied.
  float Progress(double loopTime, int loopIndex) const;

  bool finished() const { return finished_; }

 private:
  friend class TweenManager;
  friend class Sequence;
  // False when bound and the target is gone; else sets `target`.
  bool ResolveTarget(Trackable*& target) const;
  int EffectiveLoops() const;

  TweenManager* manager_ = nullptr;
  TweenId id_;
  Sequence* parent_ = nullptr;
  Handle target_;
  Handle object_;
  bool bound_ = false;

  Ease ease_ = kDefaultEase;
  double delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;

  double position_ = 0;
  int completedLoops_ = 0;
  bool paused_ = false;
  bool started_ = false;
  bool captured_ = false;
  bool finished_ = false;
  bool endRequested_ = false;
  bool killed_ = false;
};

}  // namespace cr
