// TextAnchor: where in a rect a text, or a layout's children, are placed.
#pragma once

#include "platform/core/Math.h"

namespace cr {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// The anchor as fractions of the rect: x 0 left .. 1 right, y 0 bottom .. 1 top.
inline Vec2 AnchorFraction(TextAnchor a) {
  const int i = int(a);
  return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

}  // namespace cr
