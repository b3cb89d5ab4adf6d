// Rigidbody: moves its object by velocity under gravity and forces (a full tray flying
// off). There are no collisions. A kinematic body is moved only by code and tweens:
// gravity and forces leave it alone. Advanced in the Simulate phase after tweens, on
// scaled time.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace cr {

enum class ForceMode {
  Force,           // newtons over the next frame: mass matters, frame time matters
  Acceleration,    // over the next frame, whatever the mass
  Impulse,         // at once: mass matters
  VelocityChange,  // at once, whatever the mass
};

class Rigidbody : public Component {
 public:
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0;  // share of the velocity lost each second
  Vec3 velocity{0, 0, 0};
  Vec3 angularVelocity{0, 0, 0};  // world axes, degrees a second

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // One step of `dt` seconds under `gravity`.
  void Advance(float dt, const Vec3& gravity);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 pendingAcceleration_{0, 0, 0};
};

}  // namespace cr
