// UiManager: creation and start steps, the start-of-level pop-ups and their closing
// routine, the target-time label, and the type registration.
#include "screens/UiManager.h"

#include <cmath>
#include <cstdio>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/UiParticleEffect.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "puzzle/rules/LevelManager.h"
#include "screens/NewFeatureManager.h"
#include "screens/PowerUpManager.h"
#include "screens/SettingsManager.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"
#include "tutorial/TutorialManager.h"

namespace cr {

namespace {
constexpr float PulseScale = 1.2f;
constexpr float FloatTime = 0.5f;
constexpr float PulseTime = 0.2f;
// Counted from the end of the pop-up's delay. It equals two FloatTime steps (0.5 + 0.5), so the
// float up and down is over before the pulse scales the same picture; a longer FloatTime would
// make the two overlap.
constexpr float PulseDelay = 1.0f;
constexpr float ShrinkTime = 0.5f;
constexpr float PopUpLength = 1.75f;  // from the end of the delay to the canvas going back

// A panel that is active itself but sits under an inactive parent counts as not showing.
bool IsShowing(const Ref<Object>& o) { return o && o->IsActiveInHierarchy(); }
// A missing image gives an empty Ref, which sends TurnOffPanel down its branch without a picture.
Ref<Object> ObjectOf(const Ref<Image>& image) { return image ? Ref<Object>(image->object()) : Ref<Object>(); }
}  // namespace

// The reveal actions are joined here and not in Start. A manager with no instance at this moment
// is skipped, and nothing tries again later.
void UiManager::OnCreate() {
  if (!ClaimInstance(this)) return;
  if (NewFeatureManager* features = NewFeatureManager::instance()) {
    features->revealAction.Add(this, &UiManager::OnFeatureReveal);
    features->hardLevelAction.Add(this, &UiManager::OnHardLevel);
  }
  if (PowerUpManager* powerUps = PowerUpManager::instance())
    powerUps->powerUpRevealAction.Add(this, &UiManager::OnPowerUpReveal);
  if (settingsManager) settingsManager->AssignToggles();
}

void UiManager::Start() {
  if (instance() != this) return;  // a second copy, on its way out
  LevelManager* level = LevelManager::instance();
  if (level) {
    level->winAction.Add(this, &UiManager::OnLevelWin);
    level->failAction.Add(this, &UiManager::OnLevelFail);
  }
  // Called by name, so the string must match the name registered in UiManagerTypes. The label
  // shows the bestTime the level holds when the delay ends, not the one it holds now.
  CallLater("SetBestTimeText", BestTimeDelay);
  // Without a GameManager the level counts as 0: the label then reads "race 1".
  const GameManager* game = GameManager::instance();
  if (TutorialAllowed(game ? game->levelNo : 0, SceneManager::Get().sceneCountInBuildSettings())) {
    if (TutorialManager* tutorial = TutorialManager::instance(); tutorial && tutorial->showTutotial)
      StartRoutine(tutorial->BasicMovementTutorial());
  }
  if (levelText) levelText->SetText(LevelText(game ? game->levelNo : 0));
  // A pop-up that shows keeps taps off; its closing step switches them on.
  if (level && !IsShowing(startPanel) && !IsShowing(hardLevelPanel)) level->SubscribeInput();
}

// Takes back the two subscriptions made in Start, so that the level's outcome no longer starts a
// result sequence here.
void UiManager::OnDisable() {
  if (LevelManager* level = LevelManager::instance()) {
    level->winAction.Remove(this, &UiManager::OnLevelWin);
    level->failAction.Remove(this, &UiManager::OnLevelFail);
  }
}

void UiManager::TapToStart() {
  if (LevelManager* level = LevelManager::instance()) level->SubscribeInput();
}

// With no main camera the result is all zeros, which a caller can't tell from a real screen
// corner.
Vec3 UiManager::GetScreenPosition(const Transform& target) const {
  const Camera* camera = Camera::main();
  return camera ? camera->WorldToScreenPoint(target.position()) : Vec3{0, 0, 0};
}

Text* UiManager::GetTimerTextObject() const { return timerText.Get(); }

bool UiManager::TutorialAllowed(int levelNo, int sceneCount) {
  // With 11 scenes in the build, levelNo 8 gives 9 < 10 and may run the tutorial; levelNo 9 gives
  // 10 < 10 and may not.
  return GameManager::LevelNumber(levelNo) < sceneCount - 1;
}

std::string UiManager::LevelText(int levelNo) { return "race " + std::to_string(GameManager::LevelNumber(levelNo)); }

std::string UiManager::BestTimeText(float seconds) {
  // Both parts round down: 125.7 seconds gives 2 minutes and 5 seconds, "02:05". There is no hours
  // part, so 3600 gives "60:00".
  const int minutes = int(std::floor(seconds / 60));
  const int rest = int(std::floor(std::fmod(seconds, 60.0f)));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, rest);
  return buffer;
}

