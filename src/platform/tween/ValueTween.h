// ValueTween: a tween of an int, float, double, vector or colour value through a getter
// and a setter.
#pragma once

#include <cmath>
#include <functional>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace cr {

inline int TweenLerp(int a, int b, float e) { return int(std::lround(a + double(b - a) * e)); }
inline float TweenLerp(float a, float b, float e) { return a + (b - a) * e; }
inline double TweenLerp(double a, double b, float e) { return a + (b - a) * e; }
inline Vec2 TweenLerp(const Vec2& a, const Vec2& b, float e) { return a + (b - a) * e; }
inline Vec3 TweenLerp(const Vec3& a, const Vec3& b, float e) { return a + (b - a) * e; }
inline Vec4 TweenLerp(const Vec4& a, const Vec4& b, float e) { return a + (b - a) * e; }
// Unclamped, so that Back and Elastic eases overshoot colours as they do positions.
inline Color TweenLerp(const Color& a, const Color& b, float e) { return Color::Lerp(a, b, e); }

// An int tween writes whole numbers, the nearest at each update.
template <class T>
class ValueTween : public Tween {
 public:
  // Both get the bound target (nullptr when unbound), resolved at each update.
  using Getter = std::function<T(Trackable*)>;
  using Setter = std::function<void(Trackable*, const T&)>;

  ValueTween(Getter getter, Setter setter, const T& end, float duration)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(duration > 0 ? duration : 0) {}

  double LoopDuration() const override { return duration_; }

 protected:
  void Begin(Trackable* target) override { start_ = getter_(target); }
  void Apply(Trackable* target, float eased) override { setter_(target, TweenLerp(start_, end_, eased)); }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
  double duration_;
};

}  // namespace cr
