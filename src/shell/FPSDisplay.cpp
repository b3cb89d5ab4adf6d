/*
 * Measures the frame rate over intervals and writes it to the Text beside it. Update gathers one
 * rate per frame until the interval runs out; EndInterval then takes their mean, moves the running
 * average and median, writes the line and clears the sums for the next round.
 */
#include "shell/FPSDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/loop/Time.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

void FPSDisplay::OnCreate() { Time::SetTargetFrameRate(60); }

void FPSDisplay::Start() {
  uguiText_ = GetComponent<Text>();
  if (!uguiText_) Log::Error("FPSDisplay on \"" + object()->Path() + "\" has no Text on its object to write to");
  timeleft_ = updateInterval;
}

void FPSDisplay::Update() {
  const float dt = Time::deltaTime();
  // Paused frames (time scale 0) have no frame time to measure: they are left out of the
  // interval, which does not run down meanwhile.
  if (!(dt > 0)) return;
  timeleft_ -= dt;
  // Dividing the time scale by the scaled frame time gives the real rate: at scale 0.5, a dt of
  // 0.01 counts as 50 frames per second.
  accum_ += Time::timeScale() / dt;
  ++frames_;
  if (timeleft_ > 0) return;
  EndInterval();
}

void FPSDisplay::EndInterval() {
  // Update counts its frame before calling this, so frames_ is at least 1.
  currentFPS_ = accum_ / float(frames_);
  average_ += (std::fabs(currentFPS_) - average_) * 0.1f;
  // The median is estimated without keeping samples: it moves towards the new rate by a share of
  // the average, and the cap on the distance left keeps it from overshooting.
  const float step = std::min(average_ * medianLearnrate, std::fabs(currentFPS_ - median_));
  median_ += currentFPS_ >= median_ ? step : -step;
  const float shown = showMedian ? median_ : currentFPS_;
  if (uguiText_) {
    char line[64];
    std::snprintf(line, sizeof line, "%.2f FPS (%.1f ms)", double(shown), 1000.0 / double(shown));
    uguiText_->SetText(line);
  }
  accum_ = 0;
  frames_ = 0;
  timeleft_ = updateInterval;
}

void FPSDisplay::ResetMedianAndAverage() {
  // Both climb from 0 again over the following intervals; a first rate of 60 brings the average
  // only to 6.
  median_ = 0;
  average_ = 0;
}

struct FPSDisplayTypes {
  static void Register() {
    RegisterComponent<FPSDisplay>("FPSDisplay")
        .Field("updateInterval", &FPSDisplay::updateInterval)
        .Field("showMedian", &FPSDisplay::showMedian)
        .Field("medianLearnrate", &FPSDisplay::medianLearnrate)
        .Field("accum", &FPSDisplay::accum_)
        .Field("frames", &FPSDisplay::frames_)
        .Field("timeleft", &FPSDisplay::timeleft_)
        .Field("currentFPS", &FPSDisplay::currentFPS_)
        .Field("median", &FPSDisplay::median_)
        .Field("average", &FPSDisplay::average_)
        .Method("ResetMedianAndAverage", &FPSDisplay::ResetMedianAndAverage);
  }
};

CR_REGISTER_TYPES(FPSDisplay) { FPSDisplayTypes::Register(); }

}  // namespace cr
