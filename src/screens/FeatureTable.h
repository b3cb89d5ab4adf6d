// The new-feature table (assets/data/*.json): the level scenes that bring a feature and the
// hard levels, both by build index.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cr {

class Sprite;

struct FeatureLevelData {
  int featureLevelCount = 0;  // build index of the level scene that brings the feature
  std::shared_ptr<Sprite> featureSprite;
  std::string tutorialInfo;
};

struct FeatureTable {
  std::vector<FeatureLevelData> featureLevels;  // ascending by featureLevelCount, no repeats
  std::vector<int> hardLevels;

  // Throws SceneError naming the file and the bad value; the progress bar takes the
  // previous and next rows in table order, so rows out of order are refused.
  static std::shared_ptr<FeatureTable> LoadFromFile(const std::string& fullPath);
};

}  // namespace cr
