// FeatureLevel: what a scene says about itself for the analytics mission type. The
// new-feature manager of the screens implements it; a scene without one is not a
// feature level.
#pragma once

namespace cr {

class FeatureLevel {
 public:
  virtual ~FeatureLevel() = default;
  // True when the current scene's build index is a feature level.
  virtual bool HasNewFeature() const = 0;
};

}  // namespace cr
