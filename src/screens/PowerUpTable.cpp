/*
 * Loads the power-up unlock table from a record file and registers its two record types.
 */
#include "screens/PowerUpTable.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Sprite.h"
#include "puzzle/data/RecordAsset.h"

namespace cr {

std::shared_ptr<PowerUpTable> PowerUpTable::LoadFromFile(const std::string& fullPath) {
  // No order check is needed: rows are reached by index or by an exact unlockCount match, so
  // unlockCount need not ascend.
  return LoadRecordAsset<PowerUpTable>(fullPath);
}

CR_REGISTER_TYPES(PowerUpTable) {
  RegisterRecord<PowerUpUnlockData>("PowerUpUnlockData")
      .Field("unlockCount", &PowerUpUnlockData::unlockCount)
      .Field("powerUpSprite", &PowerUpUnlockData::powerUpSprite)
      .Field("powerUpTut", &PowerUpUnlockData::powerUpTut);
  RegisterRecord<PowerUpTable>("PowerUpTable").Field("powerUpUnlockDatas", &PowerUpTable::powerUpUnlockDatas);
}

}  // namespace cr
