/*
 * Keeps each tween in a slot whose index and generation form the id that refs look up. Add files a
 * new tween, the Simulate phase advances the top-level ones, and killing only marks a tween dead.
 * The calls here that advance, complete or kill hold a Busy, so a callback can re-enter the
 * manager while a list is being walked. When the outermost Busy ends, Collect merges added_ into
 * running_ and frees the dead.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/core/Slots.h"
#include "platform/tween/Sequence.h"

namespace cr {

CR_ENGINE_SYSTEM(TweenManager);

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Current() {
  Engine* e = Engine::Current();
  return e ? e->System<TweenManager>() : nullptr;
}

TweenManager::Busy::~Busy() {
  // Busy nests: a KillAll called from a callback inside Advance takes depth_ from 1 to 2 and back
  // to 1, so nothing is freed until Advance itself ends.
  if (--m_.depth_ == 0) m_.Collect();
}

void TweenManager::OnPhase(FramePhase phase, Engine& engine) {
  if (phase == FramePhase::Simulate) Advance(engine.time().deltaTime);
}

void TweenManager::OnQuit() {
  Busy busy(*this);
  for (Tween* t : AliveTopLevel()) t->Kill();
}

void TweenManager::Add(std::unique_ptr<Tween> tween) {
  const uint32_t index = TakeSlot(slots_, freeSlots_);
  Slot& slot = slots_[index];
  tween->manager_ = this;
  tween->id_ = {index, slot.generation};
  // Taken before the move below, which leaves `tween` empty.
  Tween* raw = tween.get();
  slot.tween = std::move(tween);
  (depth_ > 0 ? added_ : running_).push_back(raw);
}

Tween* TweenManager::Find(TweenId id) const {
  if (id.index == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  // A slot freed once has generation 2, so an id still holding generation 1 finds nothing even
  // when a new tween sits there.
  if (s.generation != id.generation || !s.tween || !s.tween->alive()) return nullptr;
  // One whose target is gone dies at its next update; to a ref it is gone already.
  Trackable* target;
  return s.tween->ResolveTarget(target) ? s.tween.get() : nullptr;
}

void TweenManager::Advance(double dt) {
  Busy busy(*this);
  // Index, not iterator: nothing is added to running_ while depth_ > 0, but be plain.
  for (size_t i = 0, n = running_.size(); i < n; ++i) {
    Tween* t = running_[i];
    // A callback earlier in this walk may have killed this tween or put it in a sequence, which
    // then runs it.
    if (!t->killed_ && !t->parent_) t->Advance(dt);
  }
}

void TweenManager::Complete(Tween& tween) {
  Busy busy(*this);
  tween.Complete();
}

std::vector<Tween*> TweenManager::AliveTopLevel() const {
  std::vector<Tween*> out;
  for (const auto* list : {&running_, &added_})
    for (Tween* t : *list)
      if (!t->killed_ && !t->parent_) out.push_back(t);
  return out;
}

int TweenManager::KillAll(bool complete) {
  Busy busy(*this);
  // Those alive now; a completion callback may start new ones, which live on.
  const std::vector<Tween*> all = AliveTopLevel();
  for (Tween* t : all) {
    if (complete) t->Complete();
    t->Kill();
  }
  return int(all.size());
}

int TweenManager::KillBound(Handle target, bool complete) {
  Busy busy(*this);
  // Gathered before any callback runs, since a completion may make tweens and grow slots_ under
  // the loop.
  std::vector<Tween*> bound;
  for (const Slot& s : slots_)
    if (s.tween && !s.tween->killed_ && s.tween->IsBoundTo(target)) bound.push_back(s.tween.get());
  int killed = 0;
  for (Tween* t : bound) {
    // A completion callback of an earlier one may have killed it already; then it is not counted.
    if (t->killed_) continue;
    if (complete && !t->parent_) t->Complete();
    t->Kill();
    ++killed;
  }
  return killed;
}

int TweenManager::ActiveCount() const { return int(AliveTopLevel().size()); }

int TweenManager::TotalCount() const {
  int n = 0;
  // Goes through the slots because the steps of sequences are dropped from running_.
  for (const Slot& s : slots_)
    if (s.tween && !s.tween->killed_) ++n;
  return n;
}

void TweenManager::Collect() {
  running_.insert(running_.end(), added_.begin(), added_.end());
  added_.clear();
  // Steps of sequences leave the list (their sequence runs them); dead ones are freed.
  auto keep = std::remove_if(running_.begin(), running_.end(), [this](Tween* t) {
    if (t->parent_) return true;
    if (!t->killed_) return false;
    Free(t);
    return true;
  });
  running_.erase(keep, running_.end());
}

void TweenManager::Free(Tween* tween) {
  // Steps are freed through their sequence, while it can still list them; the recursion covers
  // sequences inside sequences.
  if (auto* seq = dynamic_cast<Sequence*>(tween))
    for (Tween* child : seq->Children()) Free(child);
  Slot& slot = slots_[tween->id_.index];
  // Makes every id handed out for this tween stale before the slot can be reused.
  ++slot.generation;
  freeSlots_.push_back(tween->id_.index);
  // Comes last: it destroys the tween whose id_ is read above.
  slot.tween.reset();
}

}  // namespace cr
