// RectMask: clips what is drawn below it (its children) to its rect, for drawing and
// for hits alike. A ScrollRect clips to its viewport without one.
#pragma once

#include "platform/scene/Component.h"

namespace cr {

class RectMask : public Component {};

}  // namespace cr
