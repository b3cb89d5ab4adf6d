// Canvas: the root of a screen-space overlay UI. It covers the whole screen; canvases
// are drawn and hit-tested by sortingOrder (higher on top). With ScaleWithScreenSize,
// sizes and positions under it are in reference pixels, scaled to the screen.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace cr {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  // 0 scales by width, 1 by height, in between a geometric blend of the two.
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1;  // ConstantPixelSize

  // Screen pixels per reference pixel for the current screen size.
  float ScaleFactor() const;
  // The canvas this object belongs to: the top-most Canvas among it and its parents
  // (a canvas under another one is part of it), or nullptr.
  static Canvas* RootOf(const Object* o);
  bool IsRoot() const;
};

}  // namespace cr
