// The frame loop's order and the rules of routines, waits and calls by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/Routine.h"
#include "platform/loop/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/Harness.h"

namespace cr {
namespace {

// Drives probe components through the frame loop in steps of 0.1 s and checks the order in which
// hooks, routines and named calls run. Probes append short lines to one trace through this
// pointer, and a line about a resumed wait or a call ends in "@" and the frame number. So most
// tests start routines, step the harness, and compare the trace or the lines holding "@". Frame n
// has time n * 0.1 while the time scale is 1, and work begun before the first step counts from
// time 0.
std::vector<std::string>* gTrace = nullptr;
void Trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

class Probe : public Component {
 public:
  std::string tag = "p";
  std::function<void(Probe&)> onUpdate;
  int called = 0;
  void Start() override { Trace(tag + ":Start"); }
  void Update() override {
    Trace(tag + ":Update");
    if (onUpdate) {
      // The function is moved out and cleared before it runs, so it acts on one Update only and
      // could set a new onUpdate for a later frame without destroying itself mid-call.
      auto fn = std::move(onUpdate);
      onUpdate = nullptr;
      fn(*this);
    }
  }
  void OnDisable() override { Trace(tag + ":OnDisable"); }
  void OnDestroy() override { Trace(tag + ":OnDestroy"); }
  void Ping() {
    ++called;
    Trace(tag + ":Ping@" + std::to_string(Time::frameCount()));
  }

  // The mark is taken by value because the coroutine frame must own it: the caller's string is
  // gone by the time the wait ends. The "begin" line has no "@", so filters on that character see
  // resumptions only.
  Routine WaitThenMark(double seconds, std::string mark) {
    Trace(tag + ":begin " + mark);
    co_await WaitSeconds(seconds);
    Trace(mark + "@" + std::to_string(Time::frameCount()));
  }
  Routine EndOfFrame() {
    co_await WaitEndOfFrame();
    Trace(tag + ":EndOfFrame");
  }
  // The vector is held by reference across the wait, so it must outlive the routine.
  Routine Child(std::vector<int>& out) {
    out.push_back(1);
    co_await WaitNextFrame();
    out.push_back(2);
  }
  Routine Parent(std::vector<int>& out) {
    out.push_back(0);
    // Awaiting a Routine runs the child at once up to its own wait, and the parent goes on in the
    // same frame in which the child ends.
    co_await Child(out);
    out.push_back(3);
  }
};

// CallLater finds Ping through this registered name, and the log names the type as LoopProbe
// rather than Probe.
CR_REGISTER_TYPES(LoopProbe) { RegisterComponent<Probe>("LoopProbe").Method("Ping", &Probe::Ping); }

class LoopTest : public ::testing::Test {
 protected:
  LoopTest() : h(CELLRALLY_ASSETS_DIR, 0.1) { gTrace = &trace; }
  // The body runs before the members are destroyed, so hooks that fire while the harness is torn
  // down find a null pointer and write nothing.
  ~LoopTest() override { gTrace = nullptr; }
  // The tag is set after AddComponent, which works because Start waits for the first step;
  // otherwise it would be traced under the default tag.
  Probe* MakeProbe(const std::string& tag) {
    auto* p = h.world().NewObject(tag)->AddComponent<Probe>();
    p->tag = tag;
    return p;
  }
  std::vector<std::string> trace;
  testing::Harness h;
};

TEST_F(LoopTest, RoutineRunsAtOnceUpToItsFirstWait) {
  Probe* p = MakeProbe("p");
  // A wait of 0 seconds still suspends: the mark is missing from the trace until a frame is
  // stepped.
  p->StartRoutine(p->WaitThenMark(0, "m"));
  EXPECT_EQ(trace, std::vector<std::string>{"p:begin m"});
}

// Example: 0.15 s begun at 0.1 ends at 0.25, which frame 2 (0.2) has not reached, so it resumes on
// frame 3. A wait of 0 is already over on frame 1 but still resumes on frame 2.
struct WaitCase {
  const char* name;
  double seconds;
  uint64_t frame;  // the frame it resumes on, begun in the Update of frame 1 (time 0.1)
};

class WaitOfSeconds : public LoopTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitOfSeconds, EndsOnTheFirstFrameAtOrAfterItsTime) {
  const WaitCase& c = GetParam();
  auto* p = MakeProbe("p");
  p->onUpdate = [&](Probe& self) { self.StartRoutine(self.WaitThenMark(c.seconds, "m")); };
  // Twelve frames take in the latest case, 1 s, which ends at 1.1 on frame 11.
  h.Step(12);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "m@" + std::to_string(c.frame)), trace.end());
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitOfSeconds,
                         ::testing::Values(WaitCase{"0 s", 0, 2}, WaitCase{"half a frame", 0.05, 2},
                                           WaitCase{"one frame", 0.1, 2},
                                           WaitCase{"a frame and a half", 0.15, 3},
                                           WaitCase{"three frames", 0.3, 4}, WaitCase{"1 s", 1.0, 11}),
                         test::NameOfCase());