void UiManager::SetBestTimeText() {
  if (LevelManager* level = LevelManager::instance(); level && bestTimeText)
    bestTimeText->SetText(BestTimeText(level->bestTime));
}

// Pop-ups, result sequences and the pause all set this one order. No count of users is kept, so
// the last call decides.
void UiManager::SetSortingOrder(int order) {
  if (auto* canvas = GetComponent<Canvas>()) canvas->sortingOrder = order;
}

void UiManager::OnFeatureReveal() {
  SetSortingOrder(FrontSortingOrder);
  // The panel is handed over for filling before the routine that closes it starts. Power-up
  // reveals use the same startPanel and featureImage.
  if (NewFeatureManager* features = NewFeatureManager::instance())
    features->SetTutorialPanel(startPanel, tutorialText, featureImage, tutorialPanel);
  StartRoutine(TurnOffPanel(ObjectOf(featureImage), startPanel, 1, false));
  if (AudioManager* audio = AudioManager::instance()) audio->Play("Yay");
}

void UiManager::OnHardLevel() {
  SetSortingOrder(FrontSortingOrder);
  if (NewFeatureManager* features = NewFeatureManager::instance()) features->SetHardLevelPanel(hardLevelPanel);
  // No delay here, as the float fills the first second instead. This pop-up closes about 1.7
  // seconds after the call, a feature pop-up about 2.7.
  StartRoutine(TurnOffPanel(SkullImg, hardLevelPanel, 0, true));
}

void UiManager::OnPowerUpReveal() {
  Log::Info("power up called");
  SetSortingOrder(FrontSortingOrder);
  if (PowerUpManager* powerUps = PowerUpManager::instance())
    powerUps->SetPowerUpUnlockPanel(startPanel, unlockPowerUpText, featureImage);
  StartRoutine(TurnOffPanel(ObjectOf(featureImage), startPanel, 1, false));
}

// Runs one pop-up to its end. Counted from the end of `delay`, the pulse starts at 1.0 s, the
// shrink at 1.2 s, and the panel closes with taps on at 1.7 s; the canvas goes back at 1.75 s. The
// Refs are taken by value because the routine still uses them after its waits, when a caller's
// temporaries are gone.
Routine UiManager::TurnOffPanel(Ref<Object> img, Ref<Object> panel, float delay, bool isFloating) {
  co_await WaitSeconds(delay);
  const Ref<UiManager> self(this);
  // Shared by both branches, so a pop-up with or without a picture ends the same way. It runs from
  // a tween callback, later than this step, and therefore tests its Refs again.
  auto close = [panel, self] {
    if (panel) panel->SetActive(false);
    if (self) self->TapToStart();
  };
  if (img) {
    Transform& picture = img->transform();
    if (isFloating)
      Tweens::DoScale(picture, PulseScale, FloatTime).OnComplete([img] {
        if (img) Tweens::DoScale(img->transform(), 1, FloatTime);
      });
    // The steps are chained by OnComplete: the shrink begins only when the pulse is done, and
    // `close` runs only after the shrink. If the picture is gone when the pulse ends, the chain
    // stops there and `close` is not called.
    Tweens::DoScale(picture, PulseScale, PulseTime).SetDelay(PulseDelay).OnComplete([img, close] {
      if (img) Tweens::DoScale(img->transform(), 0, ShrinkTime).OnComplete(close);
    });
  } else {
    // Without its picture the pop-up still closes, and taps come on, when it would have.
    Log::Error(object()->Path() + ": a start-of-level pop-up has no picture to animate");
    // 1.0 + 0.2 + 0.5 = 1.7 seconds, the same moment at which the animated branch closes.
    Tweens::DelayedCall(PulseDelay + PulseTime + ShrinkTime, close);
  }
  // This wait runs beside the tweens and isn't tied to them. Its length must stay above the 1.7
  // seconds they take, or the canvas would drop back while the panel still shows; the margin is
  // 0.05 seconds.
  co_await WaitSeconds(PopUpLength);
  SetSortingOrder(BackSortingOrder);
}

