// TweenManager: the engine system that owns every tween and advances them by scaled
// time in the Simulate phase, before physics and animators.
#pragma once

#include <memory>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/tween/Tween.h"

namespace cr {

// Callbacks may make, kill or complete any tween, themselves included, while it walks
// them: nothing is freed until the walk is over, and tweens made meanwhile run from the
// next frame on.
class TweenManager : public EngineSystem {
 public:
  TweenManager() = default;
  ~TweenManager() override;

  void OnPhase(FramePhase phase, Engine& engine) override;
  bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Simulate; }
  void OnQuit() override;
  int Order() const override { return -100; }

  // The running engine's manager, or nullptr.
  static TweenManager* Current();

  // Takes a new tween and gives it an id.
  template <class T, class... A>
  T& Make(A&&... args) {
    auto tween = std::make_unique<T>(std::forward<A>(args)...);
    T& raw = *tween;
    Add(std::move(tween));
    return raw;
  }
  // The tween of `id` while it is alive and its target too, else nullptr.
  Tween* Find(TweenId id) const;

  // Advances every top-level tween that is not paused by dt seconds.
  void Advance(double dt);
  void Complete(Tween& tween);
  // Completes (when asked) and kills every top-level tween and sequence that is alive;
  // returns how many.
  int KillAll(bool complete);
  // Kills the tweens bound to `target` (or to components of it, when it is an object),
  // those inside sequences too; top-level ones are completed first when asked.
  int KillBound(Handle target, bool complete);
  // Top-level tweens and sequences that are alive.
  int ActiveCount() const;
  // Every tween that is alive, the steps of sequences included.
  int TotalCount() const;

 private:
  // Marks a stretch of tween code running; freeing waits for the outermost to end.
  class Busy {
   public:
    explicit Busy(TweenManager& m) : m_(m) { ++m_.depth_; }
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    TweenManager& m_;
  };
  struct Slot {
    std::unique_ptr<Tween> tween;
    uint32_t generation = 1;
  };

  void Add(std::unique_ptr<Tween> tween);
  void Collect();
  void Free(Tween* tween);
  std::vector<Tween*> AliveTopLevel() const;

  std::vector<Slot> slots_ = std::vector<Slot>(1);  // slot 0 is never used
  std::vector<uint32_t> freeSlots_;
  std::vector<Tween*> running_;  // top-level tweens, in the order they were made
  std::vector<Tween*> added_;    // made while tween code ran
  int depth_ = 0;
};

}  // namespace cr
