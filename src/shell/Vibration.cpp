/*
 * Looks the switch up on each call, so a newly registered or toggled one counts at once.
 */
#include "shell/Vibration.h"

#include "platform/core/Log.h"
#include "shell/Singleton.h"

namespace cr {

void Vibrate(HapticType type) {
  const VibrationSwitch* vibration = Registered<VibrationSwitch>();
  if (!vibration || !vibration->VibrationOn()) return;
  Log::Info("vibrate");
  Haptics::Play(type);
}

}  // namespace cr
