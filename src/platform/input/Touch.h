// One finger on a touch screen as the game sees it during a frame.
#pragma once

#include "platform/core/Math.h"

namespace cr {

// Began and Ended each last exactly one frame; a finger that did not move in a frame is
// Stationary.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};       // screen pixels, origin bottom left
  Vec2 deltaPosition{0, 0};  // since the previous frame
};

}  // namespace cr
