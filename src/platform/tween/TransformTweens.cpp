/*
 * Builds the tweens that animate a Transform. Each public function ends in Make, which creates the
 * tween in the manager, binds it and returns a reference by id. The tweens share one pattern:
 * Begin reads the start value when the tween first runs, and Apply blends from it to the end by
 * the eased fraction. Channel selects which property is read and written, so one class can serve
 * both position and scale.
 */
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <cstdint>

#include "platform/scene/Transform.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/Tweens.h"

namespace cr::Tweens {
namespace {

// The cast is unchecked, so the tweens here must stay bound to the Transform that Make gave them.
Transform& AsTransform(Trackable* target) { return *static_cast<Transform*>(target); }

enum class Channel { Position, LocalPosition, LocalScale };
// Bit i selects component i of a Vec3: 0b001 is x, 0b010 is y and 0b100 is z.
constexpr uint8_t kAllAxes = 0b111;

Vec3 Read(const Transform& t, Channel c) {
  switch (c) {
    case Channel::Position: return t.position();
    case Channel::LocalPosition: return t.localPosition();
    case Channel::LocalScale: return t.localScale();
  }
  return {};
}

void Write(Transform& t, Channel c, const Vec3& v) {
  switch (c) {
    case Channel::Position: t.SetPosition(v); break;
    case Channel::LocalPosition: t.SetLocalPosition(v); break;
    case Channel::LocalScale: t.SetLocalScale(v); break;
  }
}

// Position or scale, all axes or some; the others are left to whatever else moves them.
class Vec3Tween : public Tween {
 public:
  // A negative duration becomes 0, and Tween::GoTo finishes a tween of no length the first time it
  // runs past its delay.
  Vec3Tween(Channel channel, uint8_t axes, const Vec3& end, float duration)
      : channel_(channel), axes_(axes), end_(end), duration_(std::max(0.0f, duration)) {}
  double LoopDuration() const override { return duration_; }

 protected:
  // Tween calls this once and not again after a rewind, so each loop starts from the same value.
  void Begin(Trackable* target) override { start_ = Read(AsTransform(target), channel_); }
  void Apply(Trackable* target, float e) override {
    Transform& t = AsTransform(target);
    // Not clamped: Back and Elastic eases give e outside 0 to 1, which carries the value past its
    // start or end.
    const Vec3 v = start_ + (end_ - start_) * e;
    if (axes_ == kAllAxes) return Write(t, channel_, v);
    // Read afresh each time, so an x tween and a y tween can run together: each writes back the
    // other's latest value instead of an old one.
    Vec3 now = Read(t, channel_);
    for (int i = 0; i < 3; ++i)
      if (axes_ & (1 << i)) now[i] = v[i];
    Write(t, channel_, now);
  }

 private:
  Channel channel_;
  uint8_t axes_;
  Vec3 start_{0};
  Vec3 end_;
  double duration_;
};

class JumpTween : public Tween {
 public:
  // At least one jump, so that the hop index in Apply cannot go below 0.
  JumpTween(Channel channel, const Vec3& end, float power, int jumps, float duration)
      : channel_(channel), end_(end), power_(power), jumps_(std::max(1, jumps)), duration_(std::max(0.0f, duration)) {}
  double LoopDuration() const override { return duration_; }

 protected:
  void Begin(Trackable* target) override { start_ = Read(AsTransform(target), channel_); }
  void Apply(Trackable* target, float e) override {
    Vec3 p = start_ + (end_ - start_) * e;
    // Outside this range the parabola would turn negative, so an ease that overshoots follows the
    // plain line there.
    if (e > 0 && e < 1) {
      const float along = e * float(jumps_);
      // The fraction of the current hop: with 2 jumps, e = 0.75 gives along = 1.5 and hop = 0.5,
      // and the height is power * 4 * 0.25 = power, the top. The min keeps to the last hop if
      // rounding lifts along to jumps_.
      const float hop = along - std::min(std::floor(along), float(jumps_ - 1));
      p.y += power_ * 4 * hop * (1 - hop);
    }
    Write(AsTransform(target), channel_, p);
  }

 private:
  Channel channel_;
  Vec3 start_{0};
  Vec3 end_;
  float power_;
  int jumps_;
  double duration_;
};

class RotateTween : public Tween {
 public:
  // Normalized because slerp expects unit quaternions.
  RotateTween(bool local, const Quat& end, float duration)
      : local_(local), end_(glm::normalize(end)), duration_(std::max(0.0f, duration)) {}
  double LoopDuration() const override { return duration_; }