TEST_F(LoopTest, WaitsEndingInOneFrameResumeInTheOrderTheyBegan) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  // b begins a longer wait first; a begins a shorter one later; both end on frame 4.
  b->StartRoutine(b->WaitThenMark(0.35, "b"));
  h.Step();
  // Begun at 0.1, this wait ends at 0.35, just as b's does from time 0, so only the order of
  // beginning can decide which goes first.
  a->StartRoutine(a->WaitThenMark(0.25, "a"));
  trace.clear();
  h.Step(4);
  std::vector<std::string> resumed;
  for (auto& t : trace)
    if (t.find('@') != std::string::npos) resumed.push_back(t);
  EXPECT_EQ(resumed, (std::vector<std::string>{"b@4", "a@4"}));
}

TEST_F(LoopTest, WaitsBegunWhileEverythingElseWaitsLongStillEndOnTime) {
  // Frames in which nothing can be due look at no entry: whatever is queued in such a
  // stretch, or by a condition while the queue is looked at, must still come up.
  Probe* p = MakeProbe("p");
  p->StartRoutine(p->WaitThenMark(100, "long"));
  h.Step(3);  // frames 1-3: nothing due
  p->StartRoutine(p->WaitThenMark(0.2, "short"));  // from frame 3 (time 0.3) to 0.5: frame 5
  p->CallLater("Ping", 0.35);                      // at 0.65: frame 7
  bool open = false;
  // The closure must outlive the routine, since a coroutine lambda reaches its captures through
  // the closure object and not through its own frame. The self pointer is a parameter and is
  // copied into the frame.
  auto opener = [&](Probe* self) -> Routine {
    auto isOpen = [&] {
      if (!open) return false;
      // This runs once, on frame 10: the condition returns true straight after, and a met
      // condition is not tested again.
      self->StartRoutine(self->WaitThenMark(0.1, "queued by a condition"));  // 1.0 + 0.1: frame 11
      return true;
    };
    co_await WaitUntil(isOpen);
    Trace("opened@" + std::to_string(Time::frameCount()));
  };
  h.Step(6);  // to frame 9
  p->StartRoutine(opener(p));
  // Opened only after the routine has started, so that the condition is met by a later frame's
  // test, on frame 10.
  open = true;
  h.Step(3);  // frames 10-12
  std::vector<std::string> marks;
  for (const std::string& t : trace)
    if (t.find('@') != std::string::npos) marks.push_back(t);
  // The 100 s wait leaves no mark, as 12 frames reach only 1.2 s.
  EXPECT_EQ(marks, (std::vector<std::string>{"short@5", "p:Ping@7", "opened@10", "queued by a condition@11"}));
}

TEST_F(LoopTest, AConditionThatQueuesManyWaitsStillReadsWhatItHolds) {
  // The condition's small state lives inside the queue entry; queuing many waits from it
  // grows the queue while it runs (a sanitizer build sees a read of freed memory if the
  // condition is not held outside the queue meanwhile).
  Probe* p = MakeProbe("p");
  int tests = 0;
  // It captures nothing and takes pointers as parameters, which are copied into the coroutine
  // frame, so the routine doesn't depend on the closure's lifetime.
  auto waiter = [](Probe* self, int* n) -> Routine {
    auto queueMany = [self, n] {
      for (int i = 0; i < 64; ++i) self->StartRoutine(self->WaitThenMark(100, "w"));
      // The captured n is read after the loop has queued 64 waits, which is the read that matters
      // here. The result is false on frame 1 and true on frame 2.
      return ++*n == 2;
    };
    co_await WaitUntil(queueMany);
    Trace("met@" + std::to_string(Time::frameCount()));
  };
  p->StartRoutine(waiter(p, &tests));
  h.Step(3);
  // Two tests in three frames show that starting the routine doesn't test the condition, and that
  // nothing tests it once it is met.
  EXPECT_EQ(tests, 2);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "met@2"), trace.end());
}

TEST_F(LoopTest, PhaseOrderWithinAFrame) {
  Probe* p = MakeProbe("p");
  // Runs in frame 1 only, so the second "p:Update" marks where frame 2 begins in the trace.
  p->onUpdate = [&](Probe& self) {
    self.StartRoutine(self.WaitThenMark(0, "due"));
    self.StartRoutine(self.EndOfFrame());
    self.CallLater("Ping", 0);
  };
  h.Step(2);
  // The end-of-frame wait resumes in the frame it began. The zero wait and the zero-delay call
  // both come up in frame 2, after Update, with the waits ahead of the calls.
  const std::vector<std::string> expected = {"p:Start",  "p:Update", "p:begin due", "p:EndOfFrame",
                                             "p:Update", "due@2",    "p:Ping@2"};
  EXPECT_EQ(trace, expected);
}

