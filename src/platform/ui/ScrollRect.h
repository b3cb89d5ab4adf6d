// ScrollRect: shows a part of a larger content rect through a viewport (its own rect
// when no viewport is set), which clips the content for drawing and hits. Normalised
// positions run 0..1 per axis: 0 shows the content's left or bottom end, 1 its right or
// top end. Content no larger than the viewport does not scroll. Dragging the pointer
// over it scrolls it (see UiSystem).
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

namespace cr {

class RectTransform;

class ScrollRect : public Component {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  Event<Vec2> onValueChanged;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);

  // Moves the content by screen pixels on the axes that scroll, kept within its ends.
  void ScrollByPixels(Vec2 delta);
  // The viewport's rect on the screen (its own when no viewport is set).
  UiRect ViewportRect() const;
  RectTransform* ViewportTransform() const;

 private:
  // Lays out the content first, so a list filled this frame has its size.
  bool Measure(UiRect& view, UiRect& contentRect) const;
  void MoveContentTo(int axis, float screenMin);
};

}  // namespace cr
