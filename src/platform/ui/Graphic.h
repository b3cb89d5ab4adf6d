// Graphic: what Image and Text share: a colour and whether it takes pointer hits.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace cr {

class RectTransform;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  // A raycast target under the pointer stops the hit there: it blocks what is below,
  // and a press goes to the Button or Toggle on it or on its nearest parent.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;

 protected:
  Graphic() = default;  // only Image and Text are made
};

}  // namespace cr
