// RaceManager: the race strip above the board. So far the positions and their labels:
// the player's place among totalPos, the qualifying position, the win flags the puzzle
// sets, and boosts that move the player up or down at once. The rival cars, their runs
// and the road come with the race itself.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "shell/Singleton.h"

namespace cr {

class Text;

class RaceManager : public Component, public Singleton<RaceManager> {
 public:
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
  // The player overtakes `boostCount` rivals.
  void BoostUp(int boostCount);
  // `boostCount` rivals overtake the player.
  void BoostDown(int boostCount);
  // Moves the player up by `reduceCount` places (down when negative), kept within 1 and
  // totalPos, and shows it.
  void ChangePlayerPositionUI(int reduceCount);
};

}  // namespace cr
