// Input: queued events show on the next frame, Down and Up flags last one frame, one
// change per pointer, key or finger a frame, touches and their pointer emulation.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/testing/Harness.h"

namespace cr {
namespace {

// Queues input, steps a Harness one frame at a time and reads the static Input getters after each
// step. Pointer tests take a PointerFrame snapshot per frame and compare it with a table of
// expected frames, which pins down both the order of changes and how long each flag lasts. Key and
// touch tests query Input directly, because several keys or fingers can change in one frame.
struct PointerFrame {
  bool down, held, up;
  Vec2 position;
};

PointerFrame ReadPointer() {
  return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
          Input::mousePosition()};
}

// Uses EXPECT rather than ASSERT, so one wrong field does not hide the others; the frame number
// tells which row of the table failed.
void ExpectPointer(const PointerFrame& got, const PointerFrame& want, int frame) {
  EXPECT_EQ(got.down, want.down) << "frame " << frame;
  EXPECT_EQ(got.held, want.held) << "frame " << frame;
  EXPECT_EQ(got.up, want.up) << "frame " << frame;
  EXPECT_EQ(got.position, want.position) << "frame " << frame;
}

class InputTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test gets its own engine and input
  // state.
  testing::Harness h;
};

TEST_F(InputTest, PointerDownAndUpLastExactlyOneFrame) {
  Input::QueuePointerDown({10, 20});
  EXPECT_FALSE(Input::GetMouseButton(0)) << "queued events wait for the next input phase";
  std::vector<PointerFrame> frames;
  h.Step();
  frames.push_back(ReadPointer());
  h.Step();
  frames.push_back(ReadPointer());
  Input::QueuePointerUp({30, 40});
  h.Step();
  frames.push_back(ReadPointer());
  h.Step();
  frames.push_back(ReadPointer());

  // Down shows for the press frame alone while held lasts until the release. The position stays at
  // the last point after the release.
  const std::vector<PointerFrame> want = {
      {true, true, false, {10, 20}},
      {false, true, false, {10, 20}},
      {false, false, true, {30, 40}},
      {false, false, false, {30, 40}},
  };
  for (size_t i = 0; i < want.size(); ++i) ExpectPointer(frames[i], want[i], int(i));
}

TEST_F(InputTest, TapsQueuedTogetherAreSpreadOverFramesInOrder) {
  Input::QueuePointerMove({1, 1});
  Input::QueueTap({100, 200});
  Input::QueueTap({300, 400});
  // A tap is a press and a release, and the button changes once a frame, so two taps take four
  // frames. The fifth shows the pointer at rest.
  const std::vector<PointerFrame> want = {
      {true, true, false, {100, 200}},  // the move before the press shares its frame
      {false, false, true, {100, 200}}, {true, true, false, {300, 400}},
      {false, false, true, {300, 400}}, {false, false, false, {300, 400}},
  };
  for (size_t i = 0; i < want.size(); ++i) {
    h.Step();
    ExpectPointer(ReadPointer(), want[i], int(i));
  }
}

TEST_F(InputTest, AReleaseWithoutAPressRaisesNoFlag) {
  // Without a press there is nothing to release, yet the position still moves to the event's
  // point.
  Input::QueuePointerUp({5, 5});
  h.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(5, 5));
}

TEST_F(InputTest, KeysChangeOncePerFrameEachButDifferentKeysTogether) {
  // QueueKeyPress queues a down and an up of the same key, which need two frames. UpArrow is
  // another key, so its down shares the first frame with Escape's.
  Input::QueueKeyPress(KeyCode::Escape);
  Input::QueueKey(KeyCode::UpArrow, true);
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::UpArrow));
  EXPECT_TRUE(Input::anyKeyDown());
  h.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::UpArrow));
  EXPECT_TRUE(Input::GetKey(KeyCode::UpArrow));
  h.Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, ATouchGoesThroughItsPhasesAndThePrimaryFingerDrivesThePointer) {
  Input::QueueTouch(7, TouchPhase::Began, {10, 10});
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  // Finger 7 was first and is the primary one, so the pointer stays at its point (10, 10).
  Input::QueueTouch(8, TouchPhase::Began, {50, 50});  // a second finger: no pointer change
  h.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 10));

  Input::QueueTouch(7, TouchPhase::Moved, {15, 12});
  Input::QueueTouch(7, TouchPhase::Moved, {20, 14});
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(20, 14));
  // The delta runs from the last frame's point to the newest: (20, 14) - (10, 10) = (10, 4), or
  // (5, 2) from each move.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 4)) << "moves of one frame add up";
  EXPECT_EQ(Input::mousePosition(), Vec2(20, 14));

  Input::QueueTouch(7, TouchPhase::Ended, {20, 14});
  h.Step();
  // The ended touch is still listed for this one frame, so that its Ended phase can be seen.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1) << "an ended touch is gone a frame later";
  EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
  EXPECT_FALSE(Input::GetMouseButton(0)) << "the second finger does not take over the pointer";
}

TEST_F(InputTest, ATapIsAFingerInTouchModeAndThePointerStillSeesIt) {
  // In touch mode the same QueueTap yields a touch, and the pointer flags then come from the
  // emulation.
  Input::SetTouchSupported(true);
  EXPECT_TRUE(Input::touchSupported());
  Input::QueueTap({70, 80});
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(70, 80));
}

TEST_F(InputTest, WithoutEmulationTouchesLeaveThePointerAlone) {
  Input::SetTouchEmulatesPointer(false);
  Input::QueueTouch(0, TouchPhase::Began, {70, 80});
  h.Step();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, EachEngineStartsWithItsOwnState) {
  Input::QueuePointerDown({1, 1});
  h.Step();
  // Made while h is still alive and holds a pressed button; from here on Input answers with the
  // new engine's untouched state.
  testing::Harness other;
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::touchSupported());
}

}  // namespace
}  // namespace cr
