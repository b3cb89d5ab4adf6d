// UiRect: an axis-aligned rectangle in screen pixels (origin bottom left, y up), the
// unit of every rect the UI computes for hit tests and drawing.
#pragma once

#include <algorithm>

#include "platform/core/Math.h"

namespace cr {

struct UiRect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};

  static UiRect FromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }
  Vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Edges included at the bottom left, excluded at the top right, so two rects that
  // share an edge never both claim a point on it.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  UiRect Intersect(const UiRect& o) const {
    UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
    r.max = glm::max(r.max, r.min);
    return r;
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace cr
