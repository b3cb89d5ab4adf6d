// The one way the game plays a haptic: only while the vibration switch is on, with the
// "vibrate" line in the log first.
#pragma once

#include "platform/haptics/Haptics.h"

namespace cr {

void Vibrate(HapticType type);

}  // namespace cr
