// Tweens of a transform: moves, jumps, rotations, scales and shakes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "platform/core/Random.h"
#include "platform/testing/CaseName.h"

namespace cr {
namespace {

using TransformTweens = TweenTest;

// After 0.05 of 0.2 s the progress is 0.25, where InOutCirc gives 0.0669873 of the 4.5 units. The
// end is compared with tolerance 0: the last frame must write the target itself, not a sum with
// rounding in it.
TEST_F(TransformTweens, InOutCircSlideHitsItsMidpointAndEnd) {
  Transform& t = MakeAt({1, 2, 3});
  TweenRef slide = Tweens::DoMoveX(t, 1 + 4.5f, 0.2f).SetEase(Ease::InOutCirc);
  Run(0.05);
  EXPECT_NEAR(t.position().x, 1 + 4.5f * 0.0669873f, 1e-4f);
  Run(0.05);
  ExpectNear(t.position(), {1 + 2.25f, 2, 3});
  EXPECT_TRUE(slide.IsActive());
  Run(0.1);
  ExpectNear(t.position(), {5.5f, 2, 3}, 0);
  EXPECT_FALSE(slide.IsActive()) << "it ends on the frame its duration is reached";
}

// OutQuad gives 0.75 at half time, so 3 of the 4 units; a linear default would give 2.
TEST_F(TransformTweens, DefaultEaseIsOutQuad) {
  Transform& t = MakeAt({0, 0, 0});
  Tweens::DoMove(t, {4, 0, 0}, 1.0f);
  Run(0.5);
  EXPECT_NEAR(t.position().x, 3.0f, 1e-4f);
}

// The x and y moves overlap, and then y and z. If one of them wrote the whole position, it would
// undo the others' progress.
TEST_F(TransformTweens, OneAxisMovesLeaveTheOtherAxesToOtherTweens) {
  Transform& t = MakeAt({0, 0, 0});
  Tweens::DoMoveX(t, 2, 0.1f);
  Tweens::DoMoveY(t, -3, 0.2f);
  Tweens::DoMoveZ(t, 5, 0.1f).SetDelay(0.1f);
  Run(0.3);
  ExpectNear(t.position(), {2, -3, 5});
}

TEST_F(TransformTweens, LocalMovesAreInTheParentsSpace) {
  Transform& parent = MakeAt({10, 0, 0}, "Parent");
  Transform& child = MakeAt({0, 0, 0}, "Child");
  child.SetParent(&parent, false);
  Tweens::DoLocalMove(child, {1, 1, 0}, 0.1f);
  // Both local moves write z, with goals 0 and 2. The one made later updates later in each frame,
  // so 2 is what remains.
  Tweens::DoLocalMoveZ(child, 2, 0.1f);
  Run(0.1);
  ExpectNear(child.localPosition(), {1, 1, 2});
  ExpectNear(child.position(), {11, 1, 2});
  // A world target under a parent at x = 10 has to come out as a local x of -10.
  Tweens::DoMove(child, {0, 0, 0}, 0.1f);
  Run(0.1);
  ExpectNear(child.position(), {0, 0, 0});
  ExpectNear(child.localPosition(), {-10, 0, 0});
}

// Heights above the straight line from start to end, sampled every frame.
struct JumpTrace {
  std::vector<float> rise;
  // Max and Min need at least one sample, as an empty vector has no element to dereference.
  float Max() const { return *std::max_element(rise.begin(), rise.end()); }
  float Min() const { return *std::min_element(rise.begin(), rise.end()); }
};

// The sign of power gives the direction of the arc, and jumps is how many hops share the duration.
struct JumpCase {
  const char* name;
  float power;
  int jumps;
  Ease ease;
};

// WithParamInterface adds GetParam to a fixture that is already a gtest test class.
class Jump : public TweenTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jump, LandsOnItsEndAtItsDurationAndPeaksAtItsPower) {
  const JumpCase& c = GetParam();
  const Vec3 start(0, 1, 0), end(3, 2, -1);
  Transform& t = MakeAt(start);
  JumpTrace trace;
  bool landed = false;
  TweenRef jump = Tweens::DoJump(t, end, c.power, c.jumps, 0.6f).SetEase(c.ease);
  jump.OnUpdate([&] {
    // The line's height at the same way along: x goes from 0 to 3 with the ease.
    const float along = t.position().x / 3;
    trace.rise.push_back(t.position().y - (start.y + (end.y - start.y) * along));
  });
  jump.OnComplete([&] { landed = true; });
  // One frame short of the duration, so the landing must come on the very next frame.
  Run(0.59);
  EXPECT_FALSE(landed);
  Run(0.01);
  EXPECT_TRUE(landed);
  ExpectNear(t.position(), end, 0);
  if (c.power > 0) {
    // Samples are taken once a frame and can miss the exact peak, so 5% is allowed. The minimum
    // checks that the path does not dip below the line between hops.
    EXPECT_NEAR(trace.Max(), c.power, 0.05f * c.power);
    EXPECT_GE(trace.Min(), -1e-4f);
  } else {
    EXPECT_NEAR(trace.Min(), c.power, 0.05f);
    EXPECT_LE(trace.Max(), 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Jump,
                         ::testing::Values(JumpCase{"one hop", 2, 1, Ease::Linear},
                                           JumpCase{"three hops eased", 1.5f, 3, Ease::OutQuad},
                                           JumpCase{"downward", -1, 1, Ease::InOutCirc}),
                         test::NameOfCase());

// Two hops in 1 s take 0.5 s each: the first peaks at 0.25 s and is back on the line at 0.5 s,
// halfway along x.
TEST_F(TransformTweens, JumpsTouchTheLineBetweenHops) {
  Transform& t = MakeAt({0, 0, 0});
  Tweens::DoJump(t, {4, 0, 0}, 1, 2, 1.0f).SetEase(Ease::Linear);
  Run(0.25);
  EXPECT_NEAR(t.position().y, 1, 1e-4f);
  Run(0.25);
  EXPECT_NEAR(t.position().y, 0, 1e-4f);
  EXPECT_NEAR(t.position().x, 2, 1e-4f);
}

TEST_F(TransformTweens, LocalJumpIsInTheParentsSpace) {
  Transform& parent = MakeAt({0, 5, 0}, "Parent");
  Transform& child = MakeAt({0, 5, 0}, "Child");
  // Keeping the world position makes the child's local position 0, 0, 0. The jump to a local x of
  // 2 therefore lands at a world x of 2, still at height 5.
  child.SetParent(&parent, true);
  Tweens::DoLocalJump(child, {2, 0, 0}, 1, 1, 0.2f);
  Run(0.2);
  ExpectNear(child.position(), {2, 5, 0});
}

// Measured from +z towards +x. atan2 returns -180 to 180, so a yaw of 270 reads as -90.
float YawDegrees(const Transform& t) {
  const Vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(TransformTweens, RotationTakesTheShortestWay) {
  Transform& t = MakeAt({0, 0, 0});
  Tweens::DoRotate(t, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
  Run(0.5);
  // Turning the long way would be at 135 degrees by now.
  EXPECT_NEAR(YawDegrees(t), -45, 0.01f) << "270 degrees is reached by turning -90";
  Run(0.5);
  EXPECT_NEAR(YawDegrees(t), -90, 0.01f);

  Tweens::DoLocalRotate(t, {0, 0, 0}, 0.2f);
  Run(0.2);
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), Quat(1, 0, 0, 0))), 1, 1e-5f);
}

TEST_F(TransformTweens, RotationToAQuaternionEndsOnItInWorldAndLocalSpace) {
  Transform& parent = MakeAt({0, 0, 0}, "Parent");
  // The turned parent makes world and local rotation differ, so a tween that wrote to the wrong
  // space would miss its target.
  parent.SetEulerAngles({0, 90, 0});
  Transform& child = MakeAt({0, 0, 0}, "Child");
  child.SetParent(&parent, false);
  const Quat world = EulerToQuat({30, 0, 0});
  Tweens::DoRotateQuaternion(child, world, 0.1f);
  Run(0.1);
  EXPECT_NEAR(std::abs(glm::dot(child.rotation(), world)), 1, 1e-5f);
  const Quat local = EulerToQuat({0, 0, 45});
  Tweens::DoLocalRotateQuaternion(child, local, 0.1f);
  Run(0.1);
  EXPECT_NEAR(std::abs(glm::dot(child.localRotation(), local)), 1, 1e-5f);
}

TEST_F(TransformTweens, UniformAndPerAxisScale) {
  Transform& t = MakeAt({0, 0, 0});
  Tweens::DoScale(t, 2, 0.1f);
  Run(0.1);
  ExpectNear(t.localScale(), {2, 2, 2});
  Tweens::DoScaleY(t, 0.5f, 0.1f);
  Tweens::DoScaleZ(t, 3, 0.05f);
  Run(0.1);
  ExpectNear(t.localScale(), {2, 0.5f, 3});
  Tweens::DoScale(t, Vec3(1, 2, 3), 0.1f);
  // The delay lets the three-axis scale finish x at 1 first; then this one takes x alone to 4.
  Tweens::DoScaleX(t, 4, 0.1f).SetDelay(0.1f);
  Run(0.2);
  ExpectNear(t.localScale(), {4, 2, 3});
}

struct ShakeCase {
  const char* name;
  Vec3 strength;
  Tweens::ShakeSettings settings;
};

class Shake : public TweenTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(Shake, StaysWithinItsStrengthAndEndsWhereItBegan) {
  const ShakeCase& c = GetParam();
  // A fixed seed makes the random swings the same on each run.
  Random::Seed(7);
  const Vec3 start(1.25f, -2.5f, 0.75f);
  Transform& t = MakeAt(start);
  float farthest = 0;
  bool snapped = true;
  Tweens::DoShakePosition(t, 0.5f, c.strength, c.settings).OnUpdate([&] {
    const Vec3 p = t.localPosition();
    for (int i = 0; i < 3; ++i) {
      // Snapping rounds to whole units and can step past the strength: with strength 3, a start of
      // -2.5 may reach -5.5 and be rounded to -6, which is 3.5 away. An axis with strength 0 must
      // stay still within 1e-4.
      EXPECT_LE(std::abs(p[i] - start[i]), c.strength[i] + (c.settings.snapping ? 1.0f : 1e-4f));
      snapped = snapped && p[i] == std::round(p[i]);
    }
    farthest = std::max(farthest, glm::length(p - start));
  });
  // Stops before the last frame, because that one returns to the start, whose coordinates are not
  // whole numbers and would clear snapped.
  Run(0.49);
  EXPECT_GT(farthest, 0.1f) << "it shook";
  if (c.settings.snapping) {
    EXPECT_TRUE(snapped) << "snapping keeps to whole units";
  }
  Run(0.01);
  EXPECT_EQ(t.localPosition(), start) << "exactly where it began";
}

INSTANTIATE_TEST_SUITE_P(Cases, Shake,
                         ::testing::Values(ShakeCase{"defaults", Vec3(0.5f), {}},
                                           ShakeCase{"one axis without fading", Vec3(1, 0, 0), {20, 45, false, false}},
                                           ShakeCase{"snapping", Vec3(3), {10, 90, true, true}}),
                         test::NameOfCase());

// Compares the largest swing of the first 30 frames with that from frame 70 on, out of 100. The
// peaks depend on the random swings, so the seed is part of the test.
TEST_F(TransformTweens, FadingShakeSwingsLessAtTheEnd) {
  Random::Seed(3);
  Transform& t = MakeAt({0, 0, 0});
  float early = 0, late = 0;
  int frame = 0;
  Tweens::DoShakePosition(t, 1.0f, 2.0f).OnUpdate([&] {
    const float d = glm::length(t.localPosition());
    ++frame;
    if (frame <= 30) early = std::max(early, d);
    if (frame >= 70) late = std::max(late, d);
  });
  Run(1.0);
  EXPECT_GT(early, 2 * late);
}

}  // namespace
}  // namespace cr
