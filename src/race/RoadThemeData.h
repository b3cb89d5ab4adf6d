// RoadThemeData: one road look, the texture laid on the road for the level scenes whose
// build index lies in [levelCountmin, levelCountmax).
#pragma once

#include <vector>

#include "platform/render/Material.h"

namespace cr {

struct RoadThemeData {
  int levelCountmin = 0;  // included
  int levelCountmax = 0;  // excluded
  TexturePath texture;

  bool Covers(int buildIndex) const { return levelCountmin <= buildIndex && buildIndex < levelCountmax; }
};

// The first theme in list order that covers the build index (ranges may overlap), or
// nullptr when none does.
const RoadThemeData* FindRoadTheme(const std::vector<RoadThemeData>& themes, int buildIndex);

}  // namespace cr
