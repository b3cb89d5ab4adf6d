// ShakeTween: shakes a transform's local position through a zigzag of random offsets
// chosen when it starts, and puts it back exactly where it began at the end.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace cr {

class ShakeTween : public Tween {
 public:
  ShakeTween(float duration, const Vec3& strength, Tweens::ShakeSettings settings);
  double LoopDuration() const override { return duration_; }

 protected:
  void Begin(Trackable* target) override;
  void Apply(Trackable* target, float eased) override;

 private:
  double duration_;
  Vec3 strength_;
  Tweens::ShakeSettings settings_;
  Vec3 start_{0};
  std::vector<Vec3> offsets_;  // the corners of the zigzag, from 0 back to 0
};

}  // namespace cr
