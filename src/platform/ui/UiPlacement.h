// UiPlacement: how an element's rect, measured in its own screen-sized pixels, lands on
// the screen when it is turned (rotated or tilted) or lies on a world-space canvas.
// Untouched elements (the usual case) keep their rect as it is on the screen.
#pragma once

#include <cmath>
#include <limits>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace cr {

struct UiPlacement {
  bool turned = false;
  glm::mat2 axes{1.0f};  // the rect's x and y directions on the screen
  Vec2 origin{0, 0};     // the point they turn about
  // On a world-space canvas: the camera's clip depth at a screen point p is
  // depth.x + depth.y * p.x + depth.z * p.y, and what is nearer hides the element.
  bool inWorld = false;
  Vec3 depth{0, 0, 0};

  Vec2 ToScreen(Vec2 p) const { return turned ? origin + axes * (p - origin) : p; }
  // Outside every rect when the axes fold the element flat.
  Vec2 FromScreen(Vec2 p) const {
    if (!turned) return p;
    const float det = glm::determinant(axes);
    if (std::abs(det) < 1e-6f) return Vec2(std::numeric_limits<float>::infinity());
    return origin + glm::inverse(axes) * (p - origin);
  }
  float DepthAt(Vec2 screen) const { return inWorld ? depth.x + depth.y * screen.x + depth.z * screen.y : 0; }
  // The bounds of a rect's corners on the screen.
  UiRect Bounds(const UiRect& r) const {
    if (!turned) return r;
    const Vec2 a = ToScreen(r.min), b = ToScreen(r.max), c = ToScreen({r.min.x, r.max.y}),
               d = ToScreen({r.max.x, r.min.y});
    return {glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d))};
  }
};

}  // namespace cr
