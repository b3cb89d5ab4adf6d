/*
 * Integrates a body's motion step by step. AddForce either changes the velocity at once or adds to
 * a pending acceleration, which Advance spends together with gravity. Advance updates velocity
 * before position, so a step already moves at the new speed.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {
namespace {
// A massless body would take infinite speed from any force.
constexpr float MinMass = 1e-4f;
}  // namespace

void Rigidbody::OnEnable() {
  if (auto* s = CurrentSystem<PhysicsSystem>()) s->bodies.Add(this);
}

void Rigidbody::OnDisable() {
  // Forces still waiting for a step are dropped, so re-enabling does not bring back an old push;
  // velocity is kept.
  pendingAcceleration_ = Vec3(0);
  if (auto* s = CurrentSystem<PhysicsSystem>()) s->bodies.Remove(this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;
  const float m = std::max(mass, MinMass);
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force / m; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::Advance(float dt, const Vec3& gravity) {
  const Vec3 acceleration = pendingAcceleration_ + (useGravity ? gravity : Vec3(0));
  // Cleared before the early return, so a pending force never outlives one call, even a skipped
  // one.
  pendingAcceleration_ = Vec3(0);
  if (isKinematic || dt <= 0) return;
  velocity += acceleration * dt;
  // Drag 2 with dt 0.1 keeps 0.8 of the velocity; the floor at 0 stops a long step from reversing
  // it.
  if (drag > 0) velocity *= std::max(0.0f, 1 - drag * dt);
  Transform& t = transform();
  t.SetPosition(t.position() + velocity * dt);
  // A zero angular velocity has no direction to normalise, so it is skipped. Multiplying on the
  // left turns about world axes.
  const float degrees = glm::length(angularVelocity) * dt;
  if (degrees > 0) t.SetRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(angularVelocity)) * t.rotation());
}

CR_REGISTER_TYPES(Rigidbody) {
  RegisterEnum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                        {"Acceleration", ForceMode::Acceleration},
                                        {"Impulse", ForceMode::Impulse},
                                        {"VelocityChange", ForceMode::VelocityChange}});
  RegisterComponent<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("drag", &Rigidbody::drag)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity);
}

}  // namespace cr
