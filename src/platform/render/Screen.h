// Screen: the size in pixels of what the game draws to. The window backend or the
// command line sets it; headless runs keep the portrait default of 540 x 960.
#pragma once

#include "platform/loop/Engine.h"

namespace cr {

class Screen {
 public:
  static constexpr int DefaultWidth = 540;
  static constexpr int DefaultHeight = 960;
  static int width();
  static int height();
  static float aspect() { return float(width()) / float(height()); }
  // Sizes below one pixel are refused with an error in the log.
  static void SetResolution(int width, int height);
};

// Holds the screen size per engine, so each engine (and each test) starts at the default.
class ScreenSystem : public EngineSystem {
 public:
  int width = Screen::DefaultWidth;
  int height = Screen::DefaultHeight;
  bool RunsIn(FramePhase) const override { return false; }
};

}  // namespace cr
