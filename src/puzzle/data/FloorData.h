// One floor of a stack (bottom floor first in StackSpawner.floors), authored in the scene,
// changed by the move rules, locked and unlocked by the tutorial.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "puzzle/data/PieceColor.h"
#include "puzzle/data/PieceType.h"

namespace cr {

class StackSpawner;
class PieceInfo;

struct FloorData {
  PieceColor coinColor = PieceColor::Red;  // for a Dead floor, the colour it takes when revealed
  PieceType pieceType = PieceType::Normal;
  int coinCount = 0;                       // as authored; not lowered as pieces leave
  bool isConnected = false;
  int connectedFloorInt = 0;               // index of the partner floor in the partner stack
  Ref<StackSpawner> connectedFloor;        // the partner stack of a Wire floor
  Ref<Object> connectedWire;
  bool immovable = false;
  std::vector<Ref<PieceInfo>> coins;       // live pieces, bottom first; empty until built
};

// The record's registration, made on first use. The board module, which knows
// StackSpawner and PieceInfo, adds "connectedFloor" and "coins" through it:
//   FloorDataType().Field("connectedFloor", &FloorData::connectedFloor)
//                  .Field("coins", &FloorData::coins);
TypeBuilder<FloorData> FloorDataType();

}  // namespace cr
