// Sequences: appended, inserted and joined steps, intervals and callbacks, endless loops
// that restart from the first run's start values, pause and play.
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace cr {
namespace {

using Sequences = TweenTest;

TEST_F(Sequences, StepsRunOneAfterAnotherWithIntervalsAndCallbacks) {
  Transform& t = MakeAt({0, 0, 0});
  std::vector<std::string> calls;
  bool done = false;
  // Append places a step at the current end, Join beside the last appended step, Insert at a fixed
  // time. That gives x at 0 to 0.1 s, the callback at 0.1, the interval up to 0.2, y at 0.2 to
  // 0.3, scale at 0.2 to 0.4, z at 0.05 to 0.15. The joined scale ends last and sets the duration
  // of 0.4.
  SequenceRef seq = Tweens::NewSequence()
                        .Append(Tweens::DoMoveX(t, 1, 0.1f).SetEase(Ease::Linear))
                        .AppendCallback([&] { calls.push_back("after move"); })
                        .AppendInterval(0.1f)
                        .Append(Tweens::DoMoveY(t, 2, 0.1f).SetEase(Ease::Linear))
                        .Join(Tweens::DoScale(t, 3, 0.2f).SetEase(Ease::Linear))
                        .Insert(0.05f, Tweens::DoMoveZ(t, 4, 0.1f).SetEase(Ease::Linear))
                        .InsertCallback(0.15f, [&] { calls.push_back("at 0.15"); })
                        .OnComplete([&] { done = true; });
  EXPECT_FLOAT_EQ(seq.Duration(), 0.4f);
  Run(0.05);
  ExpectNear(t.position(), {0.5f, 0, 0});
  Run(0.05);
  EXPECT_EQ(calls, std::vector<std::string>{"after move"});
  // At 0.1 s x has just ended, while z, begun at 0.05, is halfway to 4.
  ExpectNear(t.position(), {1, 0, 2});
  Run(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"after move", "at 0.15"}));
  ExpectNear(t.position(), {1, 0, 4});
  Run(0.05);
  ExpectNear(t.position(), {1, 1, 4});
  // The scale goes from 1 to 3 in 0.2 s, so a quarter of the way is 1.5.
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-4f);
  Run(0.1);
  // At 0.35 s y has ended but the joined scale has not, so the sequence must still be running.
  EXPECT_FALSE(done);
  Run(0.05);
  EXPECT_TRUE(done);
  EXPECT_FALSE(seq.IsActive());
  ExpectNear(t.position(), {1, 2, 4});
  ExpectNear(t.localScale(), {3, 3, 3});
}

// A lap is 0.2 s, which is 20 frames of 0.01 s. The first lap is recorded frame by frame and
// serves as the reference for the later ones.
TEST_F(Sequences, EndlessLoopRestartsFromTheFirstRunsStartValues) {
  Transform& t = MakeAt({0, 0, 0});
  int laps = 0;
  SequenceRef seq = Tweens::NewSequence()
                        .Append(Tweens::DoMoveX(t, 1, 0.1f).SetEase(Ease::Linear))
                        .Append(Tweens::DoMoveX(t, 3, 0.1f).SetEase(Ease::Linear))
                        .Insert(0.1f, Tweens::DoScale(t, 2, 0.05f).SetEase(Ease::Linear))
                        .AppendCallback([&] { ++laps; })
                        .SetLoops(-1);
  struct Sample {
    float x, scale;
  };
  std::vector<Sample> firstLap;
  for (int i = 0; i < 20; ++i) {
    h.Step();
    firstLap.push_back({t.position().x, t.localScale().x});
  }
  // Index 18 is the 19th frame, at 0.19 s: the second move is 90% done, 1 + 2 * 0.9 = 2.8.
  EXPECT_NEAR(firstLap[18].x, 2.8f, 1e-4f);
  EXPECT_NEAR(firstLap[18].scale, 2, 1e-4f);
  EXPECT_EQ(laps, 1);
  EXPECT_NEAR(firstLap[19].x, 0, 1e-4f) << "the lap's end is the next lap's start";
  EXPECT_NEAR(firstLap[19].scale, 1, 1e-4f) << "every step rewinds, the later ones too";
  t.SetPosition({10, 10, 10});  // moved by someone else: the laps still run from 0
  t.SetLocalScale({5, 5, 5});
  for (int lap = 2; lap <= 3; ++lap) {
    for (int i = 0; i < 20; ++i) {
      h.Step();
      SCOPED_TRACE(::testing::Message() << "lap " << lap << " frame " << i);
      EXPECT_EQ(t.position().y, 10) << "the sequence moves x only";
      EXPECT_NEAR(t.position().x, firstLap[i].x, 1e-4f);
      // In lap 2 the scale still holds the outside value of 5 until its step starts at 0.1 s,
      // which is frame index 9. The rewind at the end of that lap restores it, so lap 3 is
      // compared in full.
      if (i >= 9 || lap > 2) {
        EXPECT_NEAR(t.localScale().x, firstLap[i].scale, 1e-4f);
      }
    }
    EXPECT_EQ(laps, lap);
  }
  EXPECT_TRUE(seq.IsActive());
  // Goes five frames into a lap so that the kill comes in the middle of a move, where a sequence
  // still running would change x.
  h.Step(5);
  seq.Kill();
  EXPECT_FALSE(seq.IsActive());
  const float x = t.position().x;
  Run(0.1);
  EXPECT_EQ(t.position().x, x) << "a killed sequence moves nothing";
}

