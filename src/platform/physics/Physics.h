// Physics: ray casts against the enabled box colliders of the running engine, and the
// gravity rigidbodies fall under. A ray that starts inside a box does not hit it.
#pragma once

#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Ray.h"

namespace cr {

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // world space, unit length
  float distance = 0;
  Ref<BoxCollider> collider;
  Ref<Object> object;
};

class Physics {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The nearest hit within maxDistance on a layer of `layerMask`.
  static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = LayerMask::Everything) {
    return Raycast(ray, maxDistance, layerMask, hit);
  }
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            int layerMask = LayerMask::Everything);

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
};

}  // namespace cr