 protected:
  void Begin(Trackable* target) override {
    Transform& t = AsTransform(target);
    start_ = local_ ? t.localRotation() : t.rotation();
  }
  // An ease above 1 is held at the end rotation, while one below 0 goes through slerp and first
  // turns the other way.
  void Apply(Trackable* target, float e) override {
    // glm::slerp turns the short way round; the end is set exactly, not through slerp.
    const Quat q = e >= 1 ? end_ : glm::slerp(start_, end_, e);
    Transform& t = AsTransform(target);
    local_ ? t.SetLocalRotation(q) : t.SetRotation(q);
  }

 private:
  bool local_;
  Quat start_{1, 0, 0, 0};
  Quat end_;
  double duration_;
};

template <class T, class... A>
TweenRef Make(Transform& target, A&&... args) {
  auto& t = Manager().Make<T>(std::forward<A>(args)...);
  // The binding lets Tween::GoTo kill the tween once the transform or its object is gone.
  t.Bind(&target);
  return TweenRef(t.id());
}

TweenRef Move(Transform& t, Channel c, uint8_t axes, const Vec3& end, float duration) {
  return Make<Vec3Tween>(t, c, axes, end, duration);
}

}  // namespace

TweenRef DoMove(Transform& t, const Vec3& end, float d) { return Move(t, Channel::Position, kAllAxes, end, d); }
// The zeros for y and z are placeholders: the mask holds only x, so they are never written.
TweenRef DoMoveX(Transform& t, float x, float d) { return Move(t, Channel::Position, 0b001, Vec3(x, 0, 0), d); }
TweenRef DoMoveY(Transform& t, float y, float d) { return Move(t, Channel::Position, 0b010, Vec3(0, y, 0), d); }
TweenRef DoMoveZ(Transform& t, float z, float d) { return Move(t, Channel::Position, 0b100, Vec3(0, 0, z), d); }
TweenRef DoLocalMove(Transform& t, const Vec3& end, float d) {
  return Move(t, Channel::LocalPosition, kAllAxes, end, d);
}
TweenRef DoLocalMoveX(Transform& t, float x, float d) { return Move(t, Channel::LocalPosition, 0b001, Vec3(x, 0, 0), d); }
TweenRef DoLocalMoveY(Transform& t, float y, float d) { return Move(t, Channel::LocalPosition, 0b010, Vec3(0, y, 0), d); }
TweenRef DoLocalMoveZ(Transform& t, float z, float d) { return Move(t, Channel::LocalPosition, 0b100, Vec3(0, 0, z), d); }

// The height is added in the channel's own space, so hops rise along world y here and along the
// parent's y in DoLocalJump.
TweenRef DoJump(Transform& t, const Vec3& end, float power, int jumps, float d) {
  return Make<JumpTween>(t, Channel::Position, end, power, jumps, d);
}
TweenRef DoLocalJump(Transform& t, const Vec3& end, float power, int jumps, float d) {
  return Make<JumpTween>(t, Channel::LocalPosition, end, power, jumps, d);
}

// The angles become a single quaternion, so whole turns are lost: from 0, an end of 370 degrees
// about one axis turns by 10, and 270 turns 90 the other way.
TweenRef DoRotate(Transform& t, const Vec3& euler, float d) { return Make<RotateTween>(t, false, EulerToQuat(euler), d); }
TweenRef DoLocalRotate(Transform& t, const Vec3& euler, float d) {
  return Make<RotateTween>(t, true, EulerToQuat(euler), d);
}
TweenRef DoRotateQuaternion(Transform& t, const Quat& end, float d) { return Make<RotateTween>(t, false, end, d); }
TweenRef DoLocalRotateQuaternion(Transform& t, const Quat& end, float d) { return Make<RotateTween>(t, true, end, d); }

// The end is an absolute scale, not a factor: (1, 2, 1) with an end of 3 becomes (3, 3, 3).
TweenRef DoScale(Transform& t, float end, float d) { return Move(t, Channel::LocalScale, kAllAxes, Vec3(end), d); }
TweenRef DoScale(Transform& t, const Vec3& end, float d) { return Move(t, Channel::LocalScale, kAllAxes, end, d); }
TweenRef DoScaleX(Transform& t, float x, float d) { return Move(t, Channel::LocalScale, 0b001, Vec3(x, 0, 0), d); }
TweenRef DoScaleY(Transform& t, float y, float d) { return Move(t, Channel::LocalScale, 0b010, Vec3(0, y, 0), d); }
TweenRef DoScaleZ(Transform& t, float z, float d) { return Move(t, Channel::LocalScale, 0b100, Vec3(0, 0, z), d); }

// Strength multiplies each axis separately, so a zero component keeps that axis still.
TweenRef DoShakePosition(Transform& t, float d, const Vec3& strength, ShakeSettings settings) {
  return Make<ShakeTween>(t, d, strength, settings);
}
TweenRef DoShakePosition(Transform& t, float d, float strength, ShakeSettings settings) {
  return DoShakePosition(t, d, Vec3(strength), settings);
}

}  // namespace cr::Tweens
