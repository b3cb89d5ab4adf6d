// Tray time budgets and the pull-back: the tick that spends a budget, the once-a-second
// beat, its two ends, several pull-backs at once, and two clocks draining twice as fast.
#include "PuzzleFixture.h"
#include "platform/testing/CaseName.h"

#include <cmath>
#include <utility>

namespace cr::puzzletest {
namespace {

// The frame times (seconds since the call) at which the race started a new run: one per
// BoostUp or BoostDown call.
std::vector<double> RaceCallTimes(PuzzleWorld& w, double seconds) {
  std::vector<double> at;
  RoutineHandle last = w.race->currentCoroutine;
  const int frames = int(std::lround(seconds / w.engine.config().fixedDeltaTime));
  for (int f = 1; f <= frames; ++f) {
    w.Frames(1);
    if (w.race->currentCoroutine != last) at.push_back(f * w.engine.config().fixedDeltaTime);
    last = w.race->currentCoroutine;
  }
  return at;
}

TEST(Budget, SpentOnTheTwentiethQuarterSecondThenPullsBackEverySecond) {
  PuzzleWorld::Options o;
  o.frameTime = 0.25;
  o.bestTime = 10;  // ceil(16 / 10) = 2 rivals a call
  o.mainTrays = {{TrayColor::Red, 0.5f}, {TrayColor::Blue, 0.5f}};
  o.playerPos = 1;
  o.totalPos = 50;
  PuzzleWorld w(o);
  w.Begin();
  std::vector<int> callTicks;  // ticks in which the pull-back called the race
  int tick = 0;
  RoutineHandle last;
  w.timer->trayTimeAction.Subscribe([&](float) {
    ++tick;
    if (w.race->currentCoroutine != last) callTicks.push_back(tick);
    last = w.race->currentCoroutine;
  });
  w.timer->StartTimer(0);
  w.Frames(40);
  EXPECT_FLOAT_EQ(w.Active()->timer, 0) << "5 s in quarter seconds ends exactly at 0 and stops there";
  EXPECT_EQ(callTicks, (std::vector<int>{20, 24, 28, 32, 36, 40})) << "in the tick that spends it, then every second";
  EXPECT_NEAR(w.MainTray(1)->timer, 5, 1e-5) << "a queued tray keeps its budget";
}

struct PullBackThatNeverStartsCase {
  const char* name;
  float firstRatio;
  int playerPos;
};

class PullBackThatNeverStarts : public ::testing::TestWithParam<PullBackThatNeverStartsCase> {};

TEST_P(PullBackThatNeverStarts, LeavesTheRaceAlone) {
  const PullBackThatNeverStartsCase& c = GetParam();
  PuzzleWorld::Options o;
  o.bestTime = 10;
  o.mainTrays = {{TrayColor::Red, c.firstRatio}, {TrayColor::Blue, 0.5f}};
  o.playerPos = c.playerPos;
  o.totalPos = 8;
  PuzzleWorld w(o);
  w.Begin();
  w.timer->StartTimer(0);
  w.Run(3);
  EXPECT_EQ(w.race->playerPos, c.playerPos);
  EXPECT_EQ(w.race->finalPlayerPos, 0) << "no pull-back call was made";
}

const PullBackThatNeverStartsCase kPullBackThatNeverStartsCases[] = {
    {"the player is already last", 0.01f, 8},
    {"a budget of exactly 0 when the tray becomes active", 0, 4}
};
INSTANTIATE_TEST_SUITE_P(Cases, PullBackThatNeverStarts, ::testing::ValuesIn(kPullBackThatNeverStartsCases), test::NameOfCase());

TEST(Budget, PullBackGoesOnIntoTheNextTrayAndASecondJoinsIt) {
  PuzzleWorld::Options o;
  o.bestTime = 10;
  o.mainTrays = {{TrayColor::Red, 0.01f}, {TrayColor::Blue, 0.01f}};  // 0.1 s each
  o.playerPos = 30;
  o.totalPos = 50;
  PuzzleWorld w(o);
  StackSpawner* red = w.AddStack("Red", {0, 0, 0}, {Floor(PieceColor::Red, 1)});
  w.Begin();
  FillSlots(w, *w.Active(), 3, PieceColor::Red);
  w.Tap(red);  // fills the tray; it flies at 0.35 s and the Blue tray takes over at 0.85 s
  const std::vector<double> calls = RaceCallTimes(w, 2.5);
  // Red spent at 0.1 s, the boost at 0.85 s, Blue spent at 0.95 s; the first pull-back
  // missed the change and goes on beside the second.
  const double expected[] = {0.1, 0.85, 0.95, 1.1, 1.95, 2.1};
  ASSERT_EQ(calls.size(), std::size(expected));
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_NEAR(calls[i], expected[i], 0.04) << i;
  // One place lost at 0.6 s; the boost's run was cut short at 0.95 s before it passed
  // anyone, and two pull-backs less than 1 s apart cost no place.
  EXPECT_EQ(w.race->playerPos, 31);
  w.Run(3);
  EXPECT_EQ(w.race->playerPos, 31);
}

TEST(Budget, PullBackEndsWhenItsTestFallsBetweenTwoTrays) {
  PuzzleWorld::Options o;
  o.bestTime = 10;
  o.mainTrays = {{TrayColor::Red, 0.01f}, {TrayColor::Blue, 5}};
  o.playerPos = 30;
  o.totalPos = 50;
  PuzzleWorld w(o);
  StackSpawner* blue = w.AddStack("Blue", {3, 0, 0}, {Floor(PieceColor::Blue, 1)});
  StackSpawner* red = w.AddStack("Red", {0, 0, 0}, {Floor(PieceColor::Red, 1)});
  w.Begin();
  FillSlots(w, *w.Active(), 3, PieceColor::Red);
  w.Tap(blue);  // starts the clock; Red is spent at 0.1 s and two rivals pass in its run
  w.Run(0.5);
  EXPECT_EQ(w.race->playerPos, 30) << "each place goes at the end of its half second";
  w.Tap(red);  // the tray flies at about 0.85 s, so the test at 1.1 s finds no tray
  w.Run(3);
  EXPECT_EQ(w.race->playerPos, 24) << "two places lost, boosted by 8 and pulled back no more";
}

TEST(Budget, PullBackEndsAfterTheWin) {
  PuzzleWorld::Options o;
  o.bestTime = 10;
  o.mainTrays = {{TrayColor::Red, 0.01f}};
  o.playerPos = 30;
  o.totalPos = 50;
  PuzzleWorld w(o);
  StackSpawner* red = w.AddStack("Red", {0, 0, 0}, {Floor(PieceColor::Red, 1)});
  w.Begin();
  FillSlots(w, *w.Active(), 3, PieceColor::Red);
  w.Tap(red);
  const std::vector<double> calls = RaceCallTimes(w, 3);
  ASSERT_EQ(calls.size(), 2u) << "the pull-back at 0.1 s, the last tray's boost; no call after the win";
  EXPECT_EQ(w.wins, 1);
  // The stopped pull-back had moved one of its two rivals; the boost goes on from its
  // counters: 16 more, 17 places in all from 31.
  EXPECT_EQ(w.race->playerPos, 14);
}

TEST(Budget, TwoClocksRunTheBudgetDownTwiceAsFast) {
  PuzzleWorld w;
  w.Begin();
  w.timer->StartTimer(0);
  w.timer->StartTimer(0);
  w.Frames(59);
  EXPECT_NEAR(w.Active()->timer, 30 - 2 * 60 * float(1.0 / 60), 1e-3);
}

// How the race takes the calls of the pull-back and of tray completion: each call stops
// the run the previous call started, and places go one at a time at the end of their
// share of the run.
struct Call {
  double at;
  int count;  // rivals: above 0 a boost, below 0 a pull-back
};

struct RacePlacesCase {
  const char* name;
  int playerPos;
  std::vector<Call> calls;
  std::vector<std::pair<double, int>> positions;  // (time, position)
};

class RacePlaces : public ::testing::TestWithParam<RacePlacesCase> {};

TEST_P(RacePlaces, TakePullBacksAndBoostsOneAtATime) {
  const RacePlacesCase& c = GetParam();
  constexpr double Frame = 1.0 / 64;
  PuzzleWorld::Options o;
  o.frameTime = Frame;
  o.playerPos = c.playerPos;
  o.totalPos = 8;
  PuzzleWorld w(o);
  w.Begin();
  RaceManager& race = *w.race;
  int frame = 0;
  auto runTo = [&](double t) {
    const int target = int(std::lround(t / Frame));
    w.Frames(target - frame);
    frame = target;
  };
  size_t next = 0;
  for (const auto& [t, expected] : c.positions) {
    for (; next < c.calls.size() && c.calls[next].at <= t; ++next) {
      runTo(c.calls[next].at);
      if (c.calls[next].count > 0)
        race.BoostUp(c.calls[next].count);
      else
        race.BoostDown(-c.calls[next].count);
    }
    runTo(t);
    EXPECT_EQ(race.playerPos, expected) << "at " << t << " s";
  }
  EXPECT_EQ(w.playerPosLabel->text, std::to_string(race.playerPos));
  EXPECT_EQ(race.targetPos, 0) << "a run that ends sets its counters back";
  EXPECT_EQ(race.currPos, 0);
}

const RacePlacesCase kRacePlacesCases[] = {
    {"one pull-back loses its place at the end of its second", 5, {{0, -1}}, {{0.9, 5}, {1.15, 6}, {3, 6}}},
    {"a pull-back 0.5 s later stops the first before its step", 5, {{0, -1}, {0.5, -1}},
     {{1.15, 5}, {1.65, 6}, {3, 6}}},
    {"pull-backs less than 1 s apart cost no place", 5, {{0, -1}, {0.9, -1}, {1.8, -1}, {2.7, -1}},
     {{3.6, 5}, {3.85, 6}}},
    {"two rivals in one second", 5, {{0, -2}}, {{0.45, 5}, {0.65, 6}, {1.15, 7}}},
    {"the last place holds", 7, {{0, -2}}, {{0.65, 8}, {1.15, 8}}},
    {"a boost of 3, a place every half second", 5, {{0, 3}}, {{0.45, 5}, {0.65, 4}, {1.15, 3}, {1.65, 2}, {3, 2}}},
    {"a boost stops at first place", 2, {{0, 3}}, {{0.45, 2}, {0.65, 1}, {1.15, 1}, {3, 1}}},
    {"a pull-back 0.6 s into a boost cuts it short", 5, {{0, 3}, {0.6, -1}}, {{0.75, 4}, {3, 4}}}
};
INSTANTIATE_TEST_SUITE_P(Cases, RacePlaces, ::testing::ValuesIn(kRacePlacesCases), test::NameOfCase());

}  // namespace
}  // namespace cr::puzzletest
