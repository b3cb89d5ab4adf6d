// The tutorial's routine on the shipped first level: the full kind's locks and releases
// in the taught order, the pointing kinds, the wait for the start pop-up, and the
// hand's one tap gesture per pointing.
#include <cmath>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "platform/tween/Tweens.h"
#include "screens/NewFeatureManager.h"
#include "shell/GameManager.h"
#include "platform/testing/CaseName.h"

namespace cr::test {
namespace {

bool TopLocked(StackSpawner& s) { return !s.floors.empty() && s.floors.back().immovable; }

TEST_F(TutorialTest, FullKindTeachesTheThreeStacksInOrder) {
  LoadLevel();
  EXPECT_TRUE(HandShows());
  RunFor(0.3);
  EXPECT_TRUE(HandOver(1)) << "the hand points at the first taught stack";

  // Only stack 0's top floor is free: the others only shake.
  for (int n : {2, 3}) {
    Tap(n);
    EXPECT_EQ(Floors(n), 2) << "Stack " << n;
  }
  Tap(1);
  EXPECT_EQ(Floors(1), 1);
  EXPECT_TRUE(TopLocked(Stack(1))) << "its bottom floor stays locked";
  EXPECT_TRUE(TopLocked(Stack(2))) << "the release waits half a second";
  RunFor(TutorialManager::StepPause);
  EXPECT_FALSE(TopLocked(Stack(2)));
  EXPECT_TRUE(TopLocked(Stack(3)));
  RunFor(0.3);
  EXPECT_TRUE(HandOver(2));
  Tap(1);
  EXPECT_EQ(Floors(1), 1) << "the bottom floor of the first stack is still locked";

  Tap(2);
  EXPECT_EQ(Floors(2), 1);
  RunFor(TutorialManager::StepPause + 0.3);
  EXPECT_FALSE(TopLocked(Stack(3)));
  EXPECT_TRUE(HandOver(3));
  EXPECT_TRUE(HandShows());

  Tap(3);
  EXPECT_EQ(Floors(3), 1);
  h.Step();
  for (int n : {1, 2, 3}) EXPECT_FALSE(TopLocked(Stack(n))) << "Stack " << n << "'s bottom floor is free";
  EXPECT_FALSE(HandShows());
  Tap(1);
  EXPECT_EQ(Floors(1), 0) << "the player plays on freely";
}

// The wait ends only at one floor left, so a taller first stack gives up all of its
// upper floors before the hand moves on.
TEST_F(TutorialTest, FullKindWaitsUntilTheFirstStackIsDownToOneFloor) {
  LoadLevel(1, [&] {
    FloorData middle;
    middle.coinColor = PieceColor::Red;
    middle.coinCount = 1;
    Stack(1).floors.insert(Stack(1).floors.begin() + 1, middle);
  });
  ASSERT_EQ(Floors(1), 3);
  Tap(1);
  RunFor(TutorialManager::StepPause + 0.3);
  EXPECT_EQ(Floors(1), 2);
  EXPECT_TRUE(TopLocked(Stack(2))) << "not yet";
  EXPECT_TRUE(HandOver(1));
  Tap(1);
  EXPECT_EQ(Floors(1), 1) << "the middle floor was free too";
  RunFor(TutorialManager::StepPause + 0.3);
  EXPECT_FALSE(TopLocked(Stack(2)));
  EXPECT_TRUE(HandOver(2));
}

// The pointing kinds lock nothing; each taps stack 0 until it is empty and notes when
// the hand hides and where it points.
struct PointingKindsCase {
  TutorialType type;
  const char* name;
  std::vector<int> over;  // after each tap on stack 0 (2 floors, then 1, then 0): the
                          // stack the hand rests over, or 0 once it hides
};

class PointingKinds : public TutorialTest, public ::testing::WithParamInterface<PointingKindsCase> {};

TEST_P(PointingKinds, FollowTheFirstStack) {
  const PointingKindsCase& c = GetParam();
  LoadLevel(1, [&] { tutorial().tutorialType = c.type; });
  RunFor(0.3);
  EXPECT_TRUE(HandOver(1));
  for (int n : {1, 2, 3}) EXPECT_FALSE(TopLocked(Stack(n))) << "Stack " << n;
  for (size_t i = 0; i < c.over.size(); ++i) {
    Tap(1);
    ASSERT_EQ(Floors(1), 1 - int(i));
    RunFor(0.3);
    if (c.over[i] == 0) {
      EXPECT_FALSE(HandShows()) << "after tap " << i + 1;
    } else {
      EXPECT_TRUE(HandShows()) << "after tap " << i + 1;
      EXPECT_TRUE(HandOver(c.over[i])) << "after tap " << i + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PointingKinds, ::testing::Values(PointingKindsCase{TutorialType::HalfTutorial, "half", {0, 0}}, PointingKindsCase{TutorialType::DeadBattery, "dead battery", {1, 0}}, PointingKindsCase{TutorialType::Wire, "wire", {2, 0}}), test::NameOfCase());

struct PopUpBeforeTheTutorialCase {
  const char* name;
  std::function<void()> raise;
  double handAt;  // seconds after the start step
};

class PopUpBeforeTheTutorial : public TutorialTest, public ::testing::WithParamInterface<PopUpBeforeTheTutorialCase> {};

TEST_P(PopUpBeforeTheTutorial, HoldsItBackOnlyForTheStartPanel) {
  const PopUpBeforeTheTutorialCase& c = GetParam();
  double start = 0;
  LoadLevel(1, [&] {
    h.Find(std::string("Level/HUD/") + c.name)->SetActive(true);
    c.raise();
    start = Time::time();
  });
  ASSERT_TRUE(h.RunUntil([&] { return HandShows(); }, 5));
  EXPECT_NEAR(Time::time() - start, c.handAt, 1.0 / 60 + 1e-6);
  EXPECT_TRUE(TopLocked(Stack(2))) << "the locks come with the hand";
}

INSTANTIATE_TEST_SUITE_P(Cases, PopUpBeforeTheTutorial, ::testing::Values(PopUpBeforeTheTutorialCase{"Start Panel", [] { NewFeatureManager::instance()->revealAction.Raise(); }, 2.7}, PopUpBeforeTheTutorialCase{"Hard Level Panel", [] { NewFeatureManager::instance()->hardLevelAction.Raise(); }, 0}), test::NameOfCase());

// Each pointing tilts the hand once, about its x axis, and it rests upright after.
TEST_F(TutorialTest, EachPointingTiltsTheHandOnce) {
  LoadLevel();
  std::vector<float> tilts;
  for (int frame = 0; frame < 120; ++frame) {
    const float x = Hand().transform().localEulerAngles().x;
    tilts.push_back(x > 180 ? x - 360 : x);
    h.Step();
  }
  int tilted = 0;  // the runs of frames tilted by more than half the tilt
  for (size_t i = 0; i < tilts.size(); ++i)
    if (tilts[i] < TutorialManager::HandTilt / 2 && (i == 0 || tilts[i - 1] >= TutorialManager::HandTilt / 2)) ++tilted;
  EXPECT_EQ(tilted, 1);
  float deepest = 0;
  for (float t : tilts) deepest = std::min(deepest, t);
  EXPECT_NEAR(deepest, TutorialManager::HandTilt, 1.5f);
  EXPECT_NEAR(tilts.back(), 0, 1e-3);
  EXPECT_EQ(Tweens::Kill(&Hand()), 0) << "no gesture keeps running";
}

struct NoTutorialCase {
  const char* name;
  bool show;
  int levelNo;
};

class NoTutorial : public TutorialTest, public ::testing::WithParamInterface<NoTutorialCase> {};

TEST_P(NoTutorial, WhenTheSceneOrTheLevelDoesNotAskForIt) {
  const NoTutorialCase& c = GetParam();
  LoadLevel(1, [&] {
    tutorial().showTutotial = c.show;
    GameManager::instance()->levelNo = c.levelNo;
  });
  RunFor(0.5);
  EXPECT_FALSE(HandShows());
  Tap(2);
  EXPECT_EQ(Floors(2), 1) << "every stack can be taken";
}

INSTANTIATE_TEST_SUITE_P(Cases, NoTutorial, ::testing::Values(NoTutorialCase{"not asked for", false, 0}, NoTutorialCase{"the last level scene", true, 9}, NoTutorialCase{"a later pass", true, 12}), test::NameOfCase());

struct TooFewStacksCase {
  const char* name;
  TutorialType type;
  size_t stacks;
};

class TooFewStacks : public TutorialTest, public ::testing::WithParamInterface<TooFewStacksCase> {};

TEST_P(TooFewStacks, ForTheKindIsAnErrorNamingTheManager) {
  const TooFewStacksCase& c = GetParam();
  h.log().Clear();
  LoadLevel(1, [&] {
    tutorial().tutorialType = c.type;
    tutorial().stacks.resize(c.stacks);
  });
  ASSERT_EQ(h.log().Errors().size(), 1u);
  EXPECT_EQ(h.log().Errors()[0].rfind("Tutorial: TutorialManager", 0), 0u) << h.log().Errors()[0];
  EXPECT_NE(h.log().Errors()[0].find("stacks"), std::string::npos);
  EXPECT_FALSE(HandShows());
  Tap(2);
  EXPECT_EQ(Floors(2), 1) << "nothing was locked";
}

INSTANTIATE_TEST_SUITE_P(Cases, TooFewStacks, ::testing::Values(TooFewStacksCase{"full kind with two", TutorialType::FullTutorial, 2}, TooFewStacksCase{"wire with one", TutorialType::Wire, 1}, TooFewStacksCase{"half kind with none", TutorialType::HalfTutorial, 0}), test::NameOfCase());

TEST_F(TutorialTest, ASecondManagerRemovesItsOwnObject) {
  LoadLevel();
  Object* copy = h.world().NewObject("Second Tutorial");
  const Ref<Object> ref = copy;
  copy->AddComponent<TutorialManager>();
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_NE(TutorialManager::instance(), nullptr);
  EXPECT_EQ(TutorialManager::instance()->object()->name(), "Tutorial");
}

}  // namespace
}  // namespace cr::test
