/*
 * Counts play time in a coroutine and shows it on a label. A start takes the label from the
 * registered ClockFace, launches ClockRoutine and then writes the label. On each tick the routine
 * publishes its own sum through counted_, timeRemaining and mostShown_, refreshes the label and
 * raises trayTimeAction. CountedSeconds and FinishTime read those shared values.
 */
#include "puzzle/clock/Timer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "puzzle/clock/ClockFace.h"

namespace cr {

void Timer::OnCreate() {
  if (!ClaimInstance(this)) return;
  totalTime = ClockLimit;
}

void Timer::StartTimer(float /*totalTime*/) { Start(0); }

void Timer::StartTimerFrom(float seconds) { Start(std::max(0.0f, seconds)); }

void Timer::Start(double from) {
  if (const ClockFace* face = Registered<ClockFace>()) timerText = face->GetTimerTextObject();
  timerRoutine = StartRoutine(ClockRoutine(from));
  SetTimerUI();
}

void Timer::StopTimer() { StopRoutine(timerRoutine); }

bool Timer::IsRunning() const { return timerRoutine && Engine::Get().scheduler().IsRunning(timerRoutine); }

// With counted_ at 12.7 and timeRemaining at 12 this gives 12.7; if timeRemaining has been set to
// 50 elsewhere, the whole seconds differ and 50 is returned.
float Timer::CountedSeconds() const {
  // A count written from outside the clock stands as it is.
  return std::floor(counted_) == double(timeRemaining) ? float(counted_) : timeRemaining;
}

float Timer::FinishTime() const { return std::max(timeRemaining, mostShown_); }

Routine Timer::ClockRoutine(double from) {
  double elapsed = from;  // this routine's own sum of frame times
  while (true) {
    // Tested before the frame is added, so the tick that reaches 360 is still shown and raised;
    // the next pass zeroes the count and leaves the label alone.
    if (!(timeRemaining < totalTime)) {
      timeRemaining = 0;
      counted_ = 0;
      co_return;
    }
    const float frameTime = Time::deltaTime();
    elapsed += frameTime;
    counted_ = elapsed;
    // Floors the full sum: adding short frames to an already floored count would drop each
    // fraction and stay at 0.
    timeRemaining = float(std::floor(elapsed));
    mostShown_ = std::max(mostShown_, timeRemaining);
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
  // "%02d : %02d", written out by hand: the clock is set every frame.
  char buffer[32];
  char* const end = buffer + sizeof buffer;
  // to_chars does not pad, so the zero is put in here: 75 seconds gives "01 : 15".
  auto put = [end](char* at, int v) {
    if (v >= 0 && v < 10) *at++ = '0';
    return std::to_chars(at, end, v).ptr;
  };
  char* at = put(buffer, minutes);
  for (char c : {' ', ':', ' '}) *at++ = c;
  at = put(at, rest);
  return std::string(buffer, at);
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
