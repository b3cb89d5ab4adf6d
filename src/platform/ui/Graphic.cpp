/*
 * Looks up the RectTransform on its own object at each call, keeping no pointer, and registers the
 * fields for scene files.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace cr {

RectTransform* Graphic::rectTransform() const { return object()->GetComponent<RectTransform>(); }

CR_REGISTER_TYPES(Graphic) {
  RegisterComponent<Graphic>("Graphic")
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace cr
