/*
 * Walks from an object up through its parents and folds the enabled groups into one Effect; a null
 * object keeps the defaults.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

CanvasGroup::Effect CanvasGroup::Of(const Object* o) {
  Effect e;
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    for (CanvasGroup* g : t->object()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      // Two nested groups at 0.5 give 0.25, while the flags below can only go from on to off.
      e.alpha *= g->alpha;
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
    }
  return e;
}

CR_REGISTER_TYPES(CanvasGroup) {
  RegisterComponent<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace cr
