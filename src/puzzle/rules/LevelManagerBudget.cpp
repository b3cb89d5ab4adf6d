// LevelManager: the tray time budgets. The active main tray's budget runs down with the
// level clock; once it is spent, rivals overtake the player once a second.
#include <cmath>

#include "puzzle/rules/LevelManager.h"
#include "race/RaceManager.h"

namespace cr {

void LevelManager::UpdateTrayTime(float timePassedFromPreviosUpdate) {
  if (!mainActiveTray || mainActiveTray->timer <= 0) return;
  mainActiveTray->timer -= timePassedFromPreviosUpdate;
  if (mainActiveTray->timer <= 0) StartRoutine(PullPlayerBack());
}

Routine LevelManager::PullPlayerBack() {
  // With no target time there is no rate to pull back at.
  if (bestTime <= 0) co_return;
  while (true) {
    if (!mainActiveTray) co_return;
    RaceManager* race = RaceManager::instance();
    if (!race || race->playerPos == race->totalPos) co_return;
    race->BoostDown(int(std::ceil(float(opponentCount) / bestTime)));
    co_await WaitSeconds(1);
  }
}

}  // namespace cr
