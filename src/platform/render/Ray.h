// Ray: an origin and a unit direction, made by cameras from screen points and cast by
// the physics against colliders.
#pragma once

#include "platform/core/Math.h"

namespace cr {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Ray() = default;
  Ray(const Vec3& o, const Vec3& d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : d) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace cr
