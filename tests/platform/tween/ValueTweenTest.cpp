// Tweens of plain values through a getter and a setter: when they read their start,
// what they write, and time scale.
#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "platform/loop/Time.h"

namespace cr {
namespace {

using ValueTweens = TweenTest;

// Drives tweens through lambdas that capture local variables by reference, so the tween and the
// test share the same state and the test can change a value while the tween waits. Nothing moves
// until Run steps the engine in frames of 0.01 s, and expectations are placed at times where the
// linear value is easy to work out. In this first case the getter counts its calls and the setter
// keeps a log, which shows when the tween reads and writes as well as where it ends.
TEST_F(ValueTweens, IntTweenWritesTheNearestWholeNumberAndReadsItsStartAfterItsDelay) {
  int value = 0;
  std::vector<int> written;
  int reads = 0;
  TweenRef count = Tweens::To<int>(nullptr, [&] { ++reads; return value; },
                                   [&](const int& v) { value = v; written.push_back(v); }, 10, 1.0f)
                       .SetEase(Ease::Linear)
                       .SetDelay(0.5f);
  Run(0.2);
  value = 4;  // changed while the tween waits: this is where it must start from
  // This makes 0.5 s in all, the length of the delay. The tween starts in the last of these
  // frames, so the getter sees the 4 set above and not the 0 from creation.
  Run(0.3);
  EXPECT_EQ(reads, 1) << "read once, when the delay ended";
  // Stops the test here if nothing was written, because the next line indexes the log.
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0], 4);
  Run(0.25);  // 4 + 6 * 0.25 = 5.5, which rounds up
  EXPECT_EQ(value, 6);
  Run(0.05);  // 4 + 6 * 0.3 = 5.8
  EXPECT_EQ(value, 6);
  // The run now adds up to 0.25 + 0.05 + 0.7 = 1 s after the delay, which is the full duration.
  Run(0.7);
  EXPECT_EQ(value, 10);
  EXPECT_FALSE(count.IsActive());
  // Equal neighbours are allowed, since several frames can round to the same whole number; a step
  // backwards is not.
  for (size_t i = 1; i < written.size(); ++i) EXPECT_GE(written[i], written[i - 1]);
  EXPECT_EQ(reads, 1);
}

// Negative values tell rounding apart from its neighbours: cutting off the fraction would turn
// -2.7 into -2, and rounding down would turn -3.3 into -4.
TEST_F(ValueTweens, NegativeIntsRoundToTheNearestToo) {
  int value = 0;
  Tweens::To<int>(nullptr, [&] { return value; }, [&](const int& v) { value = v; }, -10, 1.0f).SetEase(Ease::Linear);
  // -10 * 0.27 = -2.7.
  Run(0.27);
  EXPECT_EQ(value, -3);
  Run(0.06);
  EXPECT_EQ(value, -3);  // -3.3
  Run(0.03);
  EXPECT_EQ(value, -4);  // -3.6
}

TEST_F(ValueTweens, FloatDoubleVectorAndColourValues) {
  float f = 1;
  double d = -2;
  Vec2 v2(0, 0);
  Vec3 v3(1, 1, 1);
  Color c(1, 0, 0, 1);
  Tweens::To<float>(nullptr, [&] { return f; }, [&](const float& x) { f = x; }, 3.0f, 0.2f).SetEase(Ease::Linear);
  Tweens::To<double>(nullptr, [&] { return d; }, [&](const double& x) { d = x; }, 2.0, 0.2f).SetEase(Ease::Linear);
  Tweens::To<Vec2>(nullptr, [&] { return v2; }, [&](const Vec2& x) { v2 = x; }, Vec2(2, -4), 0.2f)
      .SetEase(Ease::Linear);
  Tweens::To<Vec3>(nullptr, [&] { return v3; }, [&](const Vec3& x) { v3 = x; }, Vec3(3, 3, 3), 0.2f)
      .SetEase(Ease::Linear);
  Tweens::To<Color>(nullptr, [&] { return c; }, [&](const Color& x) { c = x; }, Color(0, 1, 0, 0), 0.2f)
      .SetEase(Ease::Linear);
  // Half of the 0.2 s, so a linear tween stands midway between start and end: 1 to 3 gives 2, and
  // -2 to 2 gives 0. The alpha of the colour blends like its other channels.
  Run(0.1);
  EXPECT_NEAR(f, 2, 1e-5f);
  EXPECT_NEAR(d, 0, 1e-6);
  EXPECT_NEAR(v2.x, 1, 1e-5f);
  EXPECT_NEAR(v2.y, -2, 1e-5f);
  ExpectNear(v3, {2, 2, 2});
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
  Run(0.1);
  // Compared exactly, because a finished tween must leave the end value itself and not a near miss
  // from blending.
  EXPECT_EQ(f, 3);
  EXPECT_EQ(c, Color(0, 1, 0, 0));
}

