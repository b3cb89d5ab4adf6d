/*
 * Copies the paint colour from one renderer to the panels at the moment Apply runs, so a later
 * repaint reaches them only with the next Apply.
 */
#include "race/CarPaint.h"

#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

void CarPaint::Apply() {
  if (!look || look->materials.size() < 2 || !look->materials[1]) return;
  const Color paint = look->materials[1]->GetColor("_BaseColor");
  for (const Ref<Renderer>& panel : panels)
    if (panel && panel->material()) panel->material()->SetColor("_BaseColor", paint);
}

CR_REGISTER_TYPES(CarPaint) {
  RegisterComponent<CarPaint>("CarPaint").Field("look", &CarPaint::look).Field("panels", &CarPaint::panels);
}

}  // namespace cr
