// FPSDisplay: a developer overlay. Every half second of game time it writes the measured
// frame rate and frame time into the text label on its own object, either the last
// interval's rate or a slowly moving median estimate.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace cr {

class FPSDisplay : public Component {
 public:
  float updateInterval = 0.5f;   // seconds of game time per reading
  bool showMedian = false;
  float medianLearnrate = 0.05f; // most the median moves per interval, as a share of the average

  float CurrentFPS() const { return currentFPS_; }
  float FPSMedian() const { return median_; }
  float FPSAverage() const { return average_; }
  void ResetMedianAndAverage();

  void OnCreate() override;
  void Start() override;
  void Update() override;

 private:
  friend struct FPSDisplayTypes;
  void EndInterval();

  float accum_ = 0;   // sum of time scale / frame time over the interval: real frames per second
  int frames_ = 0;
  float timeleft_ = 0;
  float currentFPS_ = 0;
  float median_ = 0;
  float average_ = 0;
  Ref<Text> uguiText_;
};

}  // namespace cr
