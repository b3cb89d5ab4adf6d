// Time of the frame loop. Scaled time drives waits, delayed calls and tweens, so a time
// scale of 0 holds them all; unscaled time keeps running. Kept in double so that long
// runs do not drift.
#pragma once

#include <cstdint>

namespace cr {

struct TimeState {
  double time = 0;           // scaled seconds since the engine started
  double unscaledTime = 0;   // real (or fixed-step) seconds since the engine started
  double deltaTime = 0;      // scaled length of this frame
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  uint64_t frameCount = 0;   // frames begun so far; the first frame is 1
  double fixedDeltaTime = 0; // headless runs step by this; 0: the caller passes real time
  int targetFrameRate = 60;
};

// Game-facing access to the running engine's time.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static uint64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace cr
