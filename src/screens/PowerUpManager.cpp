/*
 * Decides from the scene's build index which power-ups are unlocked and announces the one that
 * unlocks there. OnCreate settles the rows and Start stores the index, then raises the reveal
 * event; before Start, lock checks would compare against currLevel's initial value.
 * SetPowerUpUnlockPanel finds the row again itself, so a listener need not be handed it.
 */
#include "screens/PowerUpManager.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace cr {

void PowerUpManager::OnCreate() {
  if (!ClaimInstance(this)) return;
  if (unlockTable) powerUpUnlockDatas = unlockTable->powerUpUnlockDatas;
}

void PowerUpManager::Start() {
  if (instance() != this) return;  // a second copy, on its way out
  currLevel = SceneManager::Get().activeBuildIndex();
  ShouldReveal();
}

bool PowerUpManager::CheckIfUnlocked(int i) const {
  // The negative test comes first because the cast to size_t would turn -1 into a huge index.
  if (i < 0 || size_t(i) >= powerUpUnlockDatas.size()) {
    Log::Error("PowerUpManager: no power-up row " + std::to_string(i) + " (the table has " +
               std::to_string(powerUpUnlockDatas.size()) + ")");
    return false;
  }
  // With unlockCount 4, scenes 4 and later pass here, while GetUnlockedPowerUpCount matches scene
  // 4 alone.
  return currLevel >= powerUpUnlockDatas[size_t(i)].unlockCount;
}

int PowerUpManager::GetUnlockedPowerUpCount() const {
  // If two rows unlock on the same scene, only the first is found and shown.
  for (size_t i = 0; i < powerUpUnlockDatas.size(); ++i)
    if (powerUpUnlockDatas[i].unlockCount == currLevel) return int(i);
  return -1;
}

bool PowerUpManager::ShouldReveal() {
  if (GetUnlockedPowerUpCount() < 0) return false;
  powerUpRevealAction.Raise();
  Log::Info("Unlock");
  return true;
}

void PowerUpManager::SetPowerUpUnlockPanel(Ref<Object> panel, Ref<Text> tutorialText, Ref<Image> powerUpImage) {
  const int row = GetUnlockedPowerUpCount();
  if (row < 0) return;
  const PowerUpUnlockData& data = powerUpUnlockDatas[size_t(row)];
  if (tutorialText) {
    tutorialText->object()->SetActive(true);
    tutorialText->SetText(data.powerUpTut);
  }
  if (powerUpImage) powerUpImage->sprite = data.powerUpSprite;
  if (panel) panel->SetActive(true);
}

void PowerUpManager::SwitchButtonOff() {
  // Static, so callers need no manager at hand.
  if (PowerUpManager* manager = instance(); manager && manager->powerUpButton)
    manager->powerUpButton->interactable = false;
}

CR_REGISTER_TYPES(PowerUpManager) {
  RegisterComponent<PowerUpManager>("PowerUpManager")
      .Field("unlockTable", &PowerUpManager::unlockTable)
      .Field("powerUpUnlockDatas", &PowerUpManager::powerUpUnlockDatas)
      .Field("currLevel", &PowerUpManager::currLevel)
      .Field("powerUpButton", &PowerUpManager::powerUpButton);
}

}  // namespace cr
