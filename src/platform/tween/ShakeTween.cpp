/*
 * Draws a random path of offsets when the tween begins, then moves along it and adds the
 * interpolated offset to the start position. Apply only reads what Begin stored, so further loops
 * repeat the same shake.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/scene/Transform.h"

namespace cr {
namespace {

Vec3 RandomUnit() {
  // Points outside the unit sphere are drawn again, since keeping them would favour the cube's
  // corners. The cap on tries bounds the loop.
  for (int i = 0; i < 16; ++i) {
    Vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    const float len = glm::length(v);
    if (len > 1e-3f && len <= 1) return v / len;
  }
  return {1, 0, 0};
}

// Straight back from `dir`, turned by up to `degrees` about a random axis across it.
Vec3 NextDirection(const Vec3& dir, float degrees) {
  Vec3 axis = glm::cross(dir, RandomUnit());
  // The cross product vanishes when the random vector is parallel to dir. The fallbacks keep a
  // zero axis out of normalize, even for a dir along y.
  if (glm::length(axis) < 1e-3f) axis = glm::cross(dir, Vec3(0, 1, 0));
  if (glm::length(axis) < 1e-3f) axis = Vec3(1, 0, 0);
  const float angle = glm::radians(Random::Range(-degrees, degrees));
  return glm::angleAxis(angle, glm::normalize(axis)) * -dir;
}

}  // namespace

ShakeTween::ShakeTween(float duration, const Vec3& strength, Tweens::ShakeSettings settings)
    : duration_(duration > 0 ? duration : 0), strength_(strength), settings_(settings) {
  SetEase(Ease::Linear);
}

void ShakeTween::Begin(Trackable* target) {
  start_ = static_cast<Transform*>(target)->localPosition();
  // A vibrato of 10 over 0.5 s gives 5 segments; fewer than 2 would leave no corner between the
  // zero ends.
  const int segments = std::max(2, int(std::lround(std::max(0, settings_.vibrato) * duration_)));
  offsets_.assign(size_t(segments) + 1, Vec3(0));
  Vec3 dir = RandomUnit();
  for (int i = 1; i < segments; ++i) {
    const float amplitude = settings_.fadeOut ? float(segments - i) / float(segments) : 1.0f;
    offsets_[i] = dir * strength_ * amplitude;
    dir = NextDirection(dir, settings_.randomness);
  }
}

void ShakeTween::Apply(Trackable* target, float eased) {
  auto* t = static_cast<Transform*>(target);
  // Also keeps the index below in range when an ease overshoots, and restores a fractional start
  // without snapping it.
  if (eased >= 1 || eased <= 0) {
    t->SetLocalPosition(start_);
    return;
  }
  const int segments = int(offsets_.size()) - 1;
  const float at = eased * float(segments);
  const int k = std::min(int(at), segments - 1);
  Vec3 p = start_ + glm::mix(offsets_[k], offsets_[k + 1], at - float(k));
  if (settings_.snapping) p = glm::round(p);
  t->SetLocalPosition(p);
}

}  // namespace cr
