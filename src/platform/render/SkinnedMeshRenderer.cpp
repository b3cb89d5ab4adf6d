/*
 * Registers SkinnedMeshRenderer on top of Renderer and adds its root bone and bone list as fields.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

CR_REGISTER_TYPES(SkinnedMeshRenderer) {
  RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Base<Renderer>()
      .Field("rootBone", &SkinnedMeshRenderer::rootBone)
      .Field("bones", &SkinnedMeshRenderer::bones);
}

}  // namespace cr
