// MeshRenderer: draws one built-in mesh with its materials.
#pragma once

#include "platform/render/Renderer.h"

namespace cr {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
};

}  // namespace cr
