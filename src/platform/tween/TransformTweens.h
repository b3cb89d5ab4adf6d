// Transform tweens: move (world and local, whole or one axis), jump, rotate, scale and
// shake a Transform. Each is bound to the transform's object and dies with it.
#pragma once

#include "platform/core/Math.h"
#include "platform/tween/TweenRef.h"

namespace cr {
class Transform;
}

namespace cr::Tweens {

TweenRef DoMove(Transform& t, const Vec3& end, float duration);
TweenRef DoMoveX(Transform& t, float end, float duration);
TweenRef DoMoveY(Transform& t, float end, float duration);
TweenRef DoMoveZ(Transform& t, float end, float duration);
TweenRef DoLocalMove(Transform& t, const Vec3& end, float duration);
TweenRef DoLocalMoveX(Transform& t, float end, float duration);
TweenRef DoLocalMoveY(Transform& t, float end, float duration);
TweenRef DoLocalMoveZ(Transform& t, float end, float duration);

// Lands on `end` exactly at the end. Each of `jumps` hops rises `power` above the
// straight line from start to end (a negative power dips); the way along the line
// follows the ease, the height is a parabola per hop.
TweenRef DoJump(Transform& t, const Vec3& end, float power, int jumps, float duration);
TweenRef DoLocalJump(Transform& t, const Vec3& end, float power, int jumps, float duration);

// The shortest way to the rotation given by Euler angles in degrees, or a quaternion.
TweenRef DoRotate(Transform& t, const Vec3& endEulerDegrees, float duration);
TweenRef DoLocalRotate(Transform& t, const Vec3& endEulerDegrees, float duration);
TweenRef DoRotateQuaternion(Transform& t, const Quat& end, float duration);
TweenRef DoLocalRotateQuaternion(Transform& t, const Quat& end, float duration);

// Local scale.
TweenRef DoScale(Transform& t, float end, float duration);
TweenRef DoScale(Transform& t, const Vec3& end, float duration);
TweenRef DoScaleX(Transform& t, float end, float duration);
TweenRef DoScaleY(Transform& t, float end, float duration);
TweenRef DoScaleZ(Transform& t, float end, float duration);

struct ShakeSettings {
  int vibrato = 10;         // direction changes per second
  float randomness = 90;    // degrees a new direction may turn away from straight back
  bool snapping = false;    // whole units only
  bool fadeOut = true;      // the swing shrinks towards the end
};
// Shakes the local position by up to `strength` units per axis, and ends exactly where
// it began. Runs with a Linear ease unless set otherwise.
TweenRef DoShakePosition(Transform& t, float duration, const Vec3& strength, ShakeSettings settings = {});
TweenRef DoShakePosition(Transform& t, float duration, float strength = 1, ShakeSettings settings = {});

}  // namespace cr::Tweens
