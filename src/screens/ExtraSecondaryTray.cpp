/*
 * Drives the extra-tray button from scene start through each press. Start launches a routine that
 * settles the lock state at the end of the frame, then paints either the locked or the unlocked
 * look. A press goes through PowerUpAction, which checks the per-level limit and the stock, asks
 * LevelManager for a tray, and stores the reduced stock in Prefs. The stock therefore outlives the
 * scene, while the count of uses lives in this component and starts again at zero with a new one.
 */
#include "screens/ExtraSecondaryTray.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "puzzle/rules/LevelManager.h"
#include "screens/PowerUpManager.h"
#include "shell/GameManager.h"

namespace cr {

namespace {
void Show(const Ref<Text>& label, bool on) {
  if (label) label->object()->SetActive(on);
}
}  // namespace

void ExtraSecondaryTray::Start() { StartRoutine(ShowLockState()); }

Routine ExtraSecondaryTray::ShowLockState() {
  // By the end of the frame the power-up manager has read the scene's build index.
  co_await WaitEndOfFrame();
  const PowerUpManager* manager = PowerUpManager::instance();
  // With no manager the button counts as locked; CheckIfUnlocked also answers false for a row
  // outside the table.
  isLocked = !(manager && manager->CheckIfUnlocked(unlockIndex));
  Log::Info(isLocked ? "True" : "False");
  // Past the scene list the first power-up stays in hand on every scene, the early
  // ones of each later pass included.
  const GameManager* game = GameManager::instance();
  // The comparison is strict: with 30 scenes in the build, level counter 30 still follows the
  // table and 31 unlocks row 0. Without a GameManager the counter reads as 0, so the table's
  // answer stands.
  if ((game ? game->levelNo : 0) > SceneManager::Get().sceneCountInBuildSettings() && unlockIndex == 0)
    isLocked = false;
  if (isLocked)
    ShowLocked();
  else
    ShowUnlocked();
}

void ExtraSecondaryTray::ShowLocked() {
  if (powerUpButton) {
    powerUpButton->interactable = false;
    if (powerUpButton->targetGraphic) powerUpButton->targetGraphic->color = Color{1, 1, 1, 1};
  }
  if (powerUpImg) powerUpImg->sprite = lockSprite;
  // Zeroes only the copy in memory, so PowerUpAction adds no tray while locked and the stored
  // stock is kept.
  powerUpCount = 0;
  Show(powerUpCountText, false);
  Show(unlockCountText, true);
  if (unlockCountText) unlockCountText->SetText(LockedText(unlockCount));
}

void ExtraSecondaryTray::ShowUnlocked() {
  Show(unlockCountText, false);
  if (powerUpButton) powerUpButton->interactable = true;
  if (powerUpImg) powerUpImg->sprite = powerUpSprite;
  // Read only: a stock never written stays unwritten until the first use.
  powerUpCount = std::max(0, Prefs::GetInt(StockKey, StockDefault));
  // A negative stored stock has been raised to 0 by now, so the label never starts below "+0".
  Show(powerUpCountText, true);
  ShowCount();
  ShowSpentWhenUsedUp();
}

void ExtraSecondaryTray::ShowCount() {
  if (powerUpCountText) powerUpCountText->SetText(CountText(powerUpCount));
}

void ExtraSecondaryTray::PowerUpAction() {
  // The limit is tested before the stock. With a stock of 3, two presses leave 1, and the third
  // returns here without spending it.
  if (currLimit_ == powerUpLimit_) return;
  if (powerUpCount <= 0) {
    powerUpCount = 0;
    ShowCount();
    return;
  }
  if (LevelManager* level = LevelManager::instance()) level->AddSecondaryTray();
  --powerUpCount;
  // Written on each press, so the next scene's button reads the reduced stock.
  Prefs::SetInt(StockKey, powerUpCount);
  ShowCount();
  ++currLimit_;
  ShowSpentWhenUsedUp();
}

void ExtraSecondaryTray::ShowSpentWhenUsedUp() {
  // Either condition alone marks the button spent. Only the colour changes: the button stays
  // interactable, and PowerUpAction itself turns further presses away.
  if (powerUpCount > 0 && currLimit_ < powerUpLimit_) return;
  if (powerUpButton && powerUpButton->targetGraphic) powerUpButton->targetGraphic->color = spentColor;
}

CR_REGISTER_TYPES(ExtraSecondaryTray) {
  RegisterComponent<PowerUpsInfo>("PowerUpsInfo")
      .Field("isLocked", &PowerUpsInfo::isLocked)
      .Field("powerUpCount", &PowerUpsInfo::powerUpCount)
      .Field("powerUpButton", &PowerUpsInfo::powerUpButton)
      .Field("powerUpImg", &PowerUpsInfo::powerUpImg)
      .Field("powerUpCountText", &PowerUpsInfo::powerUpCountText)
      .Field("lockSprite", &PowerUpsInfo::lockSprite)
      .Field("unlockCountText", &PowerUpsInfo::unlockCountText)
      .Method("PowerUpAction", &PowerUpsInfo::PowerUpAction);
  RegisterComponent<ExtraSecondaryTray>("ExtraSecondaryTray")
      .Base<PowerUpsInfo>()
      .Field("unlockCount", &ExtraSecondaryTray::unlockCount)
      .Field("unlockIndex", &ExtraSecondaryTray::unlockIndex)
      .Field("powerUpSprite", &ExtraSecondaryTray::powerUpSprite)
      .Field("spentColor", &ExtraSecondaryTray::spentColor)
      .Method("PowerUpAction", &ExtraSecondaryTray::PowerUpAction);
}

}  // namespace cr
