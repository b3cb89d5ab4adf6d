// Sequence: tweens, intervals and callbacks laid on one timeline, run as one tween.
#pragma once

#include <functional>
#include <vector>

#include "platform/tween/Tween.h"

namespace cr {

// Runs in linear time unless given an ease. A loop rewinds every step and restarts from
// the first, with the start values its tweens read on their first run.
class Sequence : public Tween {
 public:
  Sequence() { SetEase(Ease::Linear); }

  // Each takes a top-level tween that is alive and makes it a step of this sequence; a
  // tween that is in a sequence already, or this sequence or one holding it, is refused.
  bool Append(Tween* tween);
  bool Insert(double at, Tween* tween);
  // At the same time as the step appended last.
  bool Join(Tween* tween);
  void AppendInterval(double seconds);
  void AppendCallback(std::function<void()> fn);
  void InsertCallback(double at, std::function<void()> fn);

  double LoopDuration() const override;
  // The tweens of its steps, in timeline order.
  std::vector<Tween*> Children() const;

 protected:
  void Begin(Trackable*) override {}
  void Evaluate(Trackable* target, double loopTime, int loopIndex) override;
  void Restore(Trackable* target) override;
  void OnLoopRestart(Trackable* target) override { Restore(target); }
  void OnKilled() override;

 private:
  struct Step {
    double at = 0;
    Tween* tween = nullptr;
    std::function<void()> callback;
    bool done = false;  // in this loop
  };
  bool CanChange() const;
  bool Adopt(Tween* tween);
  void Place(Step step);

  std::vector<Step> steps_;  // by time, then in the order they were added
  double appendAt_ = 0;      // where the next appended step goes
  double lastAppendedAt_ = 0;
  int evaluating_ = 0;  // a step may complete the sequence, evaluating it again
};

}  // namespace cr
