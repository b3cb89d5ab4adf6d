#include "race/RaceManager.h"

#include <string>

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "screens/UiManager.h"
#include "shell/AudioManager.h"

namespace cr {

void RaceManager::OnCreate() { ClaimInstance(this); }

void RaceManager::Start() {
  if (instance() != this) return;  // a second copy, on its way out
  if (UiManager* ui = UiManager::instance()) {
    if (ui->playerPosTxt) ui->playerPosTxt->SetText(std::to_string(playerPos));
    if (ui->totalPosTxt) ui->totalPosTxt->SetText("/" + std::to_string(totalPos));
  }
  qualifyPosition = QualifyPositionFor(totalPos, qualifyPosition);
}

int RaceManager::QualifyPositionFor(int total, int authored) {
  if (total == 4) return 3;
  if (total >= 5 && total <= 8) return 4;
  if (total >= 10 && total <= 12) return 6;
  return authored;
}

void RaceManager::StartRace() {
  if (positionText) positionText->SetText("#" + std::to_string(playerPos));
}

void RaceManager::BoostUp(int boostCount) {
  if (AudioManager* audio = AudioManager::instance()) audio->Play("BoostUp");
  ChangePlayerPositionUI(boostCount);
}

void RaceManager::BoostDown(int boostCount) { ChangePlayerPositionUI(-boostCount); }

void RaceManager::ChangePlayerPositionUI(int reduceCount) {
  playerPos -= reduceCount;
  if (playerPos <= 0) playerPos = 1;
  if (playerPos > totalPos) playerPos = totalPos;
  if (positionText) positionText->SetText("#" + std::to_string(playerPos));
  if (UiManager* ui = UiManager::instance(); ui && ui->playerPosTxt) ui->playerPosTxt->SetText(std::to_string(playerPos));
  finalPlayerPos = playerPos;
}

CR_REGISTER_TYPES(RaceManager) {
  RegisterComponent<RaceManager>("RaceManager")
      .Field("playerPos", &RaceManager::playerPos)
      .Field("totalPos", &RaceManager::totalPos)
      .Field("qualifyPosition", &RaceManager::qualifyPosition)
      .Field("positionText", &RaceManager::positionText)
      .Field("hasWon", &RaceManager::hasWon)
      .Field("end", &RaceManager::end)
      .Field("finalPlayerPos", &RaceManager::finalPlayerPos)
      .Method("StartRace", &RaceManager::StartRace);
}

}  // namespace cr
