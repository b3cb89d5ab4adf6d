// Image: a sprite drawn over its rect in a colour. Filled images show a part of the
// sprite (fillAmount 0..1) along a horizontal, vertical or radial sweep; sliced images
// keep the sprite's borders unscaled (rounded panels of any size).
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace cr {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite = Sprite::BuiltIn("white");
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 fills from the left, 1 from the right; Vertical: 0 from the bottom,
  // 1 from the top; Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  bool keepRatio = false;  // draw the sprite at its own width to height inside the rect

  float GetFillAmount() const { return fillAmount; }
  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
  // Picks a built-in sprite by name; false (and nothing changes) for an unknown name.
  bool SetBuiltInSprite(const std::string& name);
};

}  // namespace cr
