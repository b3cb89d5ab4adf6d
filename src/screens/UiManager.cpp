#include "screens/UiManager.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/rules/LevelManager.h"
#include "screens/SettingsManager.h"

namespace cr {

void UiManager::OnCreate() {
  if (!ClaimInstance(this)) return;
  if (settingsManager) settingsManager->AssignToggles();
}

void UiManager::Start() {
  if (instance() != this) return;  // a second copy, on its way out
  LevelManager* level = LevelManager::instance();
  if (!level) return;
  level->failAction.Add(this, &UiManager::OnLevelFail);
  // No start-of-level pop-ups yet, so input goes on with the level.
  level->SubscribeInput();
}

void UiManager::OnDisable() {
  if (LevelManager* level = LevelManager::instance()) level->failAction.Remove(this, &UiManager::OnLevelFail);
}

Text* UiManager::GetTimerTextObject() const { return timerText.Get(); }

void UiManager::TapToStart() {
  if (LevelManager* level = LevelManager::instance()) level->SubscribeInput();
}

// The fail sequence's first step: no more taps reach the board.
void UiManager::OnLevelFail() {
  if (LevelManager* level = LevelManager::instance()) level->UnsubscribeInput();
}

CR_REGISTER_TYPES(UiManager) {
  RegisterComponent<UiManager>("UiManager")
      .Field("settingsManager", &UiManager::settingsManager)
      .Field("inGamePanel", &UiManager::inGamePanel)
      .Field("winPanel", &UiManager::winPanel)
      .Field("startPanel", &UiManager::startPanel)
      .Field("timerText", &UiManager::timerText)
      .Field("bestTimeText", &UiManager::bestTimeText)
      .Field("playerPosTxt", &UiManager::playerPosTxt)
      .Field("totalPosTxt", &UiManager::totalPosTxt)
      .Field("handImage", &UiManager::handImage)
      .Field("levelText", &UiManager::levelText)
      .Method("TapToStart", &UiManager::TapToStart);
}

}  // namespace cr
