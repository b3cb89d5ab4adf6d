// Tray time budgets and the pull-back: the tick that spends a budget, the once-a-second
// beat, its two ends, several pull-backs at once, and two clocks draining twice as fast.
#include "PuzzleFixture.h"

namespace cr::puzzletest {
namespace {

TEST(Budget, SpentOnTheTwentiethQuarterSecondThenPullsBackEverySecond) {
  PuzzleWorld::Options o;
  o.frameTime = 0.25;
  o.bestTime = 10;  // ceil(16 / 10) = 2 rivals a call
  o.mainTrays = {{TrayColor::Red, 0.5f}, {TrayColor::Blue, 0.5f}};
  o.playerPos = 1;
  o.totalPos = 8;
  PuzzleWorld w(o);
  w.Begin();
  std::vector<int> positions;  // after each tick
  w.timer->trayTimeAction.Subscribe([&](float) { positions.push_back(w.race->playerPos); });
  w.timer->StartTimer(0);
  w.Frames(40);
  ASSERT_GE(positions.size(), 40u);
  EXPECT_FLOAT_EQ(w.Active()->timer, 0) << "5 s in quarter seconds ends exactly at 0 and stops there";
  for (size_t tick = 1; tick <= positions.size(); ++tick) {
    SCOPED_TRACE(tick);
    const int expected = tick < 20 ? 1 : tick < 24 ? 3 : tick < 28 ? 5 : tick < 32 ? 7 : 8;
    EXPECT_EQ(positions[tick - 1], expected);
  }
  EXPECT_NEAR(w.MainTray(1)->timer, 5, 1e-5) << "a queued tray keeps its budget";
}

TEST(Budget, PullBackThatNeverStarts) {
  struct Case {
    const char* name;
    float firstRatio;
    int playerPos;
  };
  const Case cases[] = {
      {"the player is already last", 0.01f, 8},
      {"a budget of exactly 0 when the tray becomes active", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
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
}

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
  w.Run(0.5);
  EXPECT_EQ(w.race->playerPos, 32) << "spent at 0.1 s";
  w.Run(0.5);  // 1.0 s: boosted 8 places at 0.85 s; the Blue budget was spent at 0.95 s
  EXPECT_EQ(w.race->playerPos, 26);
  w.Run(1.2);  // calls at 1.1 (the first pull-back missed the change), 1.95 and 2.1 s
  EXPECT_EQ(w.race->playerPos, 32);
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
  w.Tap(blue);  // starts the clock
  w.Run(0.6);
  EXPECT_EQ(w.race->playerPos, 32);
  w.Tap(red);  // the tray flies at about 1.0 s, so the test at 1.1 s finds no tray
  w.Run(3);
  EXPECT_EQ(w.race->playerPos, 24) << "boosted by 8 and pulled back no more";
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
  w.Run(3);
  EXPECT_EQ(w.wins, 1);
  EXPECT_EQ(w.race->playerPos, 32 - 16) << "one call at 0.1 s, then the boost of the last tray";
}

TEST(Budget, TwoClocksRunTheBudgetDownTwiceAsFast) {
  PuzzleWorld w;
  w.Begin();
  w.timer->StartTimer(0);
  w.timer->StartTimer(0);
  w.Frames(59);
  EXPECT_NEAR(w.Active()->timer, 30 - 2 * 60 * float(1.0 / 60), 1e-3);
}

}  // namespace
}  // namespace cr::puzzletest
