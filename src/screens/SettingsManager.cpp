/*
 * Keeps the stored preference, the look of each switch and the listener's volume in step. Loading
 * runs from Prefs to the switches through AssignToggles; a click runs the other way, from the
 * flipped switch to its animator and Prefs. Between the two, the switches are the live state: the
 * volume and VibrationOn are read from them, not from Prefs. PauseGame and ResumeGame swap the
 * pause control for the panel and leave input, clock and time scale to UiManager.
 */
#include "screens/SettingsManager.h"

#include "platform/audio/AudioSystem.h"
#include "platform/render/Animator.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"
#include "screens/UiManager.h"

namespace cr {

namespace {
void SetActive(const Ref<Object>& o, bool active) {
  if (o) o->SetActive(active);
}
void ShowOnAnim(const Ref<Animator>& anim, bool isOn) {
  if (anim) anim->SetBool(SettingsManager::ToggleOnParameter, isOn);
}
}  // namespace

void SettingsManager::AssignToggles() {
  // The sound switch goes first: SetToggles ends by reading it for the volume, so the vibration
  // call after it finds the loaded state and sets the same volume again.
  SetToggles(muteToggle, Prefs::GetInt(MuteKey, 1) == 1, muteAnim);
  SetToggles(vibrationToggle, Prefs::GetInt(VibrationKey, 1) == 1, vibrationAnim);
  if (pausePanel)
    if (auto* group = pausePanel->GetComponent<CanvasGroup>()) group->alpha = 1;
}

void SettingsManager::SetToggles(Ref<Toggle> toggle, bool isOn, Ref<Animator> anim) {
  // Silently: the switch bindings store what the player chose, not what was loaded.
  if (toggle) toggle->SetIsOnWithoutNotify(isOn);
  ShowOnAnim(anim, isOn);
  ApplyVolume();
}

// A missing sound switch counts as off and gives volume 0.
void SettingsManager::ApplyVolume() const { AudioListener::SetVolume(muteToggle && muteToggle->isOn() ? 1.0f : 0.0f); }

void SettingsManager::PauseGame() {
  if (UiManager* ui = UiManager::instance()) ui->OpenSettingsMenu();
  SetActive(settingsButton, false);
  SetActive(pausePanel, true);
  // Prefs are read again at each pause, so the switches show what was last stored.
  AssignToggles();
}

void SettingsManager::ResumeGame() {
  if (UiManager* ui = UiManager::instance()) ui->CloseSettingsMenu();
  SetActive(settingsButton, true);
  SetActive(pausePanel, false);
}

void SettingsManager::OnClickMusicOnOff() {
  // Unlike ApplyVolume, a missing switch here leaves both the volume and the stored value
  // untouched.
  if (!muteToggle) return;
  const bool on = muteToggle->isOn();
  ShowOnAnim(muteAnim, on);
  Prefs::SetInt(MuteKey, on ? 1 : 0);
  AudioListener::SetVolume(on ? 1.0f : 0.0f);
}

void SettingsManager::OnClickVibrationOnOff() {
  if (!vibrationToggle) return;
  const bool on = vibrationToggle->isOn();
  ShowOnAnim(vibrationAnim, on);
  Prefs::SetInt(VibrationKey, on ? 1 : 0);
}

bool SettingsManager::VibrationOn() const { return vibrationToggle && vibrationToggle->isOn(); }

CR_REGISTER_TYPES(SettingsManager) {
  RegisterComponent<SettingsManager>("SettingsManager")
      .Field("settingsButton", &SettingsManager::settingsButton)
      .Field("pausePanel", &SettingsManager::pausePanel)
      .Field("muteToggle", &SettingsManager::muteToggle)
      .Field("vibrationToggle", &SettingsManager::vibrationToggle)
      .Field("muteAnim", &SettingsManager::muteAnim)
      .Field("vibrationAnim", &SettingsManager::vibrationAnim)
      .Method("AssignToggles", &SettingsManager::AssignToggles)
      .Method("PauseGame", &SettingsManager::PauseGame)
      .Method("ResumeGame", &SettingsManager::ResumeGame)
      .Method("OnClickVibrationOnOff", &SettingsManager::OnClickVibrationOnOff)
      .Method("OnClickMusicOnOff", &SettingsManager::OnClickMusicOnOff);
}

}  // namespace cr
