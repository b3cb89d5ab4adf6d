/*
 * Registers MeshOutline with its width and colour as named fields.
 */
#include "platform/render/MeshOutline.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

CR_REGISTER_TYPES(MeshOutline) {
  RegisterComponent<MeshOutline>("MeshOutline").Field("width", &MeshOutline::width).Field("color", &MeshOutline::color);
}

}  // namespace cr
