// LayoutElement: what a child tells the layout group it is in: the height it wants, or
// that the group should leave it alone.
#pragma once

#include "platform/scene/Component.h"

namespace cr {

class LayoutElement : public Component {
 public:
  float preferredHeight = -1;  // canvas units; below 0: its own height
  float flexibleHeight = 0;    // its share of spare height when the group expands children
  bool ignoreLayout = false;
};

}  // namespace cr
