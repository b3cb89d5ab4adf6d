// RectTransform: the layout rectangle of a UI element, beside its Transform. Anchors are
// fractions of the parent's rect, pivot a fraction of its own; anchoredPosition (the
// pivot's offset from the anchor point) and sizeDelta (size beyond the anchors' span)
// are in canvas units, which the canvas scales to screen pixels. The parent is the
// nearest ancestor with a RectTransform, or the canvas (the whole screen).
//
// The Transform's local scale (x, y) scales an element and its children about its
// pivot, so scale tweens show; its position and rotation are not used by the UI.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

namespace cr {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // Where the element is on the screen, in pixels, from its parents' rects up to its
  // canvas, the canvas scale and the local scales on the way.
  UiRect GetScreenRect() const;
  // Its size in canvas units, before any local scale.
  Vec2 SizeInUnits() const;
  // The size of the rect it is laid out in (its parent's), in canvas units.
  Vec2 ParentSizeInUnits() const;
  // Screen pixels per canvas unit of anchoredPosition, per axis.
  Vec2 PixelsPerUnit() const;
  // Sets sizeDelta on one axis (0: x, 1: y) so the size is `units` with these anchors.
  void SetSizeWithCurrentAnchors(int axis, float units);

  // Sets anchors, pivot, position and size at once, for code that builds UI.
  void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

  // How an element maps to the screen: its rect in the coordinates of its parent's
  // frame, and that frame's map to screen pixels (screen = offset + scale * p).
  struct Frame {
    UiRect rect;
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    float unitScale = 1;  // the canvas scale factor
    UiRect ToScreen(const UiRect& r) const;
  };
  Frame ComputeFrame() const;
  // The frame children of `o` are laid out in (o's own, or the screen for a canvas).
  static Frame ChildFrameOf(const Object* o);
  // The frame the element on `o` is laid out in: that of the nearest ancestor that is a
  // canvas or has a RectTransform, else the screen.
  static Frame ParentFrameOf(const Object* o);
};

}  // namespace cr
