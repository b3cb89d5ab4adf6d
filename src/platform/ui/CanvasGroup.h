// CanvasGroup: fades and disables a whole branch of UI. Alpha multiplies down the tree;
// interactable and blocksRaycasts are off for the branch as soon as one group above
// (or on) an element turns them off.
#pragma once

#include "platform/scene/Component.h"

namespace cr {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The combined effect of the enabled groups on `o` and its parents.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect Of(const Object* o);
};

}  // namespace cr
