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
  // Starts a new clock that goes on from `seconds` (the count kept when it was stopped),
  // so time paused never counts and time played is never lost.
  void StartTimerFrom(float seconds);
  // Stops the clock started last.
  void StopTimer();
  // Whether the clock started last is still ticking.
  bool IsRunning() const;

  // timeRemaining with the part of a second the clock has counted past it: what a stop
  // keeps for StartTimerFrom, so a pause does not cost that part. 0 once the clock ended.
  float CountedSeconds() const;
  // The player's finish time: never less than the most the clock has shown in this
  // level, so a level still going after the clock's end finishes at six minutes, not 0.
  float FinishTime() const;

  // "mm : ss" of whole seconds.
  static std::string ClockText(float seconds);

 private:
  void Start(double from);
  Routine ClockRoutine(double from);
  void SetTimerUI();

  double counted_ = 0;   // the running sum of the routine that ticked last
  float mostShown_ = 0;  // the highest count the clock has shown
};

}  // namespace cr
