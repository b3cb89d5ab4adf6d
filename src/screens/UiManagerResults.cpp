// UiManager: the win and fail result sequences, and the result panel's next and retry.
#include <algorithm>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/render/UiParticleEffect.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"
#include "platform/PresentationTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/clock/Timer.h"
#include "puzzle/rules/LevelManager.h"
#include "race/RaceManager.h"
#include "screens/NewFeatureManager.h"
#include "screens/PowerUpManager.h"
#include "screens/ResultsBoard.h"
#include "screens/UiManager.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"
#include "shell/MissionInfo.h"
#include "shell/Vibration.h"

namespace cr {

namespace {
void SetActive(Object* o, bool active) {
  if (o) o->SetActive(active);
}
template <class T>
void SetActive(const Ref<T>& c, bool active) {
  if (c) c->object()->SetActive(active);
}
void SetActive(const Ref<Object>& o, bool active) { SetActive(o.Get(), active); }

float FinishTime() {
  const Timer* timer = Timer::instance();
  return timer ? timer->FinishTime() : 0;
}
}  // namespace

int UiManager::LeaderboardRank(int position) {
  const RaceManager* race = RaceManager::instance();
  if (!race) return std::max(position, 1);
  // Before the player's position first changes the race has shown no final position;
  // the place the player holds then is the one to rank.
  if (position < 1) position = race->playerPos;
  return std::clamp(position, 1, std::max(race->totalPos, 1));
}

void UiManager::AssignLeaderboardRanks(int rank, float finishTime) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  if (ResultsBoard* board = engine->world().FindComponent<ResultsBoard>(true))
    board->AssignLeaderboardRanks(rank, finishTime);
}

Routine UiManager::ShowWinScreen() {
  Log::Info("win");
  MissionInfo::Current().Send(MissionEventKind::Completed);
  SetSortingOrder(FrontSortingOrder);
  // The board is done, won or not: an extra tray now would only spend the saved stock.
  if (PowerUpManager* powerUps = PowerUpManager::instance()) powerUps->SwitchButtonOff();
  float fillVal = 1;
  bool featureAhead = false;
  if (NewFeatureManager* features = NewFeatureManager::instance()) {
    if (unlockableImage) unlockableImage->sprite = features->AssignNewFeatureImage();
    featureAhead = features->currFeatureLevel >= 0;
    fillVal = features->GetFillAmount();  // first: it sets the two counts
    if (progressText)
      progressText->SetText(std::to_string(features->currProgress) + "/" + std::to_string(features->nextProgressCount));
  }
  // Once every feature is out there is nothing to progress towards: the panel would show
  // a blank picture and "0/0", so it stays hidden, and its highlight with it.
  SetActive(newFeaturePanel, featureAhead);
  co_await WaitSeconds(QualifyWait);

  const RaceManager* race = RaceManager::instance();
  const bool qualified = !race || race->playerPos <= race->qualifyPosition;
  Log::Error(std::string("Player Qualified : ") + (qualified ? "True" : "False"));
  if (!qualified) {
    StartRoutine(ShowFailScreen());
    co_return;
  }
  AssignLeaderboardRanks(LeaderboardRank(race ? race->finalPlayerPos : 1), FinishTime());
  if (audioSource) audioSource->Play();
  SetActive(inGamePanel, false);
  SetActive(winPanel, true);
  co_await WaitSeconds(FillWait);

  if (fillImage) Tweens::DoFillAmount(*fillImage, fillVal, FillDuration);
  if (fillVal >= 1) SetActive(highlightParticle, true);
}

Routine UiManager::ShowFailScreen() {
  Log::Info("Failed");
  MissionInfo::Current().Send(MissionEventKind::Failed);
  SetSortingOrder(FrontSortingOrder);
  if (AudioManager* audio = AudioManager::instance()) {
    audio->Stop("Charge");
    audio->Play("Fail");
  }
  if (LevelManager* level = LevelManager::instance()) level->UnsubscribeInput();
  co_await WaitSeconds(FailWait);

  SetActive(inGamePanel, false);
  SetActive(newFeaturePanel, false);
  LevelManager* level = LevelManager::instance();
  const RaceManager* race = RaceManager::instance();
  const char* reason = nullptr;
  if (level && (!level->GetEmptySecondaryTray() || !level->connectedCanMove)) {
    AssignLeaderboardRanks(race ? race->totalPos : 1, level->bestTime + OutOfSpaceExtraTime);
    reason = "You are out of space!";
  } else if (const float elapsed = FinishTime(); level && level->bestTime < elapsed) {
    AssignLeaderboardRanks(LeaderboardRank(race ? race->finalPlayerPos : 1), elapsed);
    reason = "Eliminated!";
  }
  if (reason && loseInfoText) {
    loseInfoText->SetText(reason);
    loseInfoText->object()->SetActive(true);
  }
  SetActive(nextButton, false);
  SetActive(retryButton, true);
  SetActive(winPanel, true);
}

void UiManager::NextLevel() {
  Vibrate(HapticType::LightImpact);
  if (GameManager* game = GameManager::instance())
    game->LoadNextScene();
  else
    Log::Error(object()->Path() + ": the next level needs the boot scene's GameManager, and there is none");
}

void UiManager::RetryLevel() {
  Time::SetTimeScale(1);
  const GameManager* game = GameManager::instance();
  if (game && game->attemptNo >= 3 && Prefs::GetInt(ExtraHolderKey, 0) == 0) Prefs::SetInt(ExtraHolderKey, 1);
  SceneManager& scenes = SceneManager::Get();
  // A scene loaded by its path (a test, a developer run) is reloaded by its path.
  if (scenes.activeBuildIndex() >= 0)
    scenes.LoadScene(scenes.activeBuildIndex());
  else
    scenes.LoadScene(scenes.activeScenePath());
}

}  // namespace cr
