// The life of tweens in the manager: completing and killing all or those of one target,
// targets that are destroyed, callbacks that change the tweens while they are walked, and
// refs that outlive their tweens.
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace cr {
namespace {

using Lifecycle = TweenTest;

// Three tweens are active, not four, because the step handed to Append is counted with its
// sequence. The expected log follows the order in which the tweens were made.
TEST_F(Lifecycle, KillAllCompletesWhenAskedAndCountsWhatItKilled) {
  Transform& a = MakeAt({0, 0, 0});
  Transform& b = MakeAt({0, 0, 0});
  std::vector<std::string> done;
  Tweens::DoMove(a, {1, 2, 3}, 1.0f).OnComplete([&] { done.push_back("move"); });
  // Its delay of 5 s has hardly begun when KillAll runs, yet completing still takes the scale to 4
  // and calls back.
  Tweens::DoScale(b, 4, 1.0f).SetDelay(5).OnComplete([&] { done.push_back("delayed scale"); });
  // An endless sequence can still be completed: it finishes the lap it is in, so the step and the
  // callback run first, and then its own OnComplete.
  Tweens::NewSequence()
      .Append(Tweens::DoMoveX(b, 7, 1.0f).OnComplete([&] { done.push_back("step"); }))
      .AppendCallback([&] { done.push_back("sequence callback"); })
      .SetLoops(-1)
      .OnComplete([&] { done.push_back("sequence"); });
  Run(0.1);
  EXPECT_EQ(Tweens::ActiveCount(), 3);
  EXPECT_EQ(Tweens::KillAll(true), 3) << "the sequence counts once, not with its step";
  EXPECT_EQ(done, (std::vector<std::string>{"move", "delayed scale", "step", "sequence callback", "sequence"}));
  ExpectNear(a.position(), {1, 2, 3});
  ExpectNear(b.localScale(), {4, 4, 4});
  EXPECT_NEAR(b.position().x, 7, 1e-5f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(Tweens::KillAll(true), 0);
}

// A delayed call counts as a tween, hence 2. The linear move covers 10 units in 1 s, so it stands
// at 1 after 0.1 s and must stay there. The further second passes both due times, so a surviving
// tween would show up in calls or in x.
TEST_F(Lifecycle, KillAllWithoutCompletingCallsNothingBackAndLeavesValuesWhereTheyAre) {
  Transform& a = MakeAt({0, 0, 0});
  int calls = 0;
  TweenRef move = Tweens::DoMoveX(a, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
  Tweens::DelayedCall(0.5f, [&] { ++calls; });
  Run(0.1);
  EXPECT_EQ(Tweens::KillAll(false), 2);
  EXPECT_FALSE(move.IsActive());
  Run(1.0);
  EXPECT_EQ(calls, 0);
  EXPECT_NEAR(a.position().x, 1, 1e-4f);
}

// The tween started from the callback is neither counted nor killed by the KillAll that is still
// running. It starts at 1, where completing left x, and reaches 2 in its own 0.1 s.
TEST_F(Lifecycle, ACompletionCallbackMayStartTweensThatOutliveKillAll) {
  Transform& a = MakeAt({0, 0, 0});
  TweenRef next;
  Tweens::DoMoveX(a, 1, 1.0f).OnComplete([&] { next = Tweens::DoMoveX(a, 2, 0.1f); });
  EXPECT_EQ(Tweens::KillAll(true), 1);
  EXPECT_TRUE(next.IsActive());
  Run(0.1);
  EXPECT_NEAR(a.position().x, 2, 1e-5f);
}

TEST_F(Lifecycle, ADestroyedTargetKillsItsTweensWithoutCallingBack) {
  Object* doomed = h.world().NewObject("Doomed");
  Transform& other = MakeAt({0, 0, 0});
  Object* child = h.world().NewObject("Child", &doomed->transform());
  int calls = 0;
  auto count = [&] { ++calls; };
  TweenRef move = Tweens::DoMoveX(doomed->transform(), 1, 0.1f).OnUpdate(count).OnComplete(count);
  TweenRef childMove = Tweens::DoMoveY(child->transform(), 1, 0.1f).OnUpdate(count).OnComplete(count);
  // Bound to the object itself rather than to its transform. The setter counts as well, so a value
  // written after the destruction would be noticed.
  TweenRef value = Tweens::To<float>(doomed, [] { return 0.0f; }, [&](const float&) { ++calls; }, 1.0f, 0.1f);
  SequenceRef seq = Tweens::NewSequence()
                        .Append(Tweens::DoMoveZ(doomed->transform(), 1, 0.1f).OnComplete(count))
                        .Append(Tweens::DoMoveZ(other, 1, 0.1f));
  h.Step();
  // The step before this let the tweens run and count once; from here on, a single call from a
  // tween of the destroyed objects is a failure.
  calls = 0;
  Object::Destroy(doomed);
  EXPECT_FALSE(move.IsActive()) << "gone as soon as its object is being destroyed, at the next update";
  h.Step();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(childMove.IsActive()) << "a child is destroyed with its parent";
  EXPECT_FALSE(value.IsActive());
  EXPECT_TRUE(seq.IsActive()) << "the sequence goes on with its other steps";
  // The first step's 0.1 s still takes up its place in the sequence, so the other move runs from
  // 0.1 to 0.2 s. Two single steps plus this run reach 0.22 s, past its end.
  Run(0.2);
  EXPECT_EQ(calls, 0);
  EXPECT_NEAR(other.position().z, 1, 1e-5f);
}

TEST_F(Lifecycle, KillByTargetTakesOnlyThatTargetsTweens) {
  Transform& a = MakeAt({0, 0, 0});
  Transform& b = MakeAt({0, 0, 0});
  int completed = 0;
  Tweens::DoMove(a, {1, 1, 1}, 1.0f).OnComplete([&] { ++completed; });
  Tweens::DoScale(a, 2, 1.0f);
  // This form takes the target together with a getter and a setter of its class, and counts as the
  // third tween of a.
  Tweens::To(a, &Transform::localScale, &Transform::SetLocalScale, Vec3(3), 1.0f);
  TweenRef keep = Tweens::DoMove(b, {1, 1, 1}, 1.0f);
  EXPECT_EQ(Tweens::Kill(a.object(), true), 3) << "by object: those bound to its components too";
  EXPECT_EQ(completed, 1);
  ExpectNear(a.position(), {1, 1, 1});
  EXPECT_TRUE(keep.IsActive());
  // The transform's own address works as a target too, not just the object that owns it.
  EXPECT_EQ(Tweens::Kill(&b), 1);
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Each frame is 0.01 s, so the 0.05 s killer is one frame short of its end after Run(0.04). The
// log is cleared there, so it holds exactly what the fifth frame does.
TEST_F(Lifecycle, CallbacksMayKillCompleteAndStartTweensDuringTheUpdate) {
  Transform& t = MakeAt({0, 0, 0});
  std::vector<std::string> log;
  // Declared before the tweens because the killer's callback captures them by reference and uses
  // victim and self, which are assigned only after it is created.
  TweenRef victim, started, self;
  // Made first, so it updates before the victim in the same walk.
  Tweens::DoMoveX(t, 1, 0.05f).OnComplete([&] {
    log.push_back("killer done");
    victim.Kill();
    started = Tweens::DoMoveY(t, 5, 0.05f).OnComplete([&] { log.push_back("started done"); });
    self.Complete();
  });
  victim = Tweens::DoMoveZ(t, 9, 1.0f).OnUpdate([&] { log.push_back("victim update"); });
  self = Tweens::DoScale(t, 2, 1.0f).OnUpdate([&] {
    log.push_back("self update");
    // Bounds the log should the tween keep updating without end.
    if (log.size() > 100) self.Kill();
  }).OnComplete([&] {
    log.push_back("self done");
    self.Complete();  // from its own callback: already completing, so nothing
    self.Kill();
  });
  Run(0.04);
  log.clear();
  h.Step();
  // Complete, called from the killer, takes self to its end at once: one last update, then its
  // completion. Neither the calls inside its own OnComplete nor its usual turn in the walk add
  // another entry.
  EXPECT_EQ(log, (std::vector<std::string>{"killer done", "self update", "self done"}))
      << "the victim is killed before its turn; the started tween waits for the next frame";
  EXPECT_FALSE(victim.IsActive());
  EXPECT_FALSE(self.IsActive());
  EXPECT_TRUE(started.IsActive());
  ExpectNear(t.localScale(), {2, 2, 2});
  EXPECT_EQ(t.position().y, 0);
  // The started tween gets its first update on the next frame, so five frames bring it to its end.
  Run(0.05);
  EXPECT_EQ(log.back(), "started done");
  EXPECT_NEAR(t.position().y, 5, 1e-5f);
}

// Run(0.2) is 20 frames, so counts of 3 and 5 show that updates stop at the kill. The second tween
// completes itself through KillAll(true) from inside its own OnUpdate; staying at 5 means this
// does not call OnUpdate again.
TEST_F(Lifecycle, ATweenMayKillItselfOrEveryTweenFromItsUpdate) {
  float x = 0;
  int updates = 0, laterUpdates = 0;
  TweenRef self;
  self = Tweens::To<float>(nullptr, [&] { return x; }, [&](const float& v) { x = v; }, 1.0f, 1.0f)
             .OnUpdate([&] {
               if (++updates == 3) self.Kill();
             });
  Tweens::To<float>(nullptr, [] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f).OnUpdate([&] {
    if (++laterUpdates == 5) Tweens::KillAll(true);
  });
  Run(0.2);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(laterUpdates, 5);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Completing during the delay skips both the wait and the move: x goes from 2 straight to 5. A
// second Complete on the finished tween must not call back again, so done stays 1.
TEST_F(Lifecycle, CompleteJumpsToTheEndAndReadsTheStartOfADelayedTween) {
  Transform& t = MakeAt({2, 0, 0});
  int done = 0;
  TweenRef move = Tweens::DoMoveX(t, 5, 1.0f).SetDelay(3).OnComplete([&] { ++done; });
  move.Complete();
  EXPECT_EQ(t.position().x, 5);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(move.IsActive());
  move.Complete();
  EXPECT_EQ(done, 1);

  TweenRef endless = Tweens::DoMoveY(t, 1, 0.1f).SetLoops(-1).OnComplete([&] { ++done; });
  // This is halfway through the third lap of 0.1 s. Kill(true) completes before it kills, so done
  // goes up and y lands on 1, not on a value from mid-lap.
  Run(0.25);
  endless.Kill(true);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(t.position().y, 1) << "an endless tween completes at the end of its loop";
}

TEST_F(Lifecycle, ARefOutlivesItsTweenAndNeverNamesAnother) {
  Transform& t = MakeAt({0, 0, 0});
  // It lasts a single frame, so the one Step below finishes it.
  TweenRef old = Tweens::DoMoveX(t, 1, 0.01f);
  h.Step();
  EXPECT_FALSE(old.IsActive());
  // Its slot is free for the next tween; the old ref must not reach that one.
  TweenRef fresh = Tweens::DoMoveX(t, 2, 1.0f);
  EXPECT_FALSE(old == fresh);
  // The setters on a dead ref can still be chained. Had the old ref reached the fresh tween, that
  // one would be delayed by 9 s and then killed, and the checks below would fail.
  old.SetEase(Ease::Linear).SetDelay(9).OnComplete([] { FAIL() << "a dead ref's setters do nothing"; }).Kill();
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_EQ(old.Duration(), 0);
  EXPECT_FALSE(TweenRef().IsActive());
  TweenRef().SetEase(Ease::InBack).Complete();
  // The fresh tween runs from 1, where the old one ended, to 2 in its own full second.
  Run(1.0);
  EXPECT_NEAR(t.position().x, 2, 1e-5f);
}

TEST_F(Lifecycle, QuitKillsEverythingWithoutCallingBack) {
  int calls = 0;
  Tweens::DelayedCall(0.1f, [&] { ++calls; });
  // The tweens are gone as soon as Quit returns; no further step is needed.
  h.engine().Quit();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace cr
