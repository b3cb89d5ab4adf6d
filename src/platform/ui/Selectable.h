// Selectable: what Button and Toggle share: whether they take presses, the image that
// shows their state, and the tint it gets (the renderer multiplies the target
// graphic's colour by CurrentTint()).
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cr {

class Image;

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Image> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable itself, active and enabled, and no CanvasGroup above turns it off.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  Color CurrentTint() const;

  // What a completed click does (a Button clicks, a Toggle flips).
  virtual void OnClick() = 0;

  // Held down by the pointer; set by the UiSystem.
  void SetPressed(bool pressed) { pressed_ = pressed; }

 protected:
  Selectable() = default;

 private:
  bool pressed_ = false;
};

}  // namespace cr
