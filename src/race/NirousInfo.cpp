/*
 * Registers the record's fields under their exact member spelling, playerRotaion included; it adds
 * no behaviour of its own.
 */
#include "race/NirousInfo.h"

#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

CR_REGISTER_TYPES(NirousInfo) {
  RegisterRecord<NirousInfo>("NirousInfo")
      .Field("playMovePos", &NirousInfo::playMovePos)
      .Field("playerRotaion", &NirousInfo::playerRotaion)
      .Field("npcCarObject", &NirousInfo::npcCarObject)
      .Field("startPos", &NirousInfo::startPos);
}

}  // namespace cr
