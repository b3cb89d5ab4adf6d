// Moving a UI element between parents without a jump on the screen, for the results
// board's floating row, which leaves the list for the viewport and lands in a row.
#pragma once

#include "platform/core/Math.h"

namespace cr {

class RectTransform;
class Transform;

// The element's pivot in screen pixels; its own scale turns about it, so it holds still.
Vec2 PivotOnScreen(const RectTransform& rect);
// Re-parents `rect` under `parent` and pins it by a point anchor, so it keeps its size in
// canvas units and its pivot's place on the screen.
void SetParentKeepingScreenPlace(RectTransform& rect, Transform& parent);
// The anchored position that puts `rect`'s pivot on `screenPoint`, under its parent now.
Vec2 AnchoredPositionFor(const RectTransform& rect, Vec2 screenPoint);

}  // namespace cr