// A solved board isn't yet a won level: ShowWinScreen checks the race position after its first
// wait and may start the fail sequence instead.
void UiManager::OnLevelWin() { StartRoutine(ShowWinScreen()); }
void UiManager::OnLevelFail() { StartRoutine(ShowFailScreen()); }

// A friend of UiManager, which lets it register private members such as orgTime and
// SetBestTimeText. The strings are the names that lookups by name depend on, so renaming a C++
// member doesn't require changing them.
struct UiManagerTypes {
  static void Register() {
    RegisterComponent<UiManager>("UiManager")
        .Field("settingsManager", &UiManager::settingsManager)
        .Field("inGamePanel", &UiManager::inGamePanel)
        .Field("winPanel", &UiManager::winPanel)
        .Field("losePanel", &UiManager::losePanel)
        .Field("startPanel", &UiManager::startPanel)
        .Field("timerText", &UiManager::timerText)
        .Field("bestTimeText", &UiManager::bestTimeText)
        .Field("playerPosTxt", &UiManager::playerPosTxt)
        .Field("totalPosTxt", &UiManager::totalPosTxt)
        .Field("handImage", &UiManager::handImage)
        .Field("buttonSettings", &UiManager::buttonSettings)
        .Field("settingsPanel", &UiManager::settingsPanel)
        .Field("settingsPanelAnim", &UiManager::settingsPanelAnim)
        .Field("hapticToggle", &UiManager::hapticToggle)
        .Field("hapticFillImage", &UiManager::hapticFillImage)
        .Field("soundToggle", &UiManager::soundToggle)
        .Field("soundFillImage", &UiManager::soundFillImage)
        .Field("isSoundOn", &UiManager::isSoundOn)
        .Field("isHapticOn", &UiManager::isHapticOn)
        .Field("levelText", &UiManager::levelText)
        .Field("unlockableImage", &UiManager::unlockableImage)
        .Field("fillImage", &UiManager::fillImage)
        .Field("progressText", &UiManager::progressText)
        .Field("tutorialText", &UiManager::tutorialText)
        .Field("tutorialPanel", &UiManager::tutorialPanel)
        .Field("featureImage", &UiManager::featureImage)
        .Field("hardLevelPanel", &UiManager::hardLevelPanel)
        .Field("SkullImg", &UiManager::SkullImg)
        .Field("highlightParticle", &UiManager::highlightParticle)
        .Field("audioSource", &UiManager::audioSource)
        .Field("newFeaturePanel", &UiManager::newFeaturePanel)
        .Field("loseInfoText", &UiManager::loseInfoText)
        .Field("nextButton", &UiManager::nextButton)
        .Field("retryButton", &UiManager::retryButton)
        .Field("unlockPowerUpText", &UiManager::unlockPowerUpText)
        .Field("orgTime", &UiManager::orgTime)
        .Method("TapToStart", &UiManager::TapToStart)
        .Method("SetBestTimeText", &UiManager::SetBestTimeText)
        .Method("NextLevel", &UiManager::NextLevel)
        .Method("RetryLevel", &UiManager::RetryLevel)
        .Method("OpenSettingsMenu", &UiManager::OpenSettingsMenu)
        .Method("CloseSettingsMenu", &UiManager::CloseSettingsMenu)
        .Method("OnCLick_Sound", &UiManager::OnCLick_Sound)
        .Method("OnCLick_Haptics", &UiManager::OnCLick_Haptics);
  }
};

CR_REGISTER_TYPES(UiManager) { UiManagerTypes::Register(); }

}  // namespace cr
