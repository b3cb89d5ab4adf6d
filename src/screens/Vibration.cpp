/*
 * Writes one log line, then hands the haptic type to the platform.
 */
#include "screens/Vibration.h"

#include "platform/core/Log.h"
#include "screens/SettingsManager.h"

namespace cr {

void Vibrate(HapticType type) {
  if (!SettingsManager::VibrationOn()) return;
  Log::Info("vibrate");
  Haptics::Play(type);
}

}  // namespace cr
