// PhysicsSystem: the engine's enabled colliders and rigidbodies, and the gravity it
// moves bodies under in the Simulate phase, after the tweens.
#pragma once

#include "platform/core/Math.h"
#include "platform/loop/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrackedSet.h"

namespace cr {

class PhysicsSystem : public EngineSystem {
 public:
  static constexpr int SimulateOrder = 10;  // tweens run at 0

  TrackedSet<BoxCollider> colliders;
  TrackedSet<Rigidbody> bodies;
  Vec3 gravity{0, -9.81f, 0};

  int Order() const override { return SimulateOrder; }
  void OnPhase(FramePhase phase, Engine& e) override;
  bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Simulate; }
};

}  // namespace cr
