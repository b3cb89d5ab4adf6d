/*
 * Puts the box in the physics system's collider set on enable and takes it out on disable, so ray
 * casts, which walk that set, can find it.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

void BoxCollider::OnEnable() {
  if (auto* s = CurrentSystem<PhysicsSystem>()) s->colliders.Add(this);
}

void BoxCollider::OnDisable() {
  if (auto* s = CurrentSystem<PhysicsSystem>()) s->colliders.Remove(this);
}

CR_REGISTER_TYPES(BoxCollider) {
  RegisterComponent<BoxCollider>("BoxCollider").Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

}  // namespace cr
