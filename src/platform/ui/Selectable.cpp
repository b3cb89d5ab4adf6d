/*
 * Works out whether a control takes presses and which tint it shows, from its own state and its
 * canvas group, and registers its fields.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace cr {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::Of(object()).interactable;
}

Color Selectable::CurrentTint() const {
  // Disabled wins over pressed: a control turned off while held shows disabledColor.
  if (!IsInteractable()) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

CR_REGISTER_TYPES(Selectable) {
  RegisterComponent<Selectable>("Selectable")
      .Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor);
}

}  // namespace cr
