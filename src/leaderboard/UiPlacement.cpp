/*
 * Keeps an element in place on the screen by measuring its pivot in pixels and turning the
 * remaining distance into anchored units.
 */
#include "leaderboard/UiPlacement.h"

#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace cr {

Vec2 PivotOnScreen(const RectTransform& rect) {
  const UiRect r = rect.GetScreenRect();
  return r.min + r.size() * rect.pivot;
}

Vec2 AnchoredPositionFor(const RectTransform& rect, Vec2 screenPoint) {
  const Vec2 perUnit = rect.PixelsPerUnit();
  const Vec2 now = PivotOnScreen(rect);
  Vec2 delta = screenPoint - now;
  // An axis without pixels per unit cannot be converted, so it gets no shift.
  delta.x = perUnit.x != 0 ? delta.x / perUnit.x : 0;
  delta.y = perUnit.y != 0 ? delta.y / perUnit.y : 0;
  return rect.anchoredPosition + delta;
}

void SetParentKeepingScreenPlace(RectTransform& rect, Transform& parent) {
  // Both values depend on the old parent and must be read before SetParent. With the anchors at
  // one point, sizeDelta is the full size.
  const Vec2 before = PivotOnScreen(rect);
  const Vec2 size = rect.SizeInUnits();
  rect.object()->transform().SetParent(&parent, false);
  rect.anchorMin = rect.anchorMax = Vec2(0.5f, 0.5f);
  rect.sizeDelta = size;
  rect.anchoredPosition = Vec2(0, 0);
  rect.anchoredPosition = AnchoredPositionFor(rect, before);
}

}  // namespace cr
