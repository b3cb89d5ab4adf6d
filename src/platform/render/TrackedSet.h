// TrackedSet: the enabled components of one kind that an engine system advances or
// queries. Components add themselves on enable and leave on disable; entries are Refs,
// so a component that died without leaving is skipped, never dereferenced.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/loop/Engine.h"

namespace cr {

template <class T>
class TrackedSet {
 public:
  void Add(T* c) {
    for (const Ref<T>& r : items_)
      if (r.Get() == c) return;
    items_.push_back(Ref<T>(c));
  }
  // Leaves a hole while a pass runs, so removing during ForEach skips nothing.
  void Remove(T* c) {
    for (Ref<T>& r : items_)
      if (r.Get() == c) r.Reset();
    if (depth_ == 0) Compact();
  }
  template <class F>
  void ForEach(F&& fn) {
    ++depth_;
    for (size_t i = 0; i < items_.size(); ++i)
      if (T* t = items_[i].Get()) fn(*t);
    if (--depth_ == 0) Compact();
  }
  size_t size() const { return items_.size(); }

 private:
  void Compact() {
    std::erase_if(items_, [](const Ref<T>& r) { return !r; });
  }
  std::vector<Ref<T>> items_;
  int depth_ = 0;
};

// The running engine's system of type S, or nullptr when no engine runs.
template <class S>
S* CurrentSystem() {
  Engine* e = Engine::Current();
  return e ? e->System<S>() : nullptr;
}

// An engine system that steps every enabled component of kind T in the Simulate phase,
// at `OrderInFrame` among the systems (tweens are 0). T has Simulate(const TimeState&).
template <class T, int OrderInFrame>
class SimulateSystem : public EngineSystem {
 public:
  TrackedSet<T> components;
  int Order() const override { return OrderInFrame; }
  bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Simulate; }
  void OnPhase(FramePhase phase, Engine& e) override {
    if (phase != FramePhase::Simulate) return;
    const TimeState& time = e.time();
    components.ForEach([&](T& c) { c.Simulate(time); });
  }
  static void Join(T* c) {
    if (auto* s = CurrentSystem<SimulateSystem>()) s->components.Add(c);
  }
  static void Leave(T* c) {
    if (auto* s = CurrentSystem<SimulateSystem>()) s->components.Remove(c);
  }
};

}  // namespace cr
