/*
 * Turns scroll positions into movement of the content's anchoredPosition, and back. Measure() lays
 * out the content and reads both rects in screen pixels; the difference of their sizes is the
 * range to scroll within, and MoveContentTo() writes the result. No scroll position is stored: it
 * is worked out from the rects when asked for.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace cr {
namespace {
// Below this many pixels of overhang the content counts as fitting the viewport.
constexpr float kMinRange = 0.5f;
}  // namespace

RectTransform* ScrollRect::ViewportTransform() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

UiRect ScrollRect::ViewportRect() const {
  RectTransform* v = ViewportTransform();
  return v ? v->GetScreenRect() : UiRect{};
}

// On false the two outputs are untouched. Layout must come before the rects are read, since it can
// change the content's size.
bool ScrollRect::Measure(UiRect& view, UiRect& contentRect) const {
  RectTransform* c = content.Get();
  if (!c || !ViewportTransform()) return false;
  VerticalLayoutGroup::RebuildAll(c->object());
  view = ViewportRect();
  contentRect = c->GetScreenRect();
  return true;
}

Vec2 ScrollRect::normalizedPosition() const {
  UiRect view, c;
  if (!Measure(view, c)) return {0, 0};
  Vec2 n{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    const float range = c.size()[axis] - view.size()[axis];
    // An axis that fits stays 0. With a view from 100 to 500 and content from -200 to 800, the
    // range is 600 and the position (100 + 200) / 600 = 0.5.
    if (range > kMinRange) n[axis] = Clamp01((view.min[axis] - c.min[axis]) / range);
  }
  return n;
}

// Needs content to be set, which callers check with Measure(). The pixel gap becomes canvas units:
// 30 px at 2 pixels per unit adds 15.
void ScrollRect::MoveContentTo(int axis, float screenMin) {
  RectTransform* c = content.Get();
  const float now = c->GetScreenRect().min[axis];
  const float perUnit = c->PixelsPerUnit()[axis];
  if (perUnit != 0) c->anchoredPosition[axis] += (screenMin - now) / perUnit;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  UiRect view, c;
  if (!Measure(view, c)) return;
  const Vec2 before = normalizedPosition();
  for (int axis = 0; axis < 2; ++axis) {
    const float range = c.size()[axis] - view.size()[axis];
    if (range > kMinRange) MoveContentTo(axis, view.min[axis] - Clamp01(position[axis]) * range);
  }
  // Compares the position reached, not the one asked for, so a request that moves nothing raises
  // no event.
  if (normalizedPosition() != before) onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({horizontalNormalizedPosition(), y});
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedPosition({x, verticalNormalizedPosition()});
}

void ScrollRect::ScrollByPixels(Vec2 delta) {
  UiRect view, c;
  if (!Measure(view, c)) return;
  const bool scrolls[2] = {horizontal, vertical};
  bool moved = false;
  for (int axis = 0; axis < 2; ++axis) {
    const float range = c.size()[axis] - view.size()[axis];
    // A fitting axis must be skipped before the clamp: with a negative range its low bound would
    // exceed its high one.
    if (!scrolls[axis] || range <= kMinRange || delta[axis] == 0) continue;
    // The content's low edge stays between view.min - range (far end) and view.min.
    const float target = std::clamp(c.min[axis] + delta[axis], view.min[axis] - range, view.min[axis]);
    if (target != c.min[axis]) {
      MoveContentTo(axis, target);
      moved = true;
    }
  }
  if (moved) onValueChanged.Raise(normalizedPosition());
}

CR_REGISTER_TYPES(ScrollRect) {
  RegisterComponent<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
      .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
}

}  // namespace cr
