// SettingsManager: the pause panel's switches. Only the part the puzzle needs lives here
// so far: the vibration switch, read before every haptic, loaded from the store.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cr {

class Object;
class Toggle;

class SettingsManager : public Component {
 public:
  static constexpr const char* MuteKey = "MuteToggle";
  static constexpr const char* VibrationKey = "VibrationToggle";

  Ref<Object> settingsButton;
  Ref<Object> pausePanel;
  Ref<Toggle> muteToggle;
  Ref<Toggle> vibrationToggle;

  // Shows the stored settings on the switches: exactly 1 is on, anything else off; an
  // absent key reads 1.
  void AssignToggles();
  // Stores the vibration switch as it stands (bound to run after the switch flipped).
  void OnClickVibrationOnOff();
  // Stores the sound switch as it stands.
  void OnClickMusicOnOff();

  // Whether haptics may play now: the vibration switch of the scene's screens is on.
  static bool VibrationOn();
};

}  // namespace cr
