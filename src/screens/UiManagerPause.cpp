// UiManager: the pause the settings panel opens and closes, and the second pair of
// switch visuals.
#include "platform/loop/Time.h"
#include "platform/PresentationTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "puzzle/clock/Timer.h"
#include "puzzle/rules/LevelManager.h"
#include "screens/UiManager.h"

namespace cr {

namespace {
constexpr float KnobOffX = -41;
constexpr float KnobOnX = 28;
constexpr float KnobTime = 0.2f;
constexpr Color FillOff{0.5f, 0.5f, 0.5f, 1};
constexpr Color FillOn{0, 1, 0, 1};

// Moves the switch to the other side from the state its toggle has now; returns the
// state shown.
bool AnimateSwitch(const Ref<Toggle>& toggle, const Ref<Image>& fill, bool current) {
  if (!toggle) return current;
  const bool wasOn = toggle->isOn();
  if (Image* knob = toggle->object()->GetComponentInChildren<Image>(true))
    if (RectTransform* rect = knob->rectTransform()) Tweens::DoAnchorPosX(*rect, wasOn ? KnobOffX : KnobOnX, KnobTime);
  if (fill) fill->color = wasOn ? FillOff : FillOn;
  return !wasOn;
}
}  // namespace

void UiManager::OpenSettingsMenu() {
  SetSortingOrder(FrontSortingOrder);
  if (LevelManager* level = LevelManager::instance()) level->UnsubscribeInput();
  // Before the first move the clock has never started, and stays as it is.
  if (Timer* timer = Timer::instance(); timer && timer->timerRoutine) {
    orgTime = timer->CountedSeconds();
    timer->StopTimer();
  }
  Time::SetTimeScale(0);
}

void UiManager::CloseSettingsMenu() {
  SetSortingOrder(BackSortingOrder);
  if (LevelManager* level = LevelManager::instance()) level->SubscribeInput();
  // The clock goes on from the count kept at the pause: the paused time never counts and
  // the time played is kept. A clock that had ended kept 0, and starts again from there.
  if (Timer* timer = Timer::instance(); timer && timer->timerRoutine) timer->StartTimerFrom(orgTime);
  Time::SetTimeScale(1);
}

void UiManager::OnCLick_Sound() { isSoundOn = AnimateSwitch(soundToggle, soundFillImage, isSoundOn); }
void UiManager::OnCLick_Haptics() { isHapticOn = AnimateSwitch(hapticToggle, hapticFillImage, isHapticOn); }

}  // namespace cr
