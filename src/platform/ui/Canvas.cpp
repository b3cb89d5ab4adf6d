#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/render/Screen.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

float Canvas::ScaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize)
    return constantScaleFactor > 0 ? constantScaleFactor : 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float byWidth = float(Screen::width()) / referenceResolution.x;
  const float byHeight = float(Screen::height()) / referenceResolution.y;
  const float match = Clamp01(matchWidthOrHeight);
  return std::exp2(Lerp(std::log2(byWidth), std::log2(byHeight), match));
}

Canvas* Canvas::RootOf(const Object* o) {
  Canvas* found = nullptr;
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->object()->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

bool Canvas::IsRoot() const { return RootOf(object()) == this; }

CR_REGISTER_TYPES(Canvas) {
  RegisterEnum<CanvasScaleMode>("CanvasScaleMode",
                                {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                 {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
  RegisterComponent<Canvas>("Canvas")
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("constantScaleFactor", &Canvas::constantScaleFactor);
}

}  // namespace cr
