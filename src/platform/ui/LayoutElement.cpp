/*
 * Makes the layout element known to the type registry, with its height settings and its opt-out
 * reachable by name.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

CR_REGISTER_TYPES(LayoutElement) {
  RegisterComponent<LayoutElement>("LayoutElement")
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight)
      .Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

}  // namespace cr
