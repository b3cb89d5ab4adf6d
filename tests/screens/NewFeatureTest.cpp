// New-feature progression: the progress bar and count towards the next feature, the
// feature pop-up's suppression once the level counter has run past the scene list, the
// hard-level warning on every visit, and the table's checks on load.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "platform/ui/Sprite.h"
#include "screens/NewFeatureManager.h"
#include "screens/PowerUpManager.h"
#include "shell/MissionInfo.h"

namespace cr::test {
namespace {

// Builds one row per build index, in the order given, so a caller decides which row index a
// feature gets. The pictures cycle through three shapes: {5, 9} gives row 0 the circle and row 1
// the pill. An empty list gives an empty table.
std::vector<FeatureLevelData> Rows(std::vector<int> buildIndices) {
  std::vector<FeatureLevelData> rows;
  const char* shapes[] = {"circle", "pill", "rounded"};
  for (size_t i = 0; i < buildIndices.size(); ++i)
    rows.push_back({buildIndices[i], Sprite::BuiltIn(shapes[i % 3]), "feature " + std::to_string(i)});
  return rows;
}

// One scene against one table. `fill` is the bar from 0 to 1, while `progress` and `next` are
// whole scene counts, and the two do not always agree: scene 1 on the way to a feature at 5 counts
// 1 of 4 but fills 0.2.
struct ProgressCase {
  const char* name;
  std::vector<int> features;
  int scene;
  float fill;
  int progress, next;  // the count beside the bar
  int row;             // the next feature's row, -1 when none
};

// The worked example (features at 5 and 9), two features on neighbouring scenes, and no
// features at all. Past the last feature the counts keep what they held.
class FeatureProgress : public ::testing::TestWithParam<ProgressCase> {};

// Works on a bare component in an empty world: no scene is loaded and no frame is stepped, so the
// results come from the two direct calls. The counts are checked after both calls have run.
TEST_P(FeatureProgress, FillsTowardsTheNextFeature) {
  const ProgressCase& c = GetParam();
  testing::Harness h{CELLRALLY_ASSETS_DIR};
  auto& features = *h.world().NewObject("Features")->AddComponent<NewFeatureManager>();
  features.featureLevels = Rows(c.features);
  features.currLevel = c.scene;
  const std::shared_ptr<Sprite> picture = features.AssignNewFeatureImage();
  // A feature on the current scene no longer counts as the next one: with features at 5 and 9,
  // scene 4 gives row 0, scene 5 gives row 1 and scene 9 gives -1.
  EXPECT_EQ(features.currFeatureLevel, c.row);
  // The picture has to be the row's own sprite object, not an equal one. The test on `c.row` also
  // keeps -1 from being cast to a huge index.
  EXPECT_EQ(picture, c.row < 0 ? nullptr : features.featureLevels[size_t(c.row)].featureSprite);
  EXPECT_NEAR(features.GetFillAmount(), c.fill, 1e-6);
  EXPECT_EQ(features.currProgress, c.progress);
  EXPECT_EQ(features.nextProgressCount, c.next);
}

// Before the first feature the bar is scene / feature: 1/5, 2/5, 3/5. Between features it is the
// distance covered: for 5 to 9, scene 6 gives 1/4 and scene 7 gives 2/4. Two scenes break the
// pattern: the last one before a feature shows a full bar (scene 8 gives 1.0, not 3/4), and the
// one that starts a new stretch shows 0.07 instead of nothing. With features at 5 and 6, scene 5
// is both, and the full bar wins.
INSTANTIATE_TEST_SUITE_P(
    Scenes, FeatureProgress,
    ::testing::Values(ProgressCase{"scene 1, features at 5 and 9", {5, 9}, 1, 0.2f, 1, 4, 0},
                      ProgressCase{"scene 2, features at 5 and 9", {5, 9}, 2, 0.4f, 2, 4, 0},
                      ProgressCase{"scene 3, features at 5 and 9", {5, 9}, 3, 0.6f, 3, 4, 0},
                      ProgressCase{"scene 4, features at 5 and 9", {5, 9}, 4, 1.0f, 4, 4, 0},
                      ProgressCase{"scene 5, features at 5 and 9", {5, 9}, 5, 0.07f, 1, 4, 1},
                      ProgressCase{"scene 6, features at 5 and 9", {5, 9}, 6, 0.25f, 2, 4, 1},
                      ProgressCase{"scene 7, features at 5 and 9", {5, 9}, 7, 0.5f, 3, 4, 1},
                      ProgressCase{"scene 8, features at 5 and 9", {5, 9}, 8, 1.0f, 4, 4, 1},
                      ProgressCase{"scene 9, features at 5 and 9", {5, 9}, 9, 1.0f, 0, 0, -1},
                      ProgressCase{"scene 12, features at 5 and 9", {5, 9}, 12, 1.0f, 0, 0, -1},
                      ProgressCase{"scene 5, features at 5 and 6", {5, 6}, 5, 1.0f, 1, 1, 1},
                      ProgressCase{"scene 4, features at 5 and 6", {5, 6}, 4, 1.0f, 4, 4, 0},
                      ProgressCase{"scene 3, no features", {}, 3, 1.0f, 0, 0, -1}),
    cr::test::NameOfCase());

// Features at build indices 1, 2 and 5 with the shipped eleven scenes: the first pass and
// the first two levels of the second pass reveal; from level counter 12 on the feature
// levels reveal nothing and switch their manager off.
class FeatureReveal : public ::testing::TestWithParam<int> {};

// ShouldReveal is more than a query: it raises the event and can disable its manager, so the test
// calls it once and then checks all three effects.
TEST_P(FeatureReveal, StopsOnceTheCounterRunsPastTheSceneList) {
  const int levelNo = GetParam();
  testing::Harness h{CELLRALLY_ASSETS_DIR};
  h.LoadBuildList();
  const int scenes = h.scenes().sceneCountInBuildSettings();
  // The bounds of 11 below are written for this scene count. If the build list changes, the test
  // stops here with a clear cause instead of failing on the reveal checks.
  ASSERT_EQ(scenes, 11);
  auto& game = *h.world().NewObject("Game")->AddComponent<GameManager>();
  // The scene comes from the game's own mapping of counter to scene, so the expectations follow
  // the order in which levels are really visited.
  const int scene = GameManager::LevelSceneIndex(levelNo, scenes);
  const bool featureLevel = scene == 1 || scene == 2 || scene == 5;
  SCOPED_TRACE(::testing::Message() << "scene " << scene);
  game.levelNo = levelNo;
  auto& features = *h.world().NewObject("Features")->AddComponent<NewFeatureManager>();
  features.featureLevels = Rows({1, 2, 5});
  features.currLevel = scene;
  int reveals = 0;
  features.revealAction.Subscribe([&] { ++reveals; });
  // The return value depends on the scene alone. At level counter 12 and above it is still true on
  // a feature scene although no event is raised, so a caller cannot take true to mean that a
  // pop-up opened.
  EXPECT_EQ(features.ShouldReveal(), featureLevel);
  EXPECT_EQ(reveals, featureLevel && levelNo <= 11 ? 1 : 0);
  // A level without a feature leaves the manager enabled however high the counter is; the
  // switch-off needs both a feature scene and a counter above 11.
  EXPECT_EQ(features.enabled(), !(featureLevel && levelNo > 11));
}

// Range leaves out its upper end, so the counters run from 0 to 24 and cover both sides of the
// step from 11 to 12.
INSTANTIATE_TEST_SUITE_P(LevelCounters, FeatureReveal, ::testing::Range(0, 25),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// `says` is a part of the error message that points at the faulty entry; it is matched as a
// substring, so the wording around it may change.
struct BadFeatureTable {
  const char* name;  // the file
  const char* says;
};

class BadFeatureTables : public ::testing::TestWithParam<BadFeatureTable> {};

TEST_P(BadFeatureTables, AreRefusedOnLoad) {
  const BadFeatureTable& bad = GetParam();
  const std::string path = std::string(CELLRALLY_TEST_DATA_DIR) + "/" + bad.name;
  try {
    // Reaching the next line means that the table was accepted, which is the failure. An exception
    // of another type is not caught here, and the test framework reports it as a failure too.
    FeatureTable::LoadFromFile(path);
    ADD_FAILURE() << "loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find(bad.name), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(bad.says), std::string::npos) << e.what();
  }
}

// For the two ordering faults the message must name the second row (index 1, counted from 0) and
// the value it holds, since that is the row that does not rise above the one before it. For the
// bad value the field's name is enough.
INSTANTIATE_TEST_SUITE_P(Files, BadFeatureTables,
                         ::testing::Values(BadFeatureTable{"features_out_of_order.json",
                                                           "featureLevels[1].featureLevelCount 3"},
                                           BadFeatureTable{"features_repeated.json",
                                                           "featureLevels[1].featureLevelCount 4"},
                                           BadFeatureTable{"features_bad_value.json", "featureLevelCount"}),
                         cr::test::NameOfCase());

// The start step on a shipped level scene, with the table set up after creation.
struct StartCase {
  // `scene` and `levelNo` are set independently, so a case can join a scene to a counter that
  // would not lead there in play, such as scene 4 with counter 20. The three flags and
  // `missionType` are what the start step should leave behind.
  const char* name;
  int scene;
  int levelNo;
  std::vector<int> features;
  std::vector<int> hard;
  bool featurePopUp, hardPopUp, stillEnabled;
  const char* missionType;
};

// ScreensTest already is a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second fixture base.
class NewFeatureStartTest : public ScreensTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(NewFeatureStartTest, OpensThePopUpsOfItsScene) {
  const StartCase& c = GetParam();
  std::vector<std::string> raised;
  // The callback runs when the managers exist but have not taken their start step. Tables set or
  // handlers subscribed after LoadLevel returned would come too late for the pop-ups checked here.
  LoadLevel(c.scene, [&] {
    GameManager::instance()->levelNo = c.levelNo;
    NewFeatureManager& features = *NewFeatureManager::instance();
    features.featureLevels = Rows(c.features);
    features.hardLevels = c.hard;
    PowerUpManager::instance()->powerUpUnlockDatas.clear();  // no power-up pop-up in the way
    features.revealAction.Subscribe([&] { raised.push_back("feature"); });
    features.hardLevelAction.Subscribe([&] { raised.push_back("hard"); });
  });
  // Comparing whole lists checks the order as well as the number of events: with both pop-ups the
  // result must be "feature" and then "hard", once each.
  std::vector<std::string> expected;
  if (c.featurePopUp) expected.push_back("feature");
  if (c.hardPopUp) expected.push_back("hard");
  EXPECT_EQ(raised, expected) << "the feature's pop-up opens first";
  NewFeatureManager& features = *NewFeatureManager::instance();
  EXPECT_EQ(features.currLevel, c.scene);
  EXPECT_EQ(features.enabled(), c.stillEnabled);
  EXPECT_EQ(Shows("Start Panel"), c.featurePopUp);
  EXPECT_EQ(Shows("Hard Level Panel"), c.hardPopUp);
  EXPECT_EQ(level().IsInputOn(), !c.featurePopUp && !c.hardPopUp) << "a showing pop-up keeps taps off";
  EXPECT_EQ(std::count(h.Sounds().begin(), h.Sounds().end(), "Yay"), c.featurePopUp ? 1 : 0);
  // The mission type follows the feature table and not the pop-up: scene 4 at counter 20 opens
  // nothing, yet still reports the feature type.
  EXPECT_EQ(MissionInfo::Current().missionType, c.missionType);
  if (c.featurePopUp) {
    // The search has no end check. It relies on each case that expects the feature pop-up listing
    // its own scene in `features`; a new case must do the same.
    size_t row = 0;
    while (features.featureLevels[row].featureLevelCount != c.scene) ++row;
    EXPECT_EQ(ui().tutorialText->text, features.featureLevels[row].tutorialInfo);
    EXPECT_TRUE(ui().tutorialText->object()->IsActiveInHierarchy());
    EXPECT_TRUE(ui().tutorialPanel->IsActiveInHierarchy());
    EXPECT_EQ(ui().featureImage->sprite, features.featureLevels[row].featureSprite);
    // Nothing is pressed here: the pop-up has to close by itself and give taps back. The 4 seconds
    // are an upper limit, not the expected time.
    EXPECT_TRUE(h.RunUntil([&] { return level().IsInputOn() && !Shows("Start Panel"); }, 4));
  }
}

// The two cases long past the scene list differ on purpose: at counter 20 the feature stays silent
// and its manager is switched off, while at counter 24 the hard-level warning still opens and the
// manager stays enabled.
INSTANTIATE_TEST_SUITE_P(
    Scenes, NewFeatureStartTest,
    ::testing::Values(
        StartCase{"FeatureLevel", 3, 2, {3, 6}, {}, true, false, true, "New Freature Tutorial"},
        StartCase{"FeatureLevelOnTheSecondPass", 2, 11, {2, 6}, {}, true, false, true, "New Freature Tutorial"},
        StartCase{"FeatureLevelLongPastTheSceneList", 4, 20, {4}, {}, false, false, false, "New Freature Tutorial"},
        StartCase{"HardLevel", 5, 4, {3}, {5}, false, true, true, "Normal"},
        StartCase{"HardLevelLongPastTheSceneList", 5, 24, {3}, {5}, false, true, true, "Normal"},
        StartCase{"FeatureAndHardLevel", 6, 5, {6}, {6}, true, true, true, "New Freature Tutorial"},
        StartCase{"NeitherOnTheFirstLevel", 1, 0, {3}, {5}, false, false, true, "Gameplay Tutorial"},
        StartCase{"NeitherWithoutTables", 7, 6, {}, {}, false, false, true, "Normal"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cr::test
