/*
 * Registers MeshRenderer on top of Renderer, without further fields.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

CR_REGISTER_TYPES(MeshRenderer) { RegisterComponent<MeshRenderer>("MeshRenderer").Base<Renderer>(); }

}  // namespace cr
