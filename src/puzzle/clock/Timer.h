// Timer: the level clock. Counts the seconds of play from its start (up to 360), shows
// them as minutes and seconds, and on every tick raises trayTimeAction with the frame
// time, which runs down the active main tray's budget.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "shell/Singleton.h"

namespace cr {

class Text;

class Timer : public Component, public Singleton<Timer> {
 public:
  static constexpr float ClockLimit = 360;

  float totalTime = 0;      // the clock's end; 360 from creation on
  float timeRemaining = 0;  // whole seconds since the running clock started (it counts up)
  Ref<Text> timerText;      // replaced by the screens' clock label at every start
  RoutineHandle timerRoutine;      // the clock routine started last
  RoutineHandle trayTimerRoutine;  // not used
  Event<float> trayTimeAction;     // every tick, with the frame time

  void OnCreate() override;

  // Starts a new clock from 0; its first tick runs inside this call. `totalTime` is
  // ignored. A clock already running is not stopped.
  void StartTimer(float totalTime);
  // Stops the clock started last.
  void StopTimer();
  // Whether the clock started last is still ticking.
  bool IsRunning() const;

  // "mm : ss" of whole seconds.
  static std::string ClockText(float seconds);

 private:
  Routine ClockRoutine();
  void SetTimerUI();
};

}  // namespace cr