TEST_F(LoopTest, TimeScaleZeroHoldsWaitsAndCallsButNotNextFrame) {
  Probe* p = MakeProbe("p");
  std::vector<int> steps;
  h.Step();
  // Time now stays at 0.1 while frames still count, so the wait and the call due at 0.2 can't come
  // up, but WaitNextFrame can.
  Time::SetTimeScale(0);
  p->StartRoutine(p->WaitThenMark(0.1, "held"));
  p->CallLater("Ping", 0.1f);
  p->StartRoutine(p->Parent(steps));
  h.Step(5);
  EXPECT_EQ(p->called, 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "held@7"), 0);
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
  Time::SetTimeScale(1);
  // One unscaled step moves time to 0.2 and brings the held call up; none of the stopped time is
  // made up.
  h.Step();
  EXPECT_EQ(p->called, 1);
}

TEST_F(LoopTest, ChildRoutineRunsToItsEndBeforeTheParentGoesOn) {
  Probe* p = MakeProbe("p");
  std::vector<int> steps;
  p->StartRoutine(p->Parent(steps));
  EXPECT_EQ(steps, (std::vector<int>{0, 1}));
  h.Step();
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
}

// The stops are plain function pointers, so the lambdas in the cases can't capture and get what
// they need from the probe and the handle.
struct StopCase {
  const char* name;
  void (*stop)(Probe&, RoutineHandle);
};

class StoppedRoutines : public LoopTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedRoutines, NeverResume) {
  // The parent is there for the case that deactivates it; the other cases ignore it.
  Object* parent = h.world().NewObject("parent");
  auto* p = h.world().NewObject("p", &parent->transform())->AddComponent<Probe>();
  RoutineHandle r = p->StartRoutine(p->WaitThenMark(0.3, "m"));
  EXPECT_TRUE(h.engine().scheduler().IsRunning(r));
  GetParam().stop(*p, r);
  // The wait would have ended on frame 3, so five frames show that it was dropped. They also let
  // Destroy take effect, which it does only at the end of a frame.
  h.Step(5);
  EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](auto& t) { return t.rfind("m@", 0) == 0; }), 0);
  EXPECT_FALSE(h.engine().scheduler().IsRunning(r));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoppedRoutines,
    ::testing::Values(
        StopCase{"StopRoutine", [](Probe& p, RoutineHandle r) { p.StopRoutine(r); }},
        StopCase{"StopAllRoutines", [](Probe& p, RoutineHandle) { p.StopAllRoutines(); }},
        StopCase{"object destroyed", [](Probe& p, RoutineHandle) { Object::Destroy(p.object()); }},
        StopCase{"object deactivated", [](Probe& p, RoutineHandle) { p.object()->SetActive(false); }},
        StopCase{"parent deactivated",
                 [](Probe& p, RoutineHandle) { p.transform().parent()->object()->SetActive(false); }}),
    test::NameOfCase());

TEST_F(LoopTest, AnEndedRoutinesHandleNeverNamesTheRoutineStartedAfterIt) {
  // The second routine takes the place the first one left; the first handle stays stale.
  Probe* p = MakeProbe("p");
  RoutineHandle first = p->StartRoutine(p->WaitThenMark(0.3, "first"));
  p->StopRoutine(first);
  RoutineHandle second = p->StartRoutine(p->WaitThenMark(0.1, "second"));
  EXPECT_NE(first, second);
  EXPECT_FALSE(h.engine().scheduler().IsRunning(first));
  // Stopping through a stale handle must do nothing, even though its place now belongs to the
  // second routine.
  p->StopRoutine(first);
  EXPECT_TRUE(h.engine().scheduler().IsRunning(second));
  h.Step(3);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "second@1"), trace.end());
}

TEST_F(LoopTest, StoppingOneOfAnOwnersRoutinesLeavesTheOthersToStopWithIt) {
  // Whichever one is stopped first, stopping all stops exactly the rest.
  for (int stopped = 0; stopped < 3; ++stopped) {
    SCOPED_TRACE(stopped);
    Probe* p = MakeProbe("p");
    std::vector<RoutineHandle> r;
    for (int i = 0; i < 3; ++i) r.push_back(p->StartRoutine(p->WaitThenMark(0.3, "m" + std::to_string(i))));
    p->StopRoutine(r[stopped]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h.engine().scheduler().IsRunning(r[i]), i != stopped);
    // The count covers the whole scheduler, so it is compared before and after: three started and
    // one stopped leave two to go.
    const size_t running = h.engine().scheduler().RunningCount();
    p->StopAllRoutines();
    EXPECT_EQ(h.engine().scheduler().RunningCount(), running - 2);
    for (RoutineHandle each : r) EXPECT_FALSE(h.engine().scheduler().IsRunning(each));
  }
}

