// NewFeatureManager: the new-feature progression of the level scenes. For now only the
// hooks the screens call: the two start-of-level events, the panel fillers, and the
// progress the result panel shows. It has no feature table or hard-level list yet, so
// it raises nothing, every scene counts as past the last feature (full bar, no
// picture), and no scene is a feature level.
#pragma once

#include <memory>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "shell/FeatureLevel.h"
#include "shell/Singleton.h"

namespace cr {

class Image;
class Object;
class Sprite;
class Text;

class NewFeatureManager : public Component, public Singleton<NewFeatureManager>, public FeatureLevel {
 public:
  int currLevel = 0;  // the active scene's build index, from the start step on
  int currProgress = 0;
  int nextProgressCount = 0;
  Event<> revealAction;
  Event<> hardLevelAction;

  void OnCreate() override;
  void Start() override;

  // Show the feature pop-up's parts, or the hard-level pop-up, on the scenes that ask.
  void SetTutorialPanel(Ref<Object> panel, Ref<Text> tutorialText, Ref<Image> featureImage, Ref<Object> tutorialPanel);
  void SetHardLevelPanel(Ref<Object> panel);
  // The next feature's picture, or none.
  std::shared_ptr<Sprite> AssignNewFeatureImage();
  // The progress towards the next feature, 0..1; sets currProgress and nextProgressCount.
  float GetFillAmount();
  bool HasNewFeature() const override { return false; }
};

}  // namespace cr
