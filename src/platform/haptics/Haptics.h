// Haptic presets. The desktop has no vibration motor: a haptic is logged and recorded, so
// tests and the headless harness can see what a phone would have felt. The record belongs
// to the running engine; playing with none running throws std::logic_error.
#pragma once

#include <string_view>
#include <vector>

namespace cr {

enum class HapticType { LightImpact, MediumImpact };

std::string_view ToString(HapticType type);

class Haptics {
 public:
  // Logs "haptic: LightImpact" (the preset's name) and records it.
  static void Play(HapticType type);
  // Every haptic the running engine played since the last ClearPlayed, oldest first.
  static const std::vector<HapticType>& Played();
  static void ClearPlayed();
};

}  // namespace cr
