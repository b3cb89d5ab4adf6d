// RaceManager: the race strip above the board. So far the positions and their labels:
// the player's place among totalPos, the qualifying position, the win flags the puzzle
// sets, and the passing and pull-back runs that move the player a place at a time. The
// rival cars themselves, the player car's motion, the road and the finish come with the
// race.
#pragma once

#include "platform/core/Ref.h"
#include "platform/loop/Routine.h"
#include "platform/scene/Component.h"
#include "shell/Singleton.h"

namespace cr {

class Text;

class RaceManager : public Component, public Singleton<RaceManager> {
 public:
  static constexpr float PassDuration = 1.5f;      // a passing run's pass
  static constexpr float PullBackDuration = 1.0f;  // a pull-back run's pass
  static constexpr float PositionTweenTime = 0.1f;

  float carCount = 0;                 // rivals in the race: totalPos from the start step on
  RoutineHandle currentCoroutine;     // the passing or pull-back run started last
  int targetPos = 0;                  // rivals the current run is to move
  int currPos = 0;                    // rivals it has moved so far
  bool isCoroutineRunning = false;    // a stopped run leaves it set; nothing reads it
  int playerPos = 1;        // 1 = first
  int totalPos = 1;         // the number of places
  int qualifyPosition = 1;  // the last position that qualifies
  Ref<Text> positionText;   // the strip's own label, "#" and the position
  bool hasWon = false;
  bool end = false;
  int finalPlayerPos = 0;   // the position as last shown; 0 until it first changes

  void OnCreate() override;
  void Start() override;

  // The qualifying position a race of `total` places sets, or `authored` for the totals
  // that keep it.
  static int QualifyPositionFor(int total, int authored);

  void StartRace();
  // The player overtakes `boostCount` more rivals, one place every 1.5 / count s. Stops
  // the run started before, whose moves so far stand.
  void BoostUp(int boostCount);
  // `boostCount` rivals overtake the player within 1 s, each place lost at the end of
  // its share of the second. Stops the run started before, so a next call within that
  // time takes the places not yet lost with it.
  void BoostDown(int boostCount);
  // Tweens the player up by `reduceCount` places (down when negative) over 0.1 s, kept
  // within 1 and totalPos, and shows it.
  void ChangePlayerPositionUI(int reduceCount);

 private:
  Routine MoveCars();
  Routine MoveCarsDown();
  void StopRun();
  int RivalCount() const { return carCount > 0 ? int(carCount) : 0; }

  bool stopBoostDown = false;  // set by BoostUp: a pull-back run ends at its next pass
};

}  // namespace cr