TEST_F(ValueTweens, MemberGetterAndSetterOfABoundComponent) {
  Transform& t = MakeAt({0, 0, 0});
  // The getter and setter are member functions called on t, which is also the object the tween is
  // bound to. No ease is set, so the test looks at the end value and not at the path.
  TweenRef grow = Tweens::To(t, &Transform::localScale, &Transform::SetLocalScale, Vec3(3, 3, 3), 0.1f);
  Run(0.1);
  ExpectNear(t.localScale(), {3, 3, 3});
  EXPECT_FALSE(grow.IsActive());
}

TEST_F(ValueTweens, TimeScaleZeroHoldsDelayedAndRunningTweens) {
  float waiting = 0, running = 0;
  int reads = 0;
  Tweens::To<float>(nullptr, [&] { return running; }, [&](const float& x) { running = x; }, 1.0f, 0.4f)
      .SetEase(Ease::Linear);
  TweenRef delayed = Tweens::To<float>(nullptr, [&] { ++reads; return waiting; },
                                       [&](const float& x) { waiting = x; }, 1.0f, 0.1f)
                         .SetDelay(0.1f);
  // Half of the delay is used up here, and the running tween is at 0.05 / 0.4 = 0.125.
  Run(0.05);
  Time::SetTimeScale(0);
  const float held = running;
  // A hundred frames pass, but at scale zero they add nothing to the time that tweens and delays
  // count.
  Run(1.0);
  EXPECT_EQ(running, held);
  EXPECT_EQ(reads, 0) << "a delayed tween does not start while time stands still";
  EXPECT_FALSE(delayed.IsPlaying());
  EXPECT_EQ(waiting, 0);
  Time::SetTimeScale(1);
  // The delay goes on from where it was held: 0.05 + 0.05 reaches 0.1 s and the start is read.
  Run(0.05);
  EXPECT_EQ(reads, 1);
  Run(0.1);
  EXPECT_EQ(waiting, 1);
  // Scaled time is 0.05 + 0.05 + 0.1 = 0.2 of 0.4 s; the second spent at scale zero does not
  // count.
  EXPECT_NEAR(running, 0.5f, 1e-5f);
}

TEST_F(ValueTweens, TweensRunOnScaledTime) {
  float x = 0;
  Tweens::To<float>(nullptr, [&] { return x; }, [&](const float& v) { x = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  Time::SetTimeScale(0.5f);
  // One unscaled second at half speed is 0.5 s of tween time, half of the duration.
  Run(1.0);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
}

TEST_F(ValueTweens, LoopsRestartOrGoBackAndForth) {
  float restart = 0, yoyo = 0;
  int restartDone = 0;
  Tweens::To<float>(nullptr, [&] { return restart; }, [&](const float& v) { restart = v; }, 1.0f, 0.1f)
      .SetEase(Ease::Linear)
      .SetLoops(3)
      .OnComplete([&] { ++restartDone; });
  Tweens::To<float>(nullptr, [&] { return yoyo; }, [&](const float& v) { yoyo = v; }, 1.0f, 0.1f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo);
  // Halfway through the second loop both stand at 0.5, one rising and the other falling, so this
  // moment cannot tell the loop types apart. The next 0.02 s can: one goes up to 0.7, the other
  // down to 0.3.
  Run(0.15);
  EXPECT_NEAR(restart, 0.5f, 1e-4f);
  EXPECT_NEAR(yoyo, 0.5f, 1e-4f);
  Run(0.02);
  EXPECT_NEAR(restart, 0.7f, 1e-4f);
  EXPECT_NEAR(yoyo, 0.3f, 1e-4f);
  // 0.3 s in all, the end of the third loop. The restarting tween keeps its end value and does not
  // jump back to 0.
  Run(0.13);
  EXPECT_EQ(restart, 1);
  EXPECT_EQ(restartDone, 1) << "called back once, after the last loop";
  EXPECT_EQ(Tweens::ActiveCount(), 1) << "the endless one runs on";
}

}  // namespace
}  // namespace cr
