// The level start on taps before the first move, taps that hit nothing or a stack
// without floors, and the emptied stack sinking (with its charger stand refilling it).
#include "PuzzleFixture.h"

#include "puzzle/board/ChargerStack.h"

namespace cr::puzzletest {
namespace {

// Taps stacks and steps the world by frames to follow what a tap sets off besides the move: the
// level start, the clock, and the sinking of a stack left without floors. A tap on a stack starts
// the level again until a move has been made, while the clock begins only once. Sinking begins 30
// frames, or 0.5 s, after the emptying move, and a charger stand puts its next stack in place at
// that moment.
TEST(LevelStart, EveryHitBeforeTheFirstMoveStartsTheLevelButOneClock) {
  PuzzleWorld w;
  FloorData locked = Floor(PieceColor::Blue, 2);
  // An immovable floor takes taps without moving, so the level stays before its first move however
  // often this stack is tapped.
  locked.immovable = true;
  StackSpawner* lockedStack = w.AddStack("Locked", {0, 0, 0}, {locked});
  StackSpawner* plain = w.AddStack("Plain", {3, 0, 0}, {Floor(PieceColor::Blue, 2)});
  w.Begin();
  w.TapAt({-6, 0, -6});  // nothing there
  EXPECT_EQ(w.MissionStarts(), 0u);
  EXPECT_EQ(w.timer->timerRoutine, RoutineHandle{});
  w.Tap(lockedStack);
  EXPECT_EQ(w.log.Count("Started"), 1);
  EXPECT_EQ(w.MissionStarts(), 1u);
  EXPECT_TRUE(w.timer->IsRunning());
  EXPECT_EQ(w.levelManager->selectedStack.Get(), lockedStack) << "a tap without a move leaves it selected";
  w.Run(1);
  w.Tap(lockedStack);
  EXPECT_EQ(w.log.Count("Started"), 2) << "no move yet: the level starts again";
  EXPECT_EQ(w.MissionStarts(), 2u);
  w.Run(1);
  // Two runs of 1 s have passed since the first start, so a single clock reads about 2; one reset
  // by the second tap would read about 1.
  EXPECT_GT(w.timer->timeRemaining, 1.5f) << "the first clock goes on";
  const float budget = w.Active()->timer;
  w.Run(1);
  EXPECT_NEAR(budget - w.Active()->timer, 1, 0.02) << "one clock: the budget runs down in real time";
  // The start comes before the move within the same tap, so the tap that makes the first move
  // still logs a third start.
  w.Tap(plain);
  EXPECT_EQ(w.log.Count("Started"), 3);
  w.Tap(lockedStack);
  EXPECT_EQ(w.log.Count("Started"), 3) << "after the first move, never again";
  EXPECT_EQ(Analytics::Sent()[0].missionName, "Level 1");
}

TEST(LevelStart, EmptiedStackSinksHalfASecondAfterTheMove) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Blue, 2)});
  w.Begin();
  w.Tap(s);
  EXPECT_TRUE(s->floors.empty());
  auto* box = s->GetComponent<BoxCollider>();
  w.Frames(29);
  EXPECT_TRUE(box->enabled()) << "tappable until the sink begins";
  w.Frames(1);
  EXPECT_FALSE(box->enabled());
  w.Run(0.5);
  EXPECT_LT(s->transform().position().y, -1);
  EXPECT_NEAR(glm::degrees(glm::angle(s->transform().rotation())), 93, 1) << "turning as it sinks";
  w.Run(0.55);
  EXPECT_FALSE(s->object()->IsActiveSelf());
  EXPECT_TRUE(s->transform().parent()->object()->IsActiveSelf());
}

TEST(LevelStart, StackWithFloorsLeftDoesNotSink) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Blue, 1), Floor(PieceColor::Green, 1)});
  w.Begin();
  w.Tap(s);
  // Only the top floor, Green, has left. Two seconds cover the 0.5 s wait and the whole sinking,
  // had one begun.
  w.Run(2);
  EXPECT_TRUE(s->object()->IsActiveSelf());
  EXPECT_TRUE(s->GetComponent<BoxCollider>()->enabled());
}

TEST(LevelStart, ChargerStandPlacesItsNextStackAsTheEmptiedOneSinks) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {2, 0, 0}, {Floor(PieceColor::Blue, 1)});
  StackSpawner* extra = w.AddStack("Extra", {20, 0, 0}, {Floor(PieceColor::Blue, 2)});
  extra->showCoinsOnStart = false;
  auto* charger = w.engine.world().NewObject("Charger", &w.board->transform())->AddComponent<ChargerStack>();
  // The stand lists one stack as standing and one as waiting, and both stacks point back to it.
  // The swap brings Extra from x = 20 to the emptied place at x = 2.
  charger->activeStacks = {s};
  charger->extraStacks = {extra};
  s->chargerStack = charger;
  extra->chargerStack = charger;
  w.Begin();
  w.Tap(s);
  w.Frames(30);
  EXPECT_EQ(extra->transform().position(), Vec3(2, 0, 0)) << "placed at the start of the sinking";
  EXPECT_FALSE(s->GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(charger->activeStacks, (std::vector<Ref<StackSpawner>>{extra}));
  w.Run(0.3);
  w.Tap(extra);
  EXPECT_EQ(w.levelManager->moveCount, 2) << "the new stack can be tapped once charged";
}

}  // namespace
}  // namespace cr::puzzletest
