// The level clock: its text, its count of whole seconds, its end at 360 s and the finish
// time after it, a restart after a stop, going on from a kept count, and two clocks side
// by side.
#include <gtest/gtest.h>

#include <cmath>

#include "../rules/PuzzleFixture.h"

namespace cr::puzzletest {
namespace {

TEST(ClockText, MinutesAndSecondsWithTwoDigits) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {{0, "00 : 00"}, {9, "00 : 09"}, {59, "00 : 59"}, {75, "01 : 15"},
                        {360, "06 : 00"}, {3599, "59 : 59"}, {6000, "100 : 00"}};
  for (const Case& c : cases) EXPECT_EQ(Timer::ClockText(c.seconds), c.text) << c.seconds;
}

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Begin();
    w.timer->trayTimeAction.Subscribe([this](float dt) {
      ++ticks;
      lastTick = dt;
    });
  }
  PuzzleWorld w;
  int ticks = 0;
  float lastTick = 0;
};

TEST_F(ClockTest, CountsWholeSecondsOfFrameTime) {
  EXPECT_FLOAT_EQ(w.timer->totalTime, 360);
  w.timer->StartTimer(12345);  // the argument is ignored
  EXPECT_EQ(ticks, 1) << "the first tick runs inside the start";
  EXPECT_EQ(w.clockLabel->text, "00 : 00");
  w.Frames(58);
  EXPECT_EQ(ticks, 59) << "one tick a frame";
  EXPECT_FLOAT_EQ(lastTick, float(1.0 / 60));
  EXPECT_EQ(w.clockLabel->text, "00 : 00") << "the whole first second shows 00 : 00";
  w.Frames(75 * 60 + 24 - 59);  // 75.4 s of summed frame times
  EXPECT_FLOAT_EQ(w.timer->timeRemaining, 75);
  EXPECT_EQ(w.clockLabel->text, "01 : 15");
}

TEST_F(ClockTest, EndsTheTickAfterReaching360) {
  w.timer->StartTimer(0);
  int frames = 0;
  while (w.timer->timeRemaining < 360 && frames < 360 * 60 + 10) {
    w.Frames(1);
    ++frames;
  }
  ASSERT_FLOAT_EQ(w.timer->timeRemaining, 360);
  EXPECT_EQ(w.clockLabel->text, "06 : 00");
  const int ticksAt360 = ticks;
  w.Frames(1);
  EXPECT_FLOAT_EQ(w.timer->timeRemaining, 0);
  EXPECT_EQ(ticks, ticksAt360) << "the closing tick raises nothing";
  EXPECT_EQ(w.clockLabel->text, "06 : 00");
  EXPECT_FALSE(w.timer->IsRunning());
  w.Run(1);
  EXPECT_EQ(ticks, ticksAt360);
  EXPECT_FLOAT_EQ(w.timer->FinishTime(), 360) << "a finish after the end is a six-minute finish";

  // Started again from 0 after its end, the clock still finishes at six minutes.
  w.timer->StartTimer(0);
  w.Run(2.05);
  EXPECT_FLOAT_EQ(w.timer->timeRemaining, 2);
  EXPECT_FLOAT_EQ(w.timer->FinishTime(), 360);
}

TEST_F(ClockTest, StartAfterAStopCountsFromZero) {
  w.timer->StartTimer(0);
  w.Run(3.5);
  w.timer->StopTimer();
  const int stoppedAt = ticks;
  w.Run(2);
  EXPECT_EQ(ticks, stoppedAt);
  EXPECT_FLOAT_EQ(w.timer->timeRemaining, 3);
  EXPECT_EQ(w.clockLabel->text, "00 : 03");
  w.timer->StartTimer(0);
  EXPECT_EQ(w.clockLabel->text, "00 : 00");
  w.Run(1.2);
  EXPECT_FLOAT_EQ(w.timer->timeRemaining, 1);
}

TEST_F(ClockTest, StartFromAKeptCountGoesOnFromIt) {
  w.timer->StartTimer(0);
  w.Run(3.5);
  w.timer->StopTimer();
  const float kept = w.timer->CountedSeconds();
  EXPECT_NEAR(kept, 3.5, 1.0 / 60 + 1e-4) << "the part of a second is kept too";
  EXPECT_FLOAT_EQ(std::floor(kept), w.timer->timeRemaining);
  w.Run(2);
  w.timer->StartTimerFrom(kept);
  EXPECT_EQ(w.clockLabel->text, "00 : 03") << "no jump back to 00 : 00";
  w.Run(1.55);
  EXPECT_FLOAT_EQ(w.timer->timeRemaining, 5) << "3.5 s before the stop and 1.5 s after";
  EXPECT_FLOAT_EQ(w.timer->FinishTime(), 5);

  // A count kept after the end is 0: the clock starts from there.
  w.timer->StopTimer();
  w.timer->StartTimerFrom(358.5f);
  w.Run(2);
  ASSERT_FALSE(w.timer->IsRunning());
  EXPECT_FLOAT_EQ(w.timer->CountedSeconds(), 0);
  EXPECT_EQ(w.clockLabel->text, "06 : 00");
}

TEST_F(ClockTest, ASecondStartRunsBesideTheFirst) {
  w.timer->StartTimer(0);
  w.Frames(10);
  const int before = ticks;
  w.timer->StartTimer(0);
  w.Frames(10);
  EXPECT_EQ(ticks - before, 1 + 20) << "both routines raise every frame";
  w.timer->StopTimer();  // reaches only the newer one
  const int afterStop = ticks;
  w.Frames(10);
  EXPECT_EQ(ticks - afterStop, 10);
}

TEST_F(ClockTest, ZeroTimeScaleHoldsTheClock) {
  w.timer->StartTimer(0);
  w.Run(1.5);
  Time::SetTimeScale(0);
  w.Run(5);
  Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(w.timer->timeRemaining, 1);
}

}  // namespace
}  // namespace cr::puzzletest
