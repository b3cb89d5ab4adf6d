// LevelManager: the follow-up routines that decide how a level goes on and ends: tray
// completion (the win), the level-fail check after every move, and the emptied stack.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/Tweens.h"
#include "puzzle/board/ChargerStack.h"
#include "puzzle/rules/LevelManager.h"
#include "puzzle/rules/PowerUpSwitch.h"
#include "race/RaceManager.h"
#include "shell/AudioManager.h"
#include "shell/Singleton.h"

namespace cr {

Routine LevelManager::CheckIfTrayComplete(float delay) {
  co_await WaitSeconds(delay);
  if (!mainActiveTray || !mainActiveTray->IsTrayFull()) co_return;
  Ref<Tray> tray = mainActiveTray;
  if (mainTrays.size() >= 2)
    if (AudioManager* audio = AudioManager::instance()) audio->Play("Woosh");
  // Every piece of the tray lands before it flies.
  for (size_t i = 0; tray && i < tray->slots.size(); ++i) {
    Ref<PieceInfo> piece = tray->slots[i] ? tray->slots[i]->occupiedPieceInfo : nullptr;
    if (piece && piece->isMoving) co_await WaitUntil([piece] { return !piece || !piece->isMoving; });
  }
  if (!tray) co_return;
  if (car) tray->MoveToCar(*car);
  // It ran down during the landing wait, since the tray was still the active one.
  const float carriedOver = tray->timer > 0 ? tray->timer : 0;
  mainActiveTray = nullptr;
  co_await WaitSeconds(0.25);
  for (size_t i = 1; i < mainTrays.size(); ++i)
    if (mainTrays[i]) mainTrays[i]->MoveTray(mainTrays[i]->transform().position().x + MainTraySpacing);
  co_await WaitSeconds(0.25);
  if (!mainTrays.empty()) mainTrays.erase(mainTrays.begin());
  RaceManager* race = RaceManager::instance();
  if (race) race->BoostUp(int(std::ceil(opponentsToCross)));
  if (HasWon()) {
    winAction.Raise();
    if (race) race->hasWon = race->end = true;
    Log::Info("level complete");
    co_return;
  }
  mainActiveTray = mainTrays.front();
  if (mainActiveTray) mainActiveTray->timer += carriedOver;
  SecondaryToMainTray();
}

Routine LevelManager::CheckForLevelFail(Ref<Tray> currTray, float delay) {
  co_await WaitSeconds(delay);
  if (!currTray || secondaryTrays.empty()) co_return;
  if (!secondaryTrays.back() || secondaryTrays.back()->IsTrayEmpty()) co_return;
  if (currTray->IsTrayFull()) {
    auto at = std::find(mainTrays.begin(), mainTrays.end(), currTray);
    if (at == mainTrays.end() || at + 1 == mainTrays.end() || !*(at + 1)) co_return;
    const TrayColor next = (*(at + 1))->trayColor;
    for (const Ref<Tray>& holding : secondaryTrays) {
      if (!holding || holding->IsTrayEmpty()) continue;
      // Only the first slot of each holding tray counts.
      const Ref<PieceInfo>& first = holding->slots.front()->occupiedPieceInfo;
      if (int(first->pieceColor) == int(next)) co_return;
    }
  } else {
    for (const Ref<Tray>& holding : secondaryTrays)
      if (holding && holding->IsTrayEmpty()) co_return;
  }
  FailLevel();
}

void LevelManager::FailLevel() {
  // Checks of earlier moves may still be waiting when the level is lost: the loss is
  // logged and raised once (switching the button off), while unsubscribing the input
  // again is harmless.
  if (!levelLost_) Log::Info("Level Fail");
  RaiseFail();
  UnsubscribeInput();
}

void LevelManager::SwitchPowerUpOff() {
  if (PowerUpSwitch* button = Registered<PowerUpSwitch>()) button->SwitchButtonOff();
}

bool LevelManager::RaiseFail() {
  if (levelLost_) return false;
  levelLost_ = true;
  SwitchPowerUpOff();
  failAction.Raise();
  return true;
}

Routine LevelManager::CheckIfStackEmpty(Ref<StackSpawner> currStack, bool isConnected) {
  if (!currStack || !currStack->floors.empty()) co_return;
  co_await WaitSeconds(0.5);
  if (!currStack || !currStack->floors.empty()) co_return;
  BoxCollider* collider = currStack->GetComponent<BoxCollider>();
  if (isConnected) {
    // A stack emptied by a linked move never reaches its charger stand.
    if (collider) collider->SetEnabled(false);
    if (currStack->stackType == PieceType::Wire) {
      SinkAndHide(currStack->transform(), true);
    } else if (Transform* parent = currStack->transform().parent()) {
      SinkAndHide(*parent, false);
    }
    co_return;
  }
  if (currStack->chargerStack) currStack->chargerStack->SpawnNextStack(currStack->transform());
  if (collider) collider->SetEnabled(false);
  SinkAndHide(currStack->transform(), true);
}

void LevelManager::SinkAndHide(Transform& t, bool turn) {
  if (turn) Tweens::DoRotate(t, {0, 180, 0}, 1).SetEase(Ease::Linear);
  Ref<Object> sinking = t.object();
  Tweens::DoMoveY(t, -4, 1).SetEase(Ease::Linear).OnComplete([sinking] {
    if (sinking) sinking->SetActive(false);
  });
}

}  // namespace cr
