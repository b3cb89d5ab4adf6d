#include "race/RaceManager.h"

#include <string>

#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "screens/UiManager.h"
#include "shell/AudioManager.h"

namespace cr {

void RaceManager::OnCreate() { ClaimInstance(this); }

void RaceManager::Start() {
  if (instance() != this) return;  // a second copy, on its way out
  carCount = float(totalPos);
  targetPos = currPos = 0;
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
  targetPos += boostCount;
  stopBoostDown = true;
  StopRun();
  currentCoroutine = StartRoutine(MoveCars());
}

void RaceManager::BoostDown(int boostCount) {
  targetPos = boostCount;  // replaces, does not add
  StopRun();
  stopBoostDown = false;
  currentCoroutine = StartRoutine(MoveCarsDown());
}

void RaceManager::StopRun() {
  // A stopped run takes no further step and skips its exit: its counters stand, and the
  // next run goes on from them.
  if (currentCoroutine) StopRoutine(currentCoroutine);
}

Routine RaceManager::MoveCars() {
  isCoroutineRunning = true;
  const int rivals = RivalCount();
  bool done = false;
  while (!done && currPos < targetPos && !end) {
    const float interval = PassDuration / float(targetPos - currPos);
    int i = currPos;
    for (; i < targetPos && i < rivals; ++i) {
      co_await WaitSeconds(interval);
      ChangePlayerPositionUI(1);
      ++currPos;
      // Read before the tween just started has moved the position.
      if (playerPos == 1 || currPos >= targetPos) {
        done = true;
        break;
      }
    }
    // Every rival passed short of the target: another pass would find none to pass.
    if (!done && i >= rivals) done = true;
  }
  targetPos = currPos = 0;
  isCoroutineRunning = false;
}

Routine RaceManager::MoveCarsDown() {
  isCoroutineRunning = true;
  while (currPos < targetPos && !stopBoostDown) {
    const float interval = PullBackDuration / float(targetPos - currPos);
    for (int i = 0; i < targetPos; ++i) {
      co_await WaitSeconds(interval);
      ++currPos;
      ChangePlayerPositionUI(-1);
    }
  }
  isCoroutineRunning = false;
  targetPos = currPos = 0;
}

void RaceManager::ChangePlayerPositionUI(int reduceCount) {
  Ref<RaceManager> self = this;
  Tweens::To(
      *this, [](RaceManager& r) { return r.playerPos; }, [](RaceManager& r, int v) { r.playerPos = v; },
      playerPos - reduceCount, PositionTweenTime)
      .SetEase(Ease::Linear)
      .OnUpdate([self] {
        if (!self) return;
        RaceManager& r = *self;
        if (r.playerPos <= 0) r.playerPos = 1;
        if (r.playerPos > r.totalPos) r.playerPos = r.totalPos;
        if (r.positionText) r.positionText->SetText("#" + std::to_string(r.playerPos));
        if (UiManager* ui = UiManager::instance(); ui && ui->playerPosTxt)
          ui->playerPosTxt->SetText(std::to_string(r.playerPos));
        r.finalPlayerPos = r.playerPos;
      });
}

CR_REGISTER_TYPES(RaceManager) {
  RegisterComponent<RaceManager>("RaceManager")
      .Field("carCount", &RaceManager::carCount)
      .Field("targetPos", &RaceManager::targetPos)
      .Field("currPos", &RaceManager::currPos)
      .Field("isCoroutineRunning", &RaceManager::isCoroutineRunning)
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
