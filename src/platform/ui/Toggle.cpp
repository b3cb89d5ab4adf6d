/*
 * Keeps an on/off value in step with its mark: clicks and Press both end in SetIsOn, which stores
 * the value before it tells listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace cr {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  InvokeBindings(onValueChangedBindings, on, object());
  valueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  // A graphic on the toggle's own object is left alone, since deactivating it would switch off the
  // toggle too.
  if (Graphic* g = graphic.Get(); g && g->object() != object()) g->object()->SetActive(isOn_);
}

void Toggle::Press() {
  if (IsInteractable()) OnClick();
}

void Toggle::OnClick() { SetIsOn(!isOn_); }

CR_REGISTER_TYPES(Toggle) {
  // isOn loads through the silent setter, so reading a scene runs no bindings.
  RegisterComponent<Toggle>("Toggle")
      .Base<Selectable>()
      .Property<bool>("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChangedBindings)
      .Method("Press", &Toggle::Press)
      .Method("SetIsOn", &Toggle::SetIsOn)
      .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

}  // namespace cr
