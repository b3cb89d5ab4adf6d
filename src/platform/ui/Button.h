// Button: a click runs its authored bindings (onClick in scene files), then the
// code-side onClick event. A click is a press and release of the pointer inside the
// button, or UiSystem::Press from a script or a test.
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

namespace cr {

class Button : public Selectable {
 public:
  std::vector<UiBinding> onClickBindings;  // "onClick" in scene files
  Event<> onClick;

  // Clicks when interactable; a non-interactable button does nothing.
  void Press();
  void OnClick() override;
};

}  // namespace cr
