// Tweens of the presentation model: a named colour of a renderer's material, an image's
// fill amount and a UI element's anchored x. Each is bound to its component, so it dies
// with the component's object.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/tween/TweenRef.h"

namespace cr {
class Renderer;
class Image;
class RectTransform;
}  // namespace cr

namespace cr::Tweens {

// Colour property `property` ("_BaseColor", "_Color") of the renderer's material
// `materialIndex` (the per-object instance).
TweenRef DoColor(Renderer& renderer, const std::string& property, const Color& end, float duration,
                 int materialIndex = 0);
TweenRef DoFillAmount(Image& image, float end, float duration);
TweenRef DoAnchorPosX(RectTransform& rect, float end, float duration);

}  // namespace cr::Tweens
