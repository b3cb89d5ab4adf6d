/*
 * Works out how many screen pixels one canvas unit covers and which canvas an object belongs to.
 * Both are computed at each call from the current screen size, fields and parents, so nothing
 * needs refreshing after a change.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Screen.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

float Canvas::ScaleFactor() const {
  if (IsWorldSpace()) return 1;
  if (scaleMode == CanvasScaleMode::ConstantPixelSize)
    return constantScaleFactor > 0 ? constantScaleFactor : 1;
  // Guards the divisions below; a reference size without area falls back to a scale of 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float byWidth = float(Screen::width()) / referenceResolution.x;
  const float byHeight = float(Screen::height()) / referenceResolution.y;
  switch (screenMatchMode) {
    case CanvasScreenMatch::Expand:
      // A 2160x1920 screen with a 1080x1920 reference gives byWidth 2 and byHeight 1: Expand takes
      // 1, Shrink takes 2.
      return std::min(byWidth, byHeight);
    case CanvasScreenMatch::Shrink:
      return std::max(byWidth, byHeight);
    case CanvasScreenMatch::MatchWidthOrHeight:
      break;
  }
  const float match = Clamp01(matchWidthOrHeight);
  // Blending logarithms treats doubling and halving alike: factors 2 and 0.5 at match 0.5 give
  // exp2(0) = 1, where a plain average would give 1.25.
  return std::exp2(Lerp(std::log2(byWidth), std::log2(byHeight), match));
}

Canvas* Canvas::RootOf(const Object* o) {
  Canvas* found = nullptr;
  // Does not stop at the first hit: each enabled canvas higher up replaces the one found before,
  // so the top-most wins. A disabled one is passed over, which can make a canvas below it the
  // root.
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->object()->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

// False for a disabled canvas, as RootOf skips it.
bool Canvas::IsRoot() const { return RootOf(object()) == this; }

CR_REGISTER_TYPES(Canvas) {
  RegisterEnum<CanvasRenderMode>("CanvasRenderMode",
                                 {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                  {"WorldSpace", CanvasRenderMode::WorldSpace}});
  RegisterEnum<CanvasScreenMatch>("CanvasScreenMatch",
                                  {{"MatchWidthOrHeight", CanvasScreenMatch::MatchWidthOrHeight},
                                   {"Expand", CanvasScreenMatch::Expand},
                                   {"Shrink", CanvasScreenMatch::Shrink}});
  RegisterEnum<CanvasScaleMode>("CanvasScaleMode",
                                {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                 {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
  RegisterComponent<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("screenMatchMode", &Canvas::screenMatchMode)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("constantScaleFactor", &Canvas::constantScaleFactor);
}

}  // namespace cr
