// The one way the game plays a haptic: only while the vibration switch is on, with the
// "vibrate" line in the log first. The switch belongs to the screens, which sit above
// every module that vibrates: they register a VibrationSwitch, and with none registered
// nothing vibrates.
#pragma once

#include "platform/haptics/Haptics.h"

namespace cr {

class VibrationSwitch {
 public:
  virtual ~VibrationSwitch() = default;
  virtual bool VibrationOn() const = 0;
};

void Vibrate(HapticType type);

}  // namespace cr
