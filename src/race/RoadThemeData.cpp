/*
 * Picks a scene's road theme by linear scan and registers the theme record's fields.
 */
#include "race/RoadThemeData.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

const RoadThemeData* FindRoadTheme(const std::vector<RoadThemeData>& themes, int buildIndex) {
  // With ranges [1, 5) and [4, 9), build index 4 gets the earlier entry.
  for (const RoadThemeData& theme : themes)
    if (theme.Covers(buildIndex)) return &theme;
  return nullptr;
}

CR_REGISTER_TYPES(RoadThemeData) {
  RegisterRecord<RoadThemeData>("RoadThemeData")
      .Field("levelCountmin", &RoadThemeData::levelCountmin)
      .Field("levelCountmax", &RoadThemeData::levelCountmax)
      .Field("texture", &RoadThemeData::texture);
}

}  // namespace cr
