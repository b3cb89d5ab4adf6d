// NewFeatureManager: the new-feature progression by build index: the feature and hard-level
// pop-ups at level start, the result panel's progress towards the next feature, HasNewFeature.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "screens/FeatureTable.h"
#include "shell/FeatureLevel.h"
#include "shell/Singleton.h"

namespace cr {

class Image;
class Object;
class Sprite;
class Text;

class NewFeatureManager : public Component, public Singleton<NewFeatureManager>, public FeatureLevel {
 public:
  static constexpr float FeatureLevelSliver = 0.07f;  // on a feature's own level the bar starts afresh

  std::shared_ptr<FeatureTable> featureTable;  // when set, its rows replace the authored lists on creation
  int currLevel = 0;  // the active scene's build index, from the start step on
  std::vector<FeatureLevelData> featureLevels;
  std::vector<int> hardLevels;
  std::vector<std::shared_ptr<Sprite>> featureImages;  // authored; nothing reads it
  float fillAmount = 0;  // the last fill before clamping
  int currFeatureLevel = 0;  // row of the next feature, -1 when none
  int currProgress = 0;
  int nextProgressCount = 0;
  Event<> revealAction;
  Event<> hardLevelAction;

  void OnCreate() override;
  void Start() override;

  // On a feature's level raises revealAction, unless the level counter has run past the
  // scene list, which disables this component instead; true on a feature's level.
  bool ShouldReveal();
  // On a hard level raises hardLevelAction; true there.
  bool hasHardLevel();
  // The first row past currLevel, or -1.
  int GetNextFeatureLevel() const;
  // The next feature's picture, or none.
  std::shared_ptr<Sprite> AssignNewFeatureImage();
  // The progress towards the next feature, 0..1; sets currProgress and nextProgressCount.
  float GetFillAmount();
  bool HasNewFeature() const override;

  // Show the feature pop-up's parts, or the hard-level pop-up, on the scenes that ask.
  void SetTutorialPanel(Ref<Object> panel, Ref<Text> tutorialText, Ref<Image> featureImage, Ref<Object> tutorialPanel);
  void SetHardLevelPanel(Ref<Object> panel);

 private:
  const FeatureLevelData* RowFor(int buildIndex) const;
  bool IsHardLevel() const;
};

}  // namespace cr
