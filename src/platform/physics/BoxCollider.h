// BoxCollider: a box in its object's local space (scaled and rotated with it) that ray
// casts hit, on its object's layer.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace cr {

class BoxCollider : public Component {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cr
