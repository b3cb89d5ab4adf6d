/*
 * Loads the feature table from a record file, checks the order of its rows, and registers both
 * record types with the field names they are authored under. A table that fails the check is never
 * returned.
 */
#include "screens/FeatureTable.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Sprite.h"
#include "puzzle/data/RecordAsset.h"

namespace cr {

std::shared_ptr<FeatureTable> FeatureTable::LoadFromFile(const std::string& fullPath) {
  auto table = LoadRecordAsset<FeatureTable>(fullPath);
  // Starting at 1 lets empty and single-row tables through. Levels 5, 9, 9 throw at row 2, since
  // equal neighbours are refused too. The order of hardLevels is not checked, as it is only
  // searched by value.
  for (size_t i = 1; i < table->featureLevels.size(); ++i)
    if (table->featureLevels[i].featureLevelCount <= table->featureLevels[i - 1].featureLevelCount)
      throw SceneError(fullPath + ": featureLevels[" + std::to_string(i) + "].featureLevelCount " +
                       std::to_string(table->featureLevels[i].featureLevelCount) + " must be greater than the row before (" +
                       std::to_string(table->featureLevels[i - 1].featureLevelCount) + ")");
  return table;
}

CR_REGISTER_TYPES(FeatureTable) {
  RegisterRecord<FeatureLevelData>("FeatureLevelData")
      .Field("featureLevelCount", &FeatureLevelData::featureLevelCount)
      .Field("featureSprite", &FeatureLevelData::featureSprite)
      .Field("tutorialInfo", &FeatureLevelData::tutorialInfo);
  RegisterRecord<FeatureTable>("FeatureTable")
      .Field("featureLevels", &FeatureTable::featureLevels)
      .Field("hardLevels", &FeatureTable::hardLevels);
}

}  // namespace cr
