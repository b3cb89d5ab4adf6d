// Canvas: the root of a UI. A screen-space overlay canvas covers the whole screen; with
// ScaleWithScreenSize, sizes and positions under it are in reference pixels, scaled to
// the screen by its width, its height or a blend of the two (MatchWidthOrHeight), by
// the smaller of the two factors so the whole reference area stays on any screen
// (Expand), or by the larger so it fills the screen (Shrink).
//
// A world-space canvas lies in the scene: its rect (the RectTransform on its object,
// about its pivot) is in canvas units on the object's xy plane, placed, turned and
// scaled by its Transform (a scale of 0.005 makes 200 units one world unit), and seen
// through the main camera; what is nearer the camera hides it. World-space canvases
// are drawn under every overlay, then overlays by sortingOrder (higher on top); hit
// tests follow the same order.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace cr {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class CanvasScreenMatch { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  CanvasScreenMatch screenMatchMode = CanvasScreenMatch::Expand;
  // MatchWidthOrHeight: 0 scales by width, 1 by height, in between a geometric blend.
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1;  // ConstantPixelSize

  // Screen pixels per reference pixel for the current screen size (1 in world space,
  // where the Transform scales).
  float ScaleFactor() const;
  bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
  // The canvas this object belongs to: the top-most Canvas among it and its parents
  // (a canvas under another one is part of it), or nullptr.
  static Canvas* RootOf(const Object* o);
  bool IsRoot() const;
};

}  // namespace cr