TEST_F(LoopTest, DisablingTheComponentKeepsItsRoutinesRunning) {
  Probe* p = MakeProbe("p");
  p->StartRoutine(p->WaitThenMark(0.1, "m"));
  // Disabling the component differs from deactivating its object, which does stop the routines, as
  // the StoppedRoutines cases show.
  p->SetEnabled(false);
  h.Step(3);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "m@1"), trace.end());
}

TEST_F(LoopTest, CallLaterByNameAndUnknownNames) {
  Probe* p = MakeProbe("p");
  // Due at 0.25, so it runs on frame 3. The unknown name below is only logged and doesn't disturb
  // this call.
  p->CallLater("Ping", 0.25f);
  p->CallLater("NoSuchMethod", 0);
  EXPECT_TRUE(p->IsCallPending("Ping"));
  h.Step(4);
  EXPECT_EQ(p->called, 1);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "p:Ping@3"), trace.end());
  EXPECT_TRUE(h.log().Contains("CallLater: LoopProbe has no method \"NoSuchMethod\""));
  p->CallLater("Ping", 0.1f);
  p->CancelCalls("Ping");
  h.Step(3);
  EXPECT_EQ(p->called, 1);
}

TEST_F(LoopTest, RoutinesLeftAfterManyStopsResumeInTheOrderTheirWaitsBegan) {
  // Stopping most of them leaves their waits behind for a sweep; the rest are untouched.
  std::vector<Probe*> probes;
  for (int i = 0; i < 200; ++i) probes.push_back(MakeProbe("p" + std::to_string(i)));
  for (Probe* p : probes) p->StartRoutine(p->WaitThenMark(0.3, p->tag));
  std::vector<std::string> expected;
  // Keeps p3, p13 and so on up to p193, 20 of 200. The rest are destroyed at the end of frame 1,
  // well before their waits end on frame 3.
  for (int i = 0; i < 200; ++i)
    if (i % 10 == 3)
      expected.push_back(probes[i]->tag + "@3");
    else
      Object::Destroy(probes[i]->object());
  trace.clear();
  h.Step(5);
  std::vector<std::string> marks;
  for (const std::string& t : trace)
    if (t.find('@') != std::string::npos) marks.push_back(t);
  EXPECT_EQ(marks, expected);
}

TEST_F(LoopTest, AStoppedRoutinesConditionIsNeverTestedAgain) {
  Probe* p = MakeProbe("p");
  int tests = 0;
  // The limit of 100 is far beyond the few frames stepped, so the condition never ends the wait by
  // itself.
  auto waiter = [](int* n) -> Routine { co_await WaitUntil([n] { return ++*n > 100; }); };
  RoutineHandle r = p->StartRoutine(waiter(&tests));
  h.Step(2);
  const int before = tests;
  // Proves the condition was being tested; without this, an unchanged count after the stop would
  // show nothing.
  EXPECT_GT(before, 0);
  p->StopRoutine(r);
  h.Step(3);
  EXPECT_EQ(tests, before);
}

TEST_F(LoopTest, CancellingCallsTouchesOnlyTheOwnersOwn) {
  Probe* p = MakeProbe("p");
  Probe* q = MakeProbe("q");
  p->CallLater("Ping", 0.1f);
  p->CallLater("Ping", 0.2f);
  q->CallLater("Ping", 0.1f);
  p->CancelCalls();
  EXPECT_FALSE(p->IsCallPending("Ping"));
  EXPECT_TRUE(q->IsCallPending("Ping"));
  EXPECT_TRUE(q->IsCallPending(""));
  // Runs to 0.4, past both of p's cancelled calls and q's one.
  h.Step(4);
  EXPECT_EQ(p->called, 0);
  EXPECT_EQ(q->called, 1);
  EXPECT_FALSE(q->IsCallPending("Ping"));
}

TEST_F(LoopTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  Probe* p = MakeProbe("p");
  Ref<Probe> ref = p;
  h.Step();
  Object::Destroy(p->object());
  // Destroy only marks the object, so the reference holds until the next step ends. After that the
  // raw pointer p must not be used.
  EXPECT_TRUE(ref);
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref, nullptr);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "p:OnDestroy"), trace.end());
}

}  // namespace
}  // namespace cr