// The position changes during the interval, before the move is reached. At 0.15 s the move is
// halfway from 3 to 5, which is 4; a start value read at creation would give 2.5.
TEST_F(Sequences, StartValuesAreReadWhenEachStepIsReached) {
  Transform& t = MakeAt({0, 0, 0});
  Tweens::NewSequence()
      .AppendInterval(0.1f)
      .Append(Tweens::DoMoveX(t, 5, 0.1f).SetEase(Ease::Linear));
  Run(0.05);
  t.SetPosition({3, 0, 0});
  Run(0.1);
  EXPECT_NEAR(t.position().x, 4, 1e-4f);
}

TEST_F(Sequences, PauseHoldsAndPlayGoesOn) {
  float x = 0;
  SequenceRef seq = Tweens::NewSequence().Append(
      Tweens::To<float>(nullptr, [&] { return x; }, [&](const float& v) { x = v; }, 1.0f, 0.2f).SetEase(Ease::Linear));
  Run(0.05);
  seq.Pause();
  EXPECT_TRUE(seq.IsPaused());
  // Longer than the whole sequence, so one that kept running would have ended. After Play it goes
  // on from a quarter, and 0.05 s more of its 0.2 s brings it to half.
  Run(0.5);
  EXPECT_NEAR(x, 0.25f, 1e-4f);
  seq.Play();
  Run(0.05);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
}

// The first sequence to take a step keeps it, and appending it elsewhere adds nothing; otherwise b
// would last 0.2 s. Nested sequences are not counted on their own either, so only b is active.
TEST_F(Sequences, AStepBelongsToOneSequence) {
  Transform& t = MakeAt({0, 0, 0});
  TweenRef move = Tweens::DoMoveX(t, 1, 0.1f);
  SequenceRef a = Tweens::NewSequence().Append(move);
  SequenceRef b = Tweens::NewSequence().Append(move).Append(a);
  EXPECT_FLOAT_EQ(a.Duration(), 0.1f);
  EXPECT_FLOAT_EQ(b.Duration(), 0.1f) << "b holds a, not the move a holds";
  a.Append(b);  // a cannot hold the sequence that holds it
  EXPECT_FLOAT_EQ(a.Duration(), 0.1f);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  Run(0.1);
  EXPECT_NEAR(t.position().x, 1, 1e-4f);
  EXPECT_FALSE(b.IsActive());
  EXPECT_FALSE(move.IsActive()) << "steps go with their sequence";
}

// Due on the frame that reaches 0.1 s, not the one after, and called once only.
TEST_F(Sequences, DelayedCallRunsOnScaledTime) {
  int called = 0;
  Tweens::DelayedCall(0.1f, [&] { ++called; });
  Run(0.09);
  EXPECT_EQ(called, 0);
  Run(0.01);
  EXPECT_EQ(called, 1);
  Run(0.1);
  EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace cr
