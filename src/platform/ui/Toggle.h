// Toggle: an on/off control. Setting isOn to a new value, from a click or from code,
// runs its authored bindings (onValueChanged in scene files; each gets the new value
// unless it has an argument of its own) and then the valueChanged event.
// SetIsOnWithoutNotify changes it silently (for showing a saved setting).
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

namespace cr {

class Graphic;

class Toggle : public Selectable {
 public:
  // Shown while on (a check mark); its object is activated and deactivated to match.
  Ref<Graphic> graphic;
  std::vector<UiBinding> onValueChangedBindings;  // "onValueChanged" in scene files
  Event<bool> valueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // Flips when interactable.
  void Press();
  void OnClick() override;
  void OnEnable() override { ShowGraphic(); }

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace cr
