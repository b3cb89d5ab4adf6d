// SettingsManager: the pause control, the pause panel and its two switches (sound and
// vibration). It stores the switches, sets the output volume from the sound switch, and
// answers for the vibration switch before every haptic. Reached as
// UiManager::settingsManager; not a singleton.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cr {

class Animator;
class Object;
class Toggle;

class SettingsManager : public Component {
 public:
  static constexpr const char* MuteKey = "MuteToggle";
  static constexpr const char* VibrationKey = "VibrationToggle";
  static constexpr const char* ToggleOnParameter = "isToggleOn";

  Ref<Object> settingsButton;  // the pause control; hidden while paused
  Ref<Object> pausePanel;      // carries a CanvasGroup
  Ref<Toggle> muteToggle;      // on means sound on
  Ref<Toggle> vibrationToggle;
  Ref<Animator> muteAnim;
  Ref<Animator> vibrationAnim;

  // Shows the stored settings on the switches (exactly 1 is on, anything else off; an
  // absent key reads 1), sets the volume from the sound switch, and makes the panel
  // opaque.
  void AssignToggles();
  // Shows one switch in a state, and sets the volume from the sound switch.
  void SetToggles(Ref<Toggle> toggle, bool isOn, Ref<Animator> anim);
  void PauseGame();
  void ResumeGame();
  // Store the switch as it stands, so they are bound to run after it flipped.
  void OnClickMusicOnOff();
  void OnClickVibrationOnOff();

  // Whether haptics may play now: the vibration switch is on.
  bool VibrationOn() const;

 private:
  void ApplyVolume() const;
};

}  // namespace cr
