// MeshOutline: an outline drawn around its object's renderers (a highlighted stack).
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace cr {

class MeshOutline : public Component {
 public:
  float width = 2;  // pixels
  Color color{1, 1, 1, 1};
};

}  // namespace cr
