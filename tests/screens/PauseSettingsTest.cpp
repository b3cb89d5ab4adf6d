// Pause and settings: the stored switches and the output volume, the switches pressed on
// the pause panel, and what pausing and resuming do to input, the clock and game time.
#include <optional>
#include <string>

#include "ScreensFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/haptics/Haptics.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace cr::test {
namespace {

TEST_F(ScreensTest, StoredSettingsComeUpOnTheSwitchesAndSetTheVolume) {
  struct Case {
    std::optional<int> mute, vibration;  // none: never stored
    bool soundOn, vibrationOn;
  };
  for (const Case c : {Case{std::nullopt, std::nullopt, true, true}, Case{1, 1, true, true}, Case{0, 1, false, true},
                       Case{2, 0, false, false}, Case{-1, 5, false, false}}) {
    SCOPED_TRACE(::testing::Message() << "mute " << c.mute.value_or(99) << ", vibration " << c.vibration.value_or(99));
    Prefs::DeleteAll();
    if (c.mute) Prefs::SetInt(SettingsManager::MuteKey, *c.mute);
    if (c.vibration) Prefs::SetInt(SettingsManager::VibrationKey, *c.vibration);
    LoadLevel();
    EXPECT_EQ(settings().muteToggle->isOn(), c.soundOn);
    EXPECT_EQ(settings().vibrationToggle->isOn(), c.vibrationOn);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.soundOn ? 1 : 0);
    ASSERT_TRUE(h.Press(Hud + "In Game/Pause"));
    EXPECT_EQ(Shows("Pause Panel/Card/Sound/On"), c.soundOn) << "the switch shows its state";
    EXPECT_EQ(Shows("Pause Panel/Card/Vibration/On"), c.vibrationOn);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.soundOn ? 1 : 0) << "pausing does not mute";
    EXPECT_FALSE(Prefs::HasKey(SettingsManager::MuteKey) && !c.mute) << "showing a setting stores nothing";
  }
}

TEST_F(ScreensTest, TheSwitchesStoreWhatThePlayerChose) {
  LoadLevel();
  ASSERT_TRUE(h.Press(Hud + "In Game/Pause"));
  ASSERT_TRUE(h.Press(Hud + "Pause Panel/Card/Sound"));
  EXPECT_EQ(Prefs::GetInt(SettingsManager::MuteKey, -1), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  EXPECT_FALSE(Shows("Pause Panel/Card/Sound/On"));
  ASSERT_TRUE(h.Press(Hud + "Pause Panel/Card/Sound"));
  EXPECT_EQ(Prefs::GetInt(SettingsManager::MuteKey, -1), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);

  // Vibration off: no haptic anywhere from then on, and the volume stays.
  ASSERT_TRUE(h.Press(Hud + "Pause Panel/Card/Vibration"));
  EXPECT_EQ(Prefs::GetInt(SettingsManager::VibrationKey, -1), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  ASSERT_TRUE(h.Press(Hud + "Pause Panel/Card/Resume"));
  Haptics::ClearPlayed();
  ASSERT_TRUE(h.TapObject("Board/Stack 1"));
  h.RunSeconds(1);
  ASSERT_GT(timer().timeRemaining, 0) << "the tap moved pieces";
  ui().NextLevel();
  EXPECT_TRUE(Haptics::Played().empty());
  EXPECT_FALSE(h.log().Contains("vibrate"));
}

class PauseTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    LoadLevel();
  }
  void Pause() { ASSERT_TRUE(h.Press(Hud + "In Game/Pause")); }
  void Resume() { ASSERT_TRUE(h.Press(Hud + "Pause Panel/Card/Resume")); }
  void FirstMove() {
    ASSERT_TRUE(h.TapObject("Board/Stack 1"));
    ASSERT_TRUE(h.RunUntil([&] { return timer().IsRunning(); }, 1));
  }
};

TEST_F(PauseTest, PauseStopsInputAndGameTimeAndResumeBringsThemBack) {
  Pause();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(level().IsInputOn());
  EXPECT_EQ(SortingOrder(), UiManager::FrontSortingOrder);
  EXPECT_TRUE(Shows("Pause Panel"));
  EXPECT_FALSE(Shows("In Game/Pause"));
  EXPECT_FALSE(timer().timerRoutine) << "before the first move the clock is left alone";
  h.RunSeconds(1);
  Resume();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(level().IsInputOn());
  EXPECT_EQ(SortingOrder(), UiManager::BackSortingOrder);
  EXPECT_FALSE(Shows("Pause Panel"));
  EXPECT_TRUE(Shows("In Game/Pause"));
  EXPECT_FALSE(timer().timerRoutine);
  FirstMove();  // the clock still starts at the first move
}

