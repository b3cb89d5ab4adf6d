/*
 * Builds each tween from a getter and a setter on a live component, so the current value is read
 * from the component and not passed in.
 */
#include "platform/PresentationTweens.h"

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cr::Tweens {

TweenRef DoColor(Renderer& renderer, const std::string& property, const Color& end, float duration,
                 int materialIndex) {
  // The material is looked up at each update: the renderer may swap its materials.
  auto material = [property, materialIndex](Renderer& r) -> Material* {
    // An index outside the list or an empty slot gives null: reads then return a default Color and
    // writes do nothing. The property name is captured by value, so the caller's string need not
    // outlive the tween.
    if (materialIndex < 0 || materialIndex >= int(r.materials.size())) return nullptr;
    return r.materials[materialIndex].get();
  };
  return To(
      renderer,
      [material, property](Renderer& r) {
        Material* m = material(r);
        return m ? m->GetColor(property) : Color();
      },
      [material, property](Renderer& r, const Color& c) {
        if (Material* m = material(r)) m->SetColor(property, c);
      },
      end, duration);
}

TweenRef DoFillAmount(Image& image, float end, float duration) {
  return To(image, &Image::GetFillAmount, &Image::SetFillAmount, end, duration);
}

TweenRef DoAnchorPosX(RectTransform& rect, float end, float duration) {
  // Touches x alone, leaving y free for other code to move meanwhile.
  return To(
      rect, [](RectTransform& r) { return r.anchoredPosition.x; },
      [](RectTransform& r, float x) { r.anchoredPosition.x = x; }, end, duration);
}

}  // namespace cr::Tweens
