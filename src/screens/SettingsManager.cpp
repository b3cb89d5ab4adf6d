#include "screens/SettingsManager.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Toggle.h"
#include "screens/UiManager.h"

namespace cr {

namespace {
void Show(const Ref<Toggle>& toggle, const char* key) {
  if (toggle) toggle->SetIsOnWithoutNotify(Prefs::GetInt(key, 1) == 1);
}
void Store(const Ref<Toggle>& toggle, const char* key) {
  if (toggle) Prefs::SetInt(key, toggle->isOn() ? 1 : 0);
}
}  // namespace

void SettingsManager::AssignToggles() {
  Show(muteToggle, MuteKey);
  Show(vibrationToggle, VibrationKey);
}

void SettingsManager::OnClickVibrationOnOff() { Store(vibrationToggle, VibrationKey); }
void SettingsManager::OnClickMusicOnOff() { Store(muteToggle, MuteKey); }

bool SettingsManager::VibrationOn() {
  UiManager* ui = UiManager::instance();
  if (!ui || !ui->settingsManager || !ui->settingsManager->vibrationToggle) return false;
  return ui->settingsManager->vibrationToggle->isOn();
}

CR_REGISTER_TYPES(SettingsManager) {
  RegisterComponent<SettingsManager>("SettingsManager")
      .Field("settingsButton", &SettingsManager::settingsButton)
      .Field("pausePanel", &SettingsManager::pausePanel)
      .Field("muteToggle", &SettingsManager::muteToggle)
      .Field("vibrationToggle", &SettingsManager::vibrationToggle)
      .Method("AssignToggles", &SettingsManager::AssignToggles)
      .Method("OnClickVibrationOnOff", &SettingsManager::OnClickVibrationOnOff)
      .Method("OnClickMusicOnOff", &SettingsManager::OnClickMusicOnOff);
}

}  // namespace cr
