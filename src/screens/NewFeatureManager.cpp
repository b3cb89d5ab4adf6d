#include "screens/NewFeatureManager.h"

#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Sprite.h"

namespace cr {

void NewFeatureManager::OnCreate() { ClaimInstance(this); }

void NewFeatureManager::Start() {
  if (instance() != this) return;  // a second copy, on its way out
  currLevel = SceneManager::Get().activeBuildIndex();
}

// Without a table no scene is a feature or hard level, so there is nothing to show.
void NewFeatureManager::SetTutorialPanel(Ref<Object>, Ref<Text>, Ref<Image>, Ref<Object>) {}
void NewFeatureManager::SetHardLevelPanel(Ref<Object>) {}

std::shared_ptr<Sprite> NewFeatureManager::AssignNewFeatureImage() { return nullptr; }

// No feature left: a full bar, with the counts as they were.
float NewFeatureManager::GetFillAmount() { return 1; }

CR_REGISTER_TYPES(NewFeatureManager) {
  RegisterComponent<NewFeatureManager>("NewFeatureManager")
      .Field("currLevel", &NewFeatureManager::currLevel)
      .Field("currProgress", &NewFeatureManager::currProgress)
      .Field("nextProgressCount", &NewFeatureManager::nextProgressCount);
}

}  // namespace cr
