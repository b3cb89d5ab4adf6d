/*
 * Plays a sorted list of steps by handing each due one the time since its own start. Tweens come
 * in through Adopt, which claims and resets them, and then Place. Evaluate marks finished steps so
 * that later frames pass over them, and Restore clears the marks and rewinds the tweens for
 * another loop.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace cr {

bool Sequence::CanChange() const {
  // An insert now could reallocate steps_ under the loop in Evaluate.
  if (evaluating_) {
    Log::Warning("A sequence cannot be changed by its own steps while it runs them.");
    return false;
  }
  return alive();
}

bool Sequence::Adopt(Tween* tween) {
  if (!CanChange() || !tween || !tween->alive() || tween->parent_ || tween == this) return false;
  // A tween without a parent may still be the root that holds this sequence. Adopting it would
  // close a cycle, and Span would recurse without end.
  for (const Tween* p = parent_; p; p = p->parent_)
    if (p == tween) return false;
  tween->parent_ = this;
  // It starts over on the sequence's timeline, whatever it had run on its own.
  tween->position_ = 0;
  tween->completedLoops_ = 0;
  tween->paused_ = false;
  return true;
}

void Sequence::Place(Step step) {
  auto it = std::upper_bound(steps_.begin(), steps_.end(), step.at,
                             [](double at, const Step& s) { return at < s.at; });
  steps_.insert(it, std::move(step));
}

bool Sequence::Append(Tween* tween) {
  if (!Adopt(tween)) return false;
  lastAppendedAt_ = appendAt_;
  Place({appendAt_, tween, {}, false});
  // The span is read now, so a delay or loop count set on the tween later does not move the steps
  // appended after it.
  appendAt_ += tween->Span();
  return true;
}

bool Sequence::Insert(double at, Tween* tween) {
  if (!Adopt(tween)) return false;
  Place({std::max(0.0, at), tween, {}, false});
  return true;
}

bool Sequence::Join(Tween* tween) {
  if (!Adopt(tween)) return false;
  Place({lastAppendedAt_, tween, {}, false});
  // A longer joined tween pushes the next append back: after appending 1 s and joining 2 s it goes
  // at 2, not 1.
  appendAt_ = std::max(appendAt_, lastAppendedAt_ + tween->Span());
  return true;
}

void Sequence::AppendInterval(double seconds) {
  // lastAppendedAt_ stays, so a Join after an interval still starts with the last appended tween.
  if (CanChange()) appendAt_ += std::max(0.0, seconds);
}

void Sequence::AppendCallback(std::function<void()> fn) {
  if (CanChange()) Place({appendAt_, nullptr, std::move(fn), false});
}

void Sequence::InsertCallback(double at, std::function<void()> fn) {
  if (CanChange()) Place({std::max(0.0, at), nullptr, std::move(fn), false});
}

double Sequence::LoopDuration() const {
  double d = appendAt_;
  for (const Step& s : steps_)
    d = std::max(d, s.at + (s.tween ? s.tween->Span() : 0.0));
  return d;
}

std::vector<Tween*> Sequence::Children() const {
  std::vector<Tween*> out;
  for (const Step& s : steps_)
    if (s.tween) out.push_back(s.tween);
  return out;
}

void Sequence::Evaluate(Trackable*, double loopTime, int) {
  const double d = LoopDuration();
  double time = loopTime;
  if (ease() != Ease::Linear && d > 0) time = d * EaseValue(ease(), float(loopTime / d));
  ++evaluating_;
  for (Step& s : steps_) {
    if (s.done || time < s.at - kTweenTimeEpsilon) continue;
    if (s.tween) {
      // A late frame loses no time: a step at 1 s reached at 1.25 s goes straight to 0.25 s.
      s.tween->GoTo(time - s.at);
      s.done = !s.tween->alive() || s.tween->finished();
    } else {
      // Marked before the call, because a callback that completes the sequence evaluates it again
      // and would otherwise run twice.
      s.done = true;
      if (s.callback) s.callback();
    }
    if (!alive()) break;
  }
  --evaluating_;
}

void Sequence::Restore(Trackable*) {
  // Latest first, so that where two steps change one value the earliest start wins.
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    it->done = false;
    if (it->tween) it->tween->Rewind();
  }
}

void Sequence::OnKilled() {
  for (Step& s : steps_)
    if (s.tween) s.tween->Kill();
}

}  // namespace cr
