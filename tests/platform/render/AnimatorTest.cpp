// Animators: scrolling with wrap, spinning and bobbing at the playback speed, gated on
// bool parameters, on the object itself, named targets or their children.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/Animator.h"
#include "platform/scene/World.h"

namespace cr {
namespace {

// Runs animators for set times and checks where their scroll, spin and bob states have moved the
// transforms. Each test fills in a state, hands it to the fixture to put on a new object, and runs
// the engine at 60 frames a second. A state drives the animator's own object unless it names
// targets.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  Animator* Make(AnimatorState state, float speed = 1) {
    Animator* a = engine.world().NewObject("Car")->AddComponent<Animator>();
    a->speed = speed;
    a->states.push_back(std::move(state));
    return a;
  }
  Engine engine{{CELLRALLY_ASSETS_DIR, 1.0 / 60}};
};

// The axis points to negative z, so the distance scrolled shows up as a falling z. A wrap of 0
// scrolls on without wrapping.
AnimatorState Scroll(float rate, float wrap) {
  AnimatorState s;
  s.motion = Motion::Scroll;
  s.axis = {0, 0, -1};
  s.rate = rate;
  s.wrapLength = wrap;
  return s;
}

TEST_F(AnimatorTest, ScrollMovesAtRateTimesSpeedAndWraps) {
  Animator* a = Make(Scroll(1, 3), 2);
  a->transform().SetLocalPosition({0, 1, 0});
  engine.RunSeconds(1);
  EXPECT_NEAR(a->transform().localPosition().z, -2, 1e-4);
  engine.RunSeconds(1);  // 4 units scrolled, wrapped by 3
  // The offset wraps from 4 to 1 and is applied to the rest position, which is why y keeps its 1.
  EXPECT_NEAR(a->transform().localPosition().z, -1, 1e-4);
  EXPECT_NEAR(a->transform().localPosition().y, 1, 1e-6);
}

TEST_F(AnimatorTest, SpinTurnsAboutTheLocalAxis) {
  AnimatorState spin;
  spin.motion = Motion::Spin;
  spin.axis = {1, 0, 0};
  spin.rate = 90;
  Animator* a = Make(spin, 2);
  // 90 degrees a second at speed 2 for half a second makes a quarter turn about x, which carries
  // up from y to z.
  engine.RunSeconds(0.5);  // 90 degrees
  EXPECT_NEAR(glm::distance(a->transform().up(), Vec3(0, 0, 1)), 0, 1e-3);
  // Speed 0 freezes the pose and doesn't return it to rest.
  a->speed = 0;
  engine.RunSeconds(1);
  EXPECT_NEAR(glm::distance(a->transform().up(), Vec3(0, 0, 1)), 0, 1e-3);
}

TEST_F(AnimatorTest, BobReturnsToItsRestAfterACycle) {
  AnimatorState bob;
  bob.motion = Motion::Bob;
  bob.axis = {0, 1, 0};
  bob.rate = 1;
  bob.amplitude = 0.2f;
  Animator* a = Make(bob);
  // The rate is in cycles per second, so a quarter of a second reaches the top of the swing, the
  // full amplitude of 0.2.
  engine.RunSeconds(0.25);
  EXPECT_NEAR(a->transform().localPosition().y, 0.2f, 1e-4);
  engine.RunSeconds(0.75);
  EXPECT_NEAR(a->transform().localPosition().y, 0, 1e-4);
}

TEST_F(AnimatorTest, GatedStatesRunOnlyWhileTheirBoolIsTrue) {
  AnimatorState drive = Scroll(1, 0);
  drive.whenBool = "Drive";
  Animator* a = Make(drive);
  engine.RunSeconds(1);
  EXPECT_EQ(a->transform().localPosition(), Vec3(0));

  LogCapture log;
  // Drive was never added as a parameter; being named in a state's whenBool is enough for it to be
  // set without a log line.
  a->SetBool("Drive", true);
  EXPECT_TRUE(a->GetBool("Drive"));
  engine.RunSeconds(1);
  EXPECT_NEAR(a->transform().localPosition().z, -1, 1e-4);
  // Closing the gate holds the object where it is, at -1, rather than sending it back to rest.
  a->SetBool("Drive", false);
  engine.RunSeconds(1);
  EXPECT_NEAR(a->transform().localPosition().z, -1, 1e-4);
  EXPECT_TRUE(log.Lines().empty());

  a->SetBool("Boost", true);  // a typo of the caller's shows in the log
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AnimatorTest, DrivesTargetsOrTheirChildrenAndStopsWhenDisabled) {
  Object* road = engine.world().NewObject("Road");
  Object* tiles[2];
  for (int i = 0; i < 2; ++i) {
    tiles[i] = engine.world().NewObject("Tile", &road->transform());
    tiles[i]->transform().SetLocalPosition({0, 0, 10.0f * i});
  }
  AnimatorState s = Scroll(4, 10);
  s.targets = {&road->transform()};
  // The children move instead of the target itself, so the road stays at 0. Each tile scrolls from
  // its own rest place: after 4 units they are at 0 - 4 and 10 - 4.
  s.applyToChildren = true;
  Animator* a = Make(s);
  engine.RunSeconds(1);
  EXPECT_NEAR(tiles[0]->transform().localPosition().z, -4, 1e-4);
  EXPECT_NEAR(tiles[1]->transform().localPosition().z, 6, 1e-4);
  EXPECT_EQ(road->transform().localPosition(), Vec3(0));
  EXPECT_EQ(a->transform().localPosition(), Vec3(0));

  a->SetEnabled(false);
  engine.RunSeconds(1);
  EXPECT_NEAR(tiles[0]->transform().localPosition().z, -4, 1e-4);
}

}  // namespace
}  // namespace cr
