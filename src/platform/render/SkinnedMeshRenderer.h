// SkinnedMeshRenderer: a renderer of a look with several materials (a car body and its
// trims) whose bones are transforms of the object tree. Headless, the bones are only
// kept for a drawing backend.
#pragma once

#include <vector>

#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

namespace cr {

class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer() = default;
  Ref<Transform> rootBone;
  std::vector<Ref<Transform>> bones;
};

}  // namespace cr
