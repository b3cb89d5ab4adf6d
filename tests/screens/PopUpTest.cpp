// The start-of-level pop-ups: each keeps taps off while it shows, animates its picture,
// hides its panel and switches taps on, then sends the canvas back.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "ScreensFixture.h"
#include "platform/ui/UiTree.h"
#include "screens/NewFeatureManager.h"
#include "screens/PowerUpManager.h"
#include "shell/InputManager.h"

namespace cr::test {
namespace {

constexpr double Frame = 1.0 / 60;

struct PopUpCase {
  const char* name;
  std::function<void()> raise;
  std::string panel;
  std::string picture;
  bool floating;
  double hiddenAt;  // panel hidden and taps on, seconds after the event
  double backAt;    // canvas sorting order 0
  int yays;
  bool logsPowerUp;
};

class PopUpTest : public ScreensTest, public ::testing::WithParamInterface<PopUpCase> {};

TEST_P(PopUpTest, ShowsThenClosesAndSwitchesTapsOn) {
  const PopUpCase& c = GetParam();
  double raisedAt = 0;
  // As the feature and power-up managers do in their start steps: fill and show the
  // panel, then raise the event, before the screens take their own start step.
  LoadLevel(1, [&] {
    h.Find(Hud + c.panel)->SetActive(true);
    raisedAt = Time::time();
    c.raise();
  });
  Transform& picture = h.Find(Hud + c.picture)->transform();
  EXPECT_FALSE(level().IsInputOn()) << "the showing pop-up keeps taps off";
  EXPECT_EQ(SortingOrder(), UiManager::FrontSortingOrder);
  EXPECT_EQ(std::count(h.Sounds().begin(), h.Sounds().end(), "Yay"), c.yays);
  EXPECT_EQ(h.log().Contains("power up called"), c.logsPowerUp);

  if (c.floating) {
    h.RunUntil([&] { return Time::time() - raisedAt >= 0.5; }, 1);
    EXPECT_NEAR(picture.localScale().x, 1.2f, 0.05f) << "floated up";
    h.RunUntil([&] { return Time::time() - raisedAt >= 1.0; }, 1);
    EXPECT_NEAR(picture.localScale().x, 1.0f, 0.05f) << "and back";
  }
  ASSERT_TRUE(h.RunUntil([&] { return !Shows(c.panel); }, 5));
  EXPECT_NEAR(Time::time() - raisedAt, c.hiddenAt, Frame + 1e-6);
  EXPECT_TRUE(level().IsInputOn());
  EXPECT_FLOAT_EQ(picture.localScale().x, 0) << "the picture shrank to nothing";
  EXPECT_EQ(SortingOrder(), UiManager::FrontSortingOrder);
  ASSERT_TRUE(h.RunUntil([&] { return SortingOrder() == UiManager::BackSortingOrder; }, 1));
  EXPECT_NEAR(Time::time() - raisedAt, c.backAt, Frame + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PopUpTest,
    ::testing::Values(PopUpCase{"Feature", [] { NewFeatureManager::instance()->revealAction.Raise(); },
                                "Start Panel", "Start Panel/Card/Feature Image", false, 2.7, 2.75, 1, false},
                      PopUpCase{"PowerUp", [] { PowerUpManager::instance()->powerUpRevealAction.Raise(); },
                                "Start Panel", "Start Panel/Card/Feature Image", false, 2.7, 2.75, 0, true},
                      PopUpCase{"HardLevel", [] { NewFeatureManager::instance()->hardLevelAction.Raise(); },
                                "Hard Level Panel", "Hard Level Panel/Card/Skull", true, 1.7, 1.75, 0,
                                false}),
    [](const ::testing::TestParamInfo<PopUpCase>& info) { return std::string(info.param.name); });

// Two pop-ups at one start: both close, and taps are on once, not twice.
TEST_F(ScreensTest, TwoPopUpsAtOneStartSwitchTapsOnOnce) {
  LoadLevel(1, [&] {
    h.Find(Hud + "Start Panel")->SetActive(true);
    h.Find(Hud + "Hard Level Panel")->SetActive(true);
    NewFeatureManager::instance()->revealAction.Raise();
    NewFeatureManager::instance()->hardLevelAction.Raise();
  });
  h.RunSeconds(3);
  EXPECT_FALSE(Shows("Start Panel"));
  EXPECT_FALSE(Shows("Hard Level Panel"));
  EXPECT_TRUE(level().IsInputOn());
  EXPECT_EQ(InputManager::instance()->Tap.Size(), 1u) << "one tap handler, so a tap runs the rule once";
}

// The tutorial's hand points over the board and the in-game screen, but every panel (a
// pop-up, the pause panel, the results) covers it.
TEST_F(ScreensTest, TheHandDrawsOverTheGameAndUnderEveryPanel) {
  LoadLevel(1);
  ASSERT_TRUE(h.RunUntil([&] { return Shows("Hand"); }, 2)) << "the first level's tutorial shows the hand";
  for (const char* panel : {"Start Panel", "Hard Level Panel", "Result Panel", "Pause Panel"})
    h.Find(Hud + panel)->SetActive(true);
  const std::vector<UiEntry> drawn = CollectUi(h.world());
  auto order = [&](const std::string& path) {
    const Object* o = h.Find(Hud + path);
    const auto at = std::find_if(drawn.begin(), drawn.end(), [&](const UiEntry& e) { return e.object == o; });
    EXPECT_NE(at, drawn.end()) << path << " is drawn";
    return at - drawn.begin();
  };
  const auto hand = order("Hand");
  EXPECT_GT(hand, order("In Game/Extra Tray"));
  EXPECT_GT(hand, order("In Game/Top Bar"));
  for (const char* card :
       {"Start Panel/Card", "Hard Level Panel/Card", "Result Panel/Card", "Pause Panel/Card"})
    EXPECT_LT(hand, order(card)) << card << " covers the hand";
}

TEST(BestTimeTextTest, MinutesAndSecondsOfTheTargetTime) {
  const std::pair<float, const char*> cases[] = {
      {75, "01:15"}, {59.5f, "00:59"}, {600, "10:00"}, {6000, "100:00"}, {0, "00:00"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(UiManager::BestTimeText(seconds), text) << seconds;
}

// With the boot scene and ten level scenes the tutorial can start up to level number 8,
// never on the tenth scene nor on a later pass.
TEST(TutorialBoundTest, OnlyOnTheFirstPassBeforeTheLastLevelScene) {
  const std::pair<int, bool> cases[] = {{0, true},   {8, true},   {9, false},
                                        {10, false}, {19, false}, {INT_MAX, false}};
  for (auto [levelNo, allowed] : cases)
    EXPECT_EQ(UiManager::TutorialAllowed(levelNo, 11), allowed) << levelNo;
}

TEST(LevelTextTest, CountsLevelsFromOne) {
  EXPECT_EQ(UiManager::LevelText(0), "race 1");
  EXPECT_EQ(UiManager::LevelText(41), "race 42");
  EXPECT_EQ(UiManager::LevelText(INT_MAX), "race 2147483648") << "the counter's last value, not wrapped";
}

}  // namespace
}  // namespace cr::test
