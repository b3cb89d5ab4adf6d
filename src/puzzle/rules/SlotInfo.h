// SlotInfo: one place of a tray, holding at most one piece. A slot is booked for its
// piece when the jump is ordered, before the piece has left.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "puzzle/board/PieceInfo.h"

namespace cr {

class SlotInfo : public Component {
 public:
  Ref<PieceInfo> occupiedPieceInfo;  // none (or a destroyed piece): free

  bool IsOccupied() const { return bool(occupiedPieceInfo); }
};

}  // namespace cr
