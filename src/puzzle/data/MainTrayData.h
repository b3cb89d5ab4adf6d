// One main tray of a level, as its level asset lists it (queue order, head first).
#pragma once

#include "puzzle/data/PieceColor.h"

namespace cr {

struct MainTrayData {
  TrayColor mainTrayColor = TrayColor::Red;
  // The tray's share of the level's bestTime: its budget is timeRatio x bestTime.
  float timeRatio = 0;
};

}  // namespace cr
