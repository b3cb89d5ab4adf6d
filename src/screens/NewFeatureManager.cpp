/*
 * Matches the active scene's build index against the feature rows and hard levels, raises the
 * pop-up events at start, and works out the progress shown towards the next feature. OnCreate
 * settles the lists, Start reads the build index and raises the events, and the panel and progress
 * methods then work from that stored index. Listeners must be attached to the events before Start
 * runs to hear them.
 */
#include "screens/NewFeatureManager.h"

#include <algorithm>

#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "shell/GameManager.h"

namespace cr {

void NewFeatureManager::OnCreate() {
  if (!ClaimInstance(this)) return;
  // Without a table the authored lists stay as they are.
  if (featureTable) {
    featureLevels = featureTable->featureLevels;
    hardLevels = featureTable->hardLevels;
  }
}

void NewFeatureManager::Start() {
  if (instance() != this) return;  // a second copy, on its way out
  // Must come before the two calls below, which both look up currLevel.
  currLevel = SceneManager::Get().activeBuildIndex();
  ShouldReveal();
  hasHardLevel();
}

// The pointer leads into featureLevels, so it holds only until that list is changed.
const FeatureLevelData* NewFeatureManager::RowFor(int buildIndex) const {
  for (const FeatureLevelData& row : featureLevels)
    if (row.featureLevelCount == buildIndex) return &row;
  return nullptr;
}

bool NewFeatureManager::IsHardLevel() const {
  return std::find(hardLevels.begin(), hardLevels.end(), currLevel) != hardLevels.end();
}

bool NewFeatureManager::ShouldReveal() {
  if (!RowFor(currLevel)) return false;
  const GameManager* game = GameManager::instance();
  // Once the counter has run past the scene list every feature has been shown; the
  // pop-up would only hold up play.
  if ((game ? game->levelNo : 0) > SceneManager::Get().sceneCountInBuildSettings()) {
    // Returning from here does not end Start: hasHardLevel still runs and can raise its event.
    SetEnabled(false);
    return true;
  }
  revealAction.Raise();
  return true;
}

bool NewFeatureManager::hasHardLevel() {
  if (!IsHardLevel()) return false;
  hardLevelAction.Raise();
  return true;
}

int NewFeatureManager::GetNextFeatureLevel() const {
  // The comparison is strict, so a feature's own level already looks to the following row. Taking
  // the first match as the nearest relies on ascending rows.
  for (size_t i = 0; i < featureLevels.size(); ++i)
    if (featureLevels[i].featureLevelCount > currLevel) return int(i);
  return -1;
}

std::shared_ptr<Sprite> NewFeatureManager::AssignNewFeatureImage() {
  currFeatureLevel = GetNextFeatureLevel();
  return currFeatureLevel < 0 ? nullptr : featureLevels[size_t(currFeatureLevel)].featureSprite;
}

float NewFeatureManager::GetFillAmount() {
  currFeatureLevel = GetNextFeatureLevel();
  // Past the last feature the bar is full, and fillAmount and the two progress counts keep their
  // earlier values.
  if (currFeatureLevel < 0) return 1;
  const int target = featureLevels[size_t(currFeatureLevel)].featureLevelCount;
  const int prev = currFeatureLevel == 0 ? 0 : featureLevels[size_t(currFeatureLevel) - 1].featureLevelCount;
  const int cur = currLevel;
  float fill;
  // Tested before the sliver, so with features on levels 5 and 6, level 5 shows a full bar. With
  // rows 5 and 10, level 5 gives the sliver, level 7 gives 2/5 = 0.4 and level 9 gives 1.
  if (cur == target - 1)
    fill = 1;
  else if (cur == prev)
    fill = FeatureLevelSliver;
  else
    fill = float(cur - prev) / float(target - prev);
  fillAmount = fill;
  // Counts the previous feature's level as the first step: between rows 5 and 10, level 7 is 3 of
  // 5.
  currProgress = cur - prev + 1;
  nextProgressCount = target - prev;
  // With the first feature on level 5, level 2 counts as 2 of 4.
  if (prev == 0) {  // the first stretch counts level scenes from build index 1, past the boot scene
    currProgress = cur;
    nextProgressCount = target - 1;
  }
  return std::clamp(fill, 0.0f, 1.0f);
}

// Asks the scene manager rather than currLevel, so the answer does not wait for Start.
bool NewFeatureManager::HasNewFeature() const { return RowFor(SceneManager::Get().activeBuildIndex()) != nullptr; }

void NewFeatureManager::SetTutorialPanel(Ref<Object> panel, Ref<Text> tutorialText, Ref<Image> featureImage,
                                         Ref<Object> tutorialPanel) {
  const FeatureLevelData* row = RowFor(currLevel);
  if (!row) return;
  if (tutorialPanel) tutorialPanel->SetActive(true);
  if (tutorialText) {
    tutorialText->object()->SetActive(true);
    tutorialText->SetText(row->tutorialInfo);
  }
  if (featureImage) featureImage->sprite = row->featureSprite;
  // Shown last, once its text and picture are in place.
  if (panel) panel->SetActive(true);
}

void NewFeatureManager::SetHardLevelPanel(Ref<Object> panel) {
  if (IsHardLevel() && panel) panel->SetActive(true);
}

CR_REGISTER_TYPES(NewFeatureManager) {
  RegisterComponent<NewFeatureManager>("NewFeatureManager")
      .Field("featureTable", &NewFeatureManager::featureTable)
      .Field("currLevel", &NewFeatureManager::currLevel)
      .Field("featureLevels", &NewFeatureManager::featureLevels)
      .Field("hardLevels", &NewFeatureManager::hardLevels)
      .Field("featureImages", &NewFeatureManager::featureImages)
      .Field("fillAmount", &NewFeatureManager::fillAmount)
      .Field("currFeatureLevel", &NewFeatureManager::currFeatureLevel)
      .Field("currProgress", &NewFeatureManager::currProgress)
      .Field("nextProgressCount", &NewFeatureManager::nextProgressCount);
}

}  // namespace cr
