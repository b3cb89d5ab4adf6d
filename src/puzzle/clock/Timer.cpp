#include "puzzle/clock/Timer.h"

#include <cmath>
#include <cstdio>

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "screens/UiManager.h"

namespace cr {

void Timer::OnCreate() {
  if (!ClaimInstance(this)) return;
  totalTime = ClockLimit;
}

void Timer::StartTimer(float /*totalTime*/) {
  if (UiManager* ui = UiManager::instance()) timerText = ui->timerText;
  timerRoutine = StartRoutine(ClockRoutine());
  SetTimerUI();
}

void Timer::StopTimer() { StopRoutine(timerRoutine); }

bool Timer::IsRunning() const { return timerRoutine && Engine::Get().scheduler().IsRunning(timerRoutine); }

Routine Timer::ClockRoutine() {
  double elapsed = 0;  // this routine's own sum of frame times
  while (true) {
    if (!(timeRemaining < totalTime)) {
      timeRemaining = 0;
      co_return;
    }
    const float frameTime = Time::deltaTime();
    elapsed += frameTime;
    timeRemaining = float(std::floor(elapsed));
    SetTimerUI();
    trayTimeAction.Raise(frameTime);
    co_await WaitSeconds(frameTime);
  }
}

void Timer::SetTimerUI() {
  if (timerText) timerText->SetText(ClockText(timeRemaining));
}

std::string Timer::ClockText(float seconds) {
  const int minutes = int(std::floor(seconds / 60));
  const int rest = int(std::floor(std::fmod(seconds, 60.0f)));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d : %02d", minutes, rest);
  return buffer;
}

CR_REGISTER_TYPES(Timer) {
  RegisterComponent<Timer>("Timer")
      .Field("totalTime", &Timer::totalTime)
      .Field("timeRemaining", &Timer::timeRemaining)
      .Field("timerText", &Timer::timerText)
      .Method("StartTimer", &Timer::StartTimer)
      .Method("StopTimer", &Timer::StopTimer);
}

}  // namespace cr
