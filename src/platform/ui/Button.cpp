/*
 * Press tests IsInteractable and hands over to OnClick, which makes no such test itself: a direct
 * OnClick call clicks regardless.
 */
#include "platform/ui/Button.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

void Button::Press() {
  if (IsInteractable()) OnClick();
}

void Button::OnClick() {
  InvokeBindings(onClickBindings, nullptr, object());
  onClick.Raise();
}

CR_REGISTER_TYPES(Button) {
  RegisterComponent<Button>("Button")
      .Base<Selectable>()
      .Field("onClick", &Button::onClickBindings)
      .Method("Press", &Button::Press);
}

}  // namespace cr
