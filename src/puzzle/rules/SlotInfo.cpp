/*
 * Registers the slot component and its booked piece with the type registry.
 */
#include "puzzle/rules/SlotInfo.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

CR_REGISTER_TYPES(SlotInfo) {
  RegisterComponent<SlotInfo>("SlotInfo").Field("occupiedPieceInfo", &SlotInfo::occupiedPieceInfo);
}

}  // namespace cr