// A pause costs the player no play time and adds none: the resumed clock goes on from
// the count kept at the pause, the part of a second included, and its label never jumps.
TEST_F(PauseTest, TheClockStopsWhilePausedAndGoesOnFromItsCountOnResume) {
  FirstMove();
  h.RunSeconds(3.5);
  const float counted = timer().timeRemaining;
  ASSERT_FLOAT_EQ(counted, 3);
  Pause();
  EXPECT_FALSE(timer().IsRunning());
  h.RunSeconds(3);
  EXPECT_FLOAT_EQ(timer().timeRemaining, counted);
  Resume();
  EXPECT_TRUE(timer().IsRunning());
  EXPECT_FLOAT_EQ(timer().timeRemaining, counted) << "the resumed clock goes on from its count";
  EXPECT_EQ(ui().timerText->text, "00 : 03");
  h.RunSeconds(0.3);
  EXPECT_FLOAT_EQ(timer().timeRemaining, 3);
  h.RunSeconds(0.3);
  EXPECT_FLOAT_EQ(timer().timeRemaining, 4) << "the half second before the pause still counts";
  EXPECT_EQ(ui().timerText->text, "00 : 04");
}

TEST_F(PauseTest, AClockThatReachedItsLimitStartsAgainFromZero) {
  FirstMove();
  timer().timeRemaining = Timer::ClockLimit;
  h.Step(2);
  ASSERT_FALSE(timer().IsRunning());
  Pause();
  Resume();
  EXPECT_TRUE(timer().IsRunning());
  h.RunSeconds(2.05);
  EXPECT_FLOAT_EQ(timer().timeRemaining, 2);
}

TEST_F(PauseTest, ResumeSwitchesTapsOnWhateverTheyWere) {
  level().failAction.Raise();
  ASSERT_FALSE(level().IsInputOn());
  Pause();
  Resume();
  EXPECT_TRUE(level().IsInputOn());
  EXPECT_EQ(SortingOrder(), UiManager::BackSortingOrder);
}

// The second pair of switch visuals: the knob goes to the side away from the state the
// toggle has when the handler runs, and the fill shows it.
TEST_F(ScreensTest, TheSwitchVisualsMoveAwayFromTheToggleState) {
  LoadLevel();
  World& w = h.world();
  Object* toggleObject = w.NewObject("Sound Switch", &ui().transform());
  toggleObject->AddComponent<RectTransform>();
  auto* toggle = toggleObject->AddComponent<Toggle>();
  Object* knobObject = w.NewObject("Knob", &toggleObject->transform());
  auto* knob = knobObject->AddComponent<RectTransform>();
  knobObject->AddComponent<Image>();
  auto* fill = w.NewObject("Fill", &ui().transform())->AddComponent<Image>();
  ui().soundToggle = toggle;
  ui().soundFillImage = fill;
  ui().hapticToggle = toggle;
  ui().hapticFillImage = fill;

  struct Case {
    bool toggleOn;
    float knobX;
    Color fill;
    bool shownOn;
  };
  for (const Case c : {Case{true, -41, {0.5f, 0.5f, 0.5f, 1}, false}, Case{false, 28, {0, 1, 0, 1}, true}}) {
    toggle->SetIsOnWithoutNotify(c.toggleOn);
    for (int call = 0; call < 2; ++call) {  // again with the toggle unchanged: the same
      ui().OnCLick_Sound();
      h.RunSeconds(0.25);
      EXPECT_FLOAT_EQ(knob->anchoredPosition.x, c.knobX);
      EXPECT_EQ(fill->color, c.fill);
      EXPECT_EQ(ui().isSoundOn, c.shownOn);
    }
    ui().OnCLick_Haptics();
    EXPECT_EQ(ui().isHapticOn, c.shownOn);
    EXPECT_EQ(toggle->isOn(), c.toggleOn) << "no setting changes";
    EXPECT_EQ(Prefs::HasKey(SettingsManager::MuteKey), false);
  }
}

}  // namespace
}  // namespace cr::test
