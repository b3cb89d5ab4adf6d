// UiManager: the level's on-screen interface: the labels the puzzle and the race write,
// the start-of-level pop-ups, the win and fail result sequences with next and retry, and
// the pause that the settings panel opens and closes. Lives on the screens' canvas.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/loop/Routine.h"
#include "platform/scene/Component.h"
#include "shell/Singleton.h"

namespace cr {

class Animator;
class AudioSource;
class Button;
class Canvas;
class Image;
class Object;
class SettingsManager;
class Text;
class Toggle;
class Transform;
class UiParticleEffect;

class UiManager : public Component, public Singleton<UiManager> {
 public:
  static constexpr float BestTimeDelay = 0.2f;
  static constexpr float QualifyWait = 2.25f;  // the last boost run has passed its cars by then
  static constexpr float FillWait = 1.0f;
  static constexpr float FillDuration = 0.5f;
  static constexpr float FailWait = 1.0f;
  static constexpr float OutOfSpaceExtraTime = 5.0f;
  static constexpr int FrontSortingOrder = 3;
  static constexpr int BackSortingOrder = 0;
  static constexpr const char* ExtraHolderKey = "ExtraHolderCount";

  Ref<SettingsManager> settingsManager;
  Ref<Object> inGamePanel;
  Ref<Object> winPanel;  // the result panel of both outcomes
  Ref<Object> losePanel;  // authored; nothing shows it
  Ref<Object> startPanel;  // the feature and power-up pop-up
  Ref<Text> timerText;
  Ref<Text> bestTimeText;
  Ref<Text> playerPosTxt;
  Ref<Text> totalPosTxt;
  Ref<Image> handImage;
  Ref<Button> buttonSettings;      // authored; nothing reads it
  Ref<Object> settingsPanel;       // authored; nothing reads it
  Ref<Animator> settingsPanelAnim;  // authored; nothing reads it
  Ref<Toggle> hapticToggle;
  Ref<Image> hapticFillImage;
  Ref<Toggle> soundToggle;
  Ref<Image> soundFillImage;
  bool isSoundOn = false;   // written by OnCLick_Sound; nothing reads it
  bool isHapticOn = false;  // written by OnCLick_Haptics; nothing reads it
  Ref<Text> levelText;
  Ref<Image> unlockableImage;
  Ref<Image> fillImage;
  Ref<Text> progressText;
  Ref<Text> tutorialText;
  Ref<Object> tutorialPanel;
  Ref<Image> featureImage;
  Ref<Object> hardLevelPanel;
  Ref<Object> SkullImg;
  Ref<UiParticleEffect> highlightParticle;
  Ref<AudioSource> audioSource;  // the qualified win's result sound
  Ref<Object> newFeaturePanel;
  Ref<Text> loseInfoText;
  Ref<Button> nextButton;
  Ref<Button> retryButton;
  Ref<Text> unlockPowerUpText;

  void OnCreate() override;
  void Start() override;
  void OnDisable() override;

  // Switches tap input on: the closing step of every pop-up, or a control bound to it.
  void TapToStart();
  // The main camera's screen point of `target` (pixels, and the depth in z).
  Vec3 GetScreenPosition(const Transform& target) const;
  Text* GetTimerTextObject() const;

  // Result sequences (each call makes a new routine; the caller starts it here).
  Routine ShowFailScreen();
  // The result panel's buttons.
  void NextLevel();
  void RetryLevel();

  // Pause: input, the level clock and game time stop, and go on again.
  void OpenSettingsMenu();
  void CloseSettingsMenu();
  // Animate the second pair of switch visuals from the state their toggle has now.
  void OnCLick_Sound();
  void OnCLick_Haptics();

  // "mm:ss" of a target time in seconds, at least two digits each.
  static std::string BestTimeText(float seconds);
  // Whether a level may run the tutorial: only while levelNo + 1 is below the number of
  // level scenes less one (`sceneCount` counts the boot scene), so never on the last
  // level scene nor on a later pass through them.
  static bool TutorialAllowed(int levelNo, int sceneCount);
  // The level number shown: "race " and levelNo + 1.
  static std::string LevelText(int levelNo);

 private:
  friend struct UiManagerTypes;

  void SetBestTimeText();
  void OnFeatureReveal();
  void OnHardLevel();
  void OnPowerUpReveal();
  void OnLevelWin();
  void OnLevelFail();
  Routine TurnOffPanel(Ref<Object> img, Ref<Object> panel, float delay, bool isFloating);
  Routine ShowWinScreen();
  void SetSortingOrder(int order);
  // Where the result panel asks the leaderboard to put the player.
  static int LeaderboardRank(int position);
  static void AssignLeaderboardRanks(int rank, float finishTime);

  float orgTime = 0;  // the clock's count when the pause menu opened; the resume goes on from it
};

}  // namespace cr
