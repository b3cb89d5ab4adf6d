// Tap input: the events of the mouse and of touches frame by frame, the pause, second
// touches, the singleton, and swipes with their thresholds and diagonals.
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/loop/Time.h"
#include "platform/scene/World.h"
#include "shell/InputManager.h"
#include "ShellFixture.h"
#include "platform/testing/CaseName.h"

namespace cr::test {
namespace {

// Queues mouse, touch and key input, runs one frame and compares what InputManager raised with an
// exact, ordered list. SetUp puts one InputManager in a booted world and subscribes a recorder to
// its events, writing positions as whole pixels. Frame empties the list before stepping, so its
// result belongs to that frame alone. State that is no event, such as isHolding, startMousePos and
// the swiped flags, is read from the component. Touch mode is the default; mouse tests set
// mouseInput.
class InputManagerTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Boot();
    input_ = h().world().NewObject("InputManager")->AddComponent<InputManager>();
    Record(input_->Tap, "Tap");
    Record(input_->Hold, "Hold");
    Record(input_->Release, "Release");
    Record(input_->Tap2, "Tap2");
    Record(input_->Hold2, "Hold2");
    Record(input_->Release2, "Release2");
    Record(input_->SwipeUp, "SwipeUp");
    Record(input_->SwipeDown, "SwipeDown");
    Record(input_->SwipeLeft, "SwipeLeft");
    Record(input_->SwipeRight, "SwipeRight");
  }
  void Record(Event<Vec2>& e, std::string name) {
    // The name is captured by value because the subscription outlives this call.
    e.Subscribe([this, name](Vec2 p) {
      events_.push_back(name + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    });
  }
  // Overload for the swipe events, which carry no position.
  void Record(Event<>& e, std::string name) {
    e.Subscribe([this, name] { events_.push_back(name); });
  }
  // One frame; what it raised.
  std::vector<std::string> Frame() {
    events_.clear();
    h().Step();
    return events_;
  }
  using Events = std::vector<std::string>;

  InputManager* input_ = nullptr;
  Events events_;
};

TEST_F(InputManagerTest, MouseModeFrames) {
  input_->mouseInput = true;
  Input::QueuePointerDown({100, 200});
  // In mouse mode the press frame raises Hold as well as Tap; in touch mode Hold starts one frame
  // later.
  EXPECT_EQ(Frame(), (Events{"Tap 100,200", "Hold 100,200"}));
  EXPECT_TRUE(input_->isHolding);
  EXPECT_EQ(input_->startMousePos, Vec2(100, 200));
  Input::QueuePointerMove({110, 220});
  EXPECT_EQ(Frame(), (Events{"Hold 110,220"}));
  Input::QueuePointerUp({120, 230});
  // The release frame raises no Hold, so the last position arrives with Release.
  EXPECT_EQ(Frame(), (Events{"Release 120,230"}));
  EXPECT_FALSE(input_->isHolding);
  EXPECT_EQ(Frame(), Events{});
}

TEST_F(InputManagerTest, TouchModeFrames) {
  Input::QueueTouch(0, TouchPhase::Began, {50, 60});
  EXPECT_EQ(Frame(), (Events{"Tap 50,60"}));
  EXPECT_TRUE(input_->isHolding);
  EXPECT_EQ(input_->startMousePos, Vec2(50, 60));
  EXPECT_EQ(Frame(), (Events{"Hold 50,60"}));  // stationary
  Input::QueueTouch(0, TouchPhase::Moved, {70, 80});
  EXPECT_EQ(Frame(), (Events{"Hold 70,80"}));
  Input::QueueTouch(0, TouchPhase::Ended, {70, 80});
  EXPECT_EQ(Frame(), (Events{"Release 70,80"}));
  EXPECT_FALSE(input_->isHolding);

  // A cancelled touch raises nothing and leaves the press held.
  Input::QueueTouch(1, TouchPhase::Began, {5, 5});
  Frame();
  Input::QueueTouch(1, TouchPhase::Canceled, {5, 5});
  EXPECT_EQ(Frame(), Events{});
  EXPECT_TRUE(input_->isHolding);
}

TEST_F(InputManagerTest, TheMouseIsIgnoredInTouchModeAndTouchesInMouseMode) {
  // Otherwise the touch at the end could arrive as a mouse press and be reported in mouse mode.
  Input::SetTouchEmulatesPointer(false);
  Input::QueuePointerDown({1, 1});
  EXPECT_EQ(Frame(), Events{});
  input_->mouseInput = true;
  // The button pressed in touch mode is still down; it is let go and that frame's events are
  // dropped, so the last frame holds the touch alone.
  Input::QueuePointerUp({1, 1});
  Frame();
  Input::QueueTouch(0, TouchPhase::Began, {2, 2});
  EXPECT_EQ(Frame(), Events{});
}

struct PointerKind {
  const char* name;
  bool mouse;
};

class WhileTheTimeScaleIsZero : public InputManagerTest, public ::testing::WithParamInterface<PointerKind> {};

TEST_P(WhileTheTimeScaleIsZero, NothingIsRaised) {
  const PointerKind& c = GetParam();
  input_->mouseInput = c.mouse;
  input_->isHolding = false;
  Input::SetTouchEmulatesPointer(false);
  // The two helpers let one test body drive either pointer.
  auto down = [&](Vec2 p) { c.mouse ? Input::QueuePointerDown(p) : Input::QueueTouch(0, TouchPhase::Began, p); };
  auto up = [&](Vec2 p) { c.mouse ? Input::QueuePointerUp(p) : Input::QueueTouch(0, TouchPhase::Ended, p); };

  down({10, 10});
  EXPECT_EQ(Frame(), (c.mouse ? Events{"Tap 10,10", "Hold 10,10"} : Events{"Tap 10,10"}));
  Time::SetTimeScale(0);
  // The pointer is still down, so a running game would raise Hold here.
  EXPECT_EQ(Frame(), Events{});
  up({10, 10});
  EXPECT_EQ(Frame(), Events{});
  EXPECT_EQ(Frame(), Events{});
  Time::SetTimeScale(1);
  // The release came during the pause and is never reported.
  EXPECT_EQ(Frame(), Events{});
  // Only a release that is seen clears the flag, and this one fell in the pause. The press below
  // must work even though the flag is still set.
  EXPECT_TRUE(input_->isHolding);
  down({20, 20});
  EXPECT_EQ(Frame(), (c.mouse ? Events{"Tap 20,20", "Hold 20,20"} : Events{"Tap 20,20"}));
  up({20, 20});
  Frame();
}

INSTANTIATE_TEST_SUITE_P(Pointers, WhileTheTimeScaleIsZero,
                         ::testing::Values(PointerKind{"mouse", true}, PointerKind{"touch", false}),
                         test::NameOfCase());

TEST_F(InputManagerTest, SecondTouchOnlyWithExactlyTwoTouches) {
  Input::QueueTouch(0, TouchPhase::Began, {10, 10});
  Frame();
  Input::QueueTouch(1, TouchPhase::Began, {20, 20});
  // The first finger is reported before the second, and the second leaves startMousePos alone.
  EXPECT_EQ(Frame(), (Events{"Hold 10,10", "Tap2 20,20"}));
  EXPECT_EQ(input_->startMousePos, Vec2(10, 10));
  Input::QueueTouch(1, TouchPhase::Moved, {25, 25});
  EXPECT_EQ(Frame(), (Events{"Hold 10,10", "Hold2 25,25"}));
  Input::QueueTouch(2, TouchPhase::Began, {30, 30});
  // With a third finger down the second one goes silent, while the first keeps raising Hold.
  EXPECT_EQ(Frame(), (Events{"Hold 10,10"}));
  Input::QueueTouch(2, TouchPhase::Ended, {30, 30});
  Input::QueueTouch(1, TouchPhase::Ended, {25, 25});
  // A touch still counts in the frame it ends, so the count is three here and no Release2 is
  // raised.
  EXPECT_EQ(Frame(), (Events{"Hold 10,10"}));  // still three touches while two of them end
  EXPECT_TRUE(input_->isHolding);
}

TEST_F(InputManagerTest, ASecondInputManagerRemovesOnlyItsComponent) {
  Object* other = h().world().NewObject("Other");
  other->AddComponent<InputManager>();
  h().Step();
  EXPECT_EQ(InputManager::instance(), input_);
  // The spare component is removed, but the object that carried it must stay.
  ASSERT_NE(h().Find("Other"), nullptr);
  EXPECT_EQ(other->GetComponent<InputManager>(), nullptr);

  // One whose object went with its scene counts as absent: the next scene's takes over.
  h().LoadScene("scenes/level_placeholder.scene.json");
  EXPECT_NE(InputManager::instance(), nullptr);
  EXPECT_EQ(InputManager::instance()->object()->name(), "InputManager");
  EXPECT_NE(InputManager::instance(), input_);
}

// Screen width 540 px: 0.05 widths are 27 px on either axis.
struct SwipesCase {
  const char* name;
  Vec2 to;  // the drag starts at the origin, so the fractions of the width are exact
  // The swipes expected from the move, and again from the release.
  std::vector<std::string> events;
};

class Swipes : public InputManagerTest, public ::testing::WithParamInterface<SwipesCase> {};

TEST_P(Swipes, AreJudgedOnTheMoveAndTheRelease) {
  input_->allowSwipe = true;
  const SwipesCase& c = GetParam();
  Input::QueueTouch(0, TouchPhase::Began, {0, 0});
  Frame();
  Input::QueueTouch(0, TouchPhase::Moved, c.to);
  Events moved = Frame();
  // Keeps only the names that begin with "Swipe": rfind with position 0 can match at the start
  // alone, so Hold and, below, Release are dropped.
  std::erase_if(moved, [](const std::string& e) { return e.rfind("Swipe", 0) != 0; });
  EXPECT_EQ(moved, c.events);
  Input::QueueTouch(0, TouchPhase::Ended, c.to);
  Events ended = Frame();
  std::erase_if(ended, [](const std::string& e) { return e.rfind("Swipe", 0) != 0; });
  EXPECT_EQ(ended, c.events) << "the release is judged again";
  h().Step();
}

// 0.05 * 540 = 27, and a drag of exactly 27 px counts. When both axes are equal, as in 30,30, the
// vertical one wins. The drag 19,19 is about 26.9 px long, so it falls short by its length as well
// as on each axis.
const SwipesCase kSwipesCases[] = {
    {"right", {40, 10}, {"SwipeRight"}},
    {"left", {-40, 10}, {"SwipeLeft"}},
    {"up", {10, 40}, {"SwipeUp"}},
    {"down", {10, -40}, {"SwipeDown"}},
    {"diagonal up right counts as up", {30, 30}, {"SwipeUp"}},
    {"diagonal down left counts as down", {-30, -30}, {"SwipeDown"}},
    {"vertical at the threshold", {0, 27}, {"SwipeUp"}},
    {"horizontal at the threshold", {27, 0}, {"SwipeRight"}},
    {"just short of it", {0, 26}, {}},
    {"short on both axes", {19, 19}, {}}
};
INSTANTIATE_TEST_SUITE_P(Cases, Swipes, ::testing::ValuesIn(kSwipesCases), test::NameOfCase());

TEST_F(InputManagerTest, SwipesNeedAllowSwipeAndIgnoreThePause) {
  Input::QueueTouch(0, TouchPhase::Began, {0, 0});
  Frame();
  // Far past the 27 px threshold, so only allowSwipe holds the swipe back.
  Input::QueueTouch(0, TouchPhase::Moved, {0, -100});
  EXPECT_EQ(Frame(), (Events{"Hold 0,-100"}));

  input_->allowSwipe = true;
  Time::SetTimeScale(0);
  // Cleared so that the count below covers this one frame.
  h().log().Clear();
  Input::QueueTouch(0, TouchPhase::Moved, {0, -120});
  // The pause silences Hold but not the swipe.
  EXPECT_EQ(Frame(), (Events{"SwipeDown"}));
  EXPECT_TRUE(input_->swipedDown());
  EXPECT_EQ(h().log().Count("Down"), 1);
}

TEST_F(InputManagerTest, ALongDragSwipesEveryFrameAndCanTurn) {
  input_->allowSwipe = true;
  Input::QueueTouch(0, TouchPhase::Began, {0, 0});
  Frame();
  Input::QueueTouch(0, TouchPhase::Moved, {60, 0});
  EXPECT_EQ(Frame(), (Events{"Hold 60,0", "SwipeRight"}));
  // Only 10 px further than the last frame, yet it swipes again: the distance is taken from where
  // the touch began.
  Input::QueueTouch(0, TouchPhase::Moved, {70, 0});
  EXPECT_EQ(Frame(), (Events{"Hold 70,0", "SwipeRight"}));
  // From the start the drag is now 70 across and 200 up, so the larger vertical part decides.
  Input::QueueTouch(0, TouchPhase::Moved, {70, 200});
  EXPECT_EQ(Frame(), (Events{"Hold 70,200", "SwipeUp"}));
  // A frame without movement judges nothing.
  EXPECT_EQ(Frame(), (Events{"Hold 70,200"}));
}

TEST_F(InputManagerTest, ArrowKeysSetFlagsWithoutEvents) {
  input_->allowSwipe = true;
  Input::QueueKey(KeyCode::LeftArrow, true);
  EXPECT_EQ(Frame(), Events{});
  EXPECT_TRUE(input_->swipedLeft());
  EXPECT_FALSE(input_->swipedRight() || input_->swipedUp() || input_->swipedDown());
  // The key is still down in this second frame; the flag marks the press, not the holding.
  EXPECT_FALSE(Frame().size());
  EXPECT_FALSE(input_->swipedLeft()) << "cleared at the next poll";
  Input::QueueKey(KeyCode::LeftArrow, false);
  Frame();

  // In a frame where the touch moved too little for a swipe, the keys set nothing.
  Input::QueueTouch(0, TouchPhase::Began, {0, 0});
  Frame();
  // A move of 5,5 is far below the threshold, but it still keeps the arrow key from being read in
  // that frame.
  Input::QueueTouch(0, TouchPhase::Moved, {5, 5});
  Input::QueueKey(KeyCode::UpArrow, true);
  Frame();
  EXPECT_FALSE(input_->swipedUp());
  Input::QueueKey(KeyCode::UpArrow, false);
  Frame();

  // With the switch off, a pressed arrow must leave its flag unset.
  input_->debugWithArrowKeys = false;
  Input::QueueKey(KeyCode::DownArrow, true);
  Frame();
  EXPECT_FALSE(input_->swipedDown());
}

}  // namespace
}  // namespace cr::test
