// Tray completion: the landing wait, the flight onto the car, the queue moving up, the
// boost, the budget carried over, the pull of the next colour, and the win.
#include "PuzzleFixture.h"
#include "platform/testing/CaseName.h"

#include "platform/physics/Rigidbody.h"

namespace cr::puzzletest {
namespace {

// A level whose active main tray is one piece short, and a stack with that piece.
struct OneShort {
  explicit OneShort(PuzzleWorld::Options o = {}) : w(o) {
    stack = w.AddStack("Stack", {0, 0, 0}, {Floor(ToPieceColor(o.mainTrays[0].mainTrayColor), 1)});
    w.Begin();
    FillSlots(w, *w.Active(), 3, ToPieceColor(o.mainTrays[0].mainTrayColor));
  }
  PuzzleWorld w;
  StackSpawner* stack;
};

TEST(Completion, TrayFilledByAFirstPieceWaitsForItsLanding) {
  OneShort l;
  PuzzleWorld& w = l.w;
  Tray* tray = w.Active();
  Transform* car = w.levelManager->car.Get();
  w.Tap(l.stack);
  w.Frames(18);  // 0.3 s: tested at 0.2 s, but the piece is still landing
  EXPECT_EQ(w.Active(), tray);
  EXPECT_NE(tray->transform().parent(), car);
  w.Frames(4);  // landed 0.35 s after its jump began, a frame after the tap
  EXPECT_EQ(tray->transform().parent(), car);
  EXPECT_EQ(w.Active(), nullptr);
  EXPECT_EQ(w.Sounds("Woosh"), 1);
}

struct QueueMovesUpCase {
  const char* name;
  float budgetLeft;
};

class QueueMovesUp : public ::testing::TestWithParam<QueueMovesUpCase> {};

TEST_P(QueueMovesUp, AndTheNextTrayTakesOver) {
  const QueueMovesUpCase& c = GetParam();
  PuzzleWorld::Options o;
  o.totalPos = 12;
  o.playerPos = 8;
  OneShort l(o);
  PuzzleWorld& w = l.w;
  Tray* first = w.MainTray(0);
  Tray* second = w.MainTray(1);
  Tray* third = w.MainTray(2);
  FillSlots(w, *w.Holding(0), 2, PieceColor::Blue);
  first->timer = c.budgetLeft;
  w.Tap(l.stack);
  w.timer->StopTimer();  // keep the budgets where they are
  const float left = first->timer;
  w.Frames(22);  // the flight begins
  ASSERT_EQ(w.Active(), nullptr);
  w.Frames(15);  // 0.25 s on: the queue slides for 0.2 s
  EXPECT_NEAR(third->transform().position().x, -9, 0.05);
  w.Frames(13);
  EXPECT_NEAR(second->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(third->transform().position().x, -4.5f, 1e-4);
  EXPECT_EQ(w.levelManager->mainTrays.size(), 3u) << "the head leaves the queue at 0.5 s";
  w.Frames(2);
  ASSERT_EQ(w.levelManager->mainTrays.size(), 2u);
  EXPECT_EQ(w.Active(), second);
  EXPECT_EQ(w.race->targetPos, 6) << "ceil(16 / 3) = 6 rivals to pass";
  EXPECT_NEAR(second->timer, 18 + (c.budgetLeft > 0 ? left : 0), 1e-4);
  EXPECT_NEAR(third->timer, 12, 1e-4) << "a tray waiting in the queue keeps its budget";
  // Pieces of the new tray's colour jump over from the holding trays.
  EXPECT_EQ(second->FreeSlotCount(), 2);
  EXPECT_TRUE(w.Holding(0)->IsTrayEmpty());
  EXPECT_EQ(w.wins, 0);
  w.Run(1.6);
  EXPECT_EQ(w.race->playerPos, 2) << "the six places come within 1.5 s of the boost";
}

INSTANTIATE_TEST_SUITE_P(Cases, QueueMovesUp, ::testing::Values(QueueMovesUpCase{"budget left passes on", 3.4f}, QueueMovesUpCase{"a spent budget passes nothing", -0.5f}), test::NameOfCase());

TEST(Completion, LastTrayWinsAfterItsBoost) {
  PuzzleWorld::Options o;
  o.mainTrays = {{TrayColor::Red, 1}};
  OneShort l(o);
  PuzzleWorld& w = l.w;
  bool flagsDuringHandler = true;
  w.levelManager->winAction.Subscribe([&] {
    flagsDuringHandler = w.race->hasWon || w.race->end;
    Log::Info("win handler");
  });
  w.Tap(l.stack);
  w.Run(1.6);  // won at 0.85 s, then 16 rivals to pass, 1.5 / 16 s apart, up to first place
  EXPECT_EQ(w.wins, 1);
  EXPECT_FALSE(flagsDuringHandler) << "the race flags are set after the handlers ran";
  EXPECT_TRUE(w.race->hasWon);
  EXPECT_TRUE(w.race->end);
  EXPECT_EQ(w.Sounds("Woosh"), 0) << "the last tray leaves without it";
  EXPECT_EQ(w.Sounds("BoostUp"), 1);
  EXPECT_EQ(w.race->playerPos, 1);
  const std::vector<std::string> texts = w.log.Texts();
  auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
  EXPECT_LT(at("win handler"), at("level complete"));
  EXPECT_EQ(w.Active(), nullptr);
  // A running clock keeps counting after the win.
  EXPECT_TRUE(w.timer->IsRunning());
}

TEST(Completion, FlightOntoTheCarAndTheRelease) {
  OneShort l;
  PuzzleWorld& w = l.w;
  Transform& car = *w.levelManager->car;
  car.SetEulerAngles({0, 90, 0});
  Tray* tray = w.Active();
  w.Tap(l.stack);
  w.Frames(22);
  ASSERT_EQ(tray->transform().parent(), &car);
  w.Frames(27);  // 0.45 s into the flight
  EXPECT_NEAR(glm::length(tray->transform().localPosition()), 0, 1e-4);
  EXPECT_NEAR(std::abs(glm::dot(tray->transform().rotation(), car.rotation())), 1, 1e-4);
  EXPECT_GT(tray->transform().localScale().x, 0);
  w.Frames(30);  // 0.95 s
  EXPECT_NEAR(tray->transform().localScale().x, 0, 1e-4);
  Rigidbody* body = tray->trayRB.Get();
  EXPECT_TRUE(body->isKinematic);
  w.Frames(34);  // 1.5 s
  EXPECT_FALSE(body->isKinematic);
  EXPECT_NEAR(body->velocity.x, 5, 0.2) << "pushed along the car's forward";
  EXPECT_NEAR(body->velocity.z, 0, 1e-3);
}

TEST(Completion, MoveWhileTheTrayChangesGoesToHoldingTraysAndNeverFails) {
  PuzzleWorld::Options o;
  o.holdingTrays = 1;
  OneShort l(o);
  PuzzleWorld& w = l.w;
  StackSpawner* other = w.AddStack("Other", {3, 0, 0}, {Floor(PieceColor::Blue, 3)});
  w.Frames(1);
  w.Tap(l.stack);
  w.Frames(23);
  ASSERT_EQ(w.Active(), nullptr);
  w.Tap(other);
  EXPECT_EQ(w.Holding(0)->FreeSlotCount(), 0);
  EXPECT_EQ(w.levelManager->moveCount, 2);
  w.Run(1);
  EXPECT_EQ(w.fails, 0) << "the check had no tray to test";
  EXPECT_EQ(w.MainTray(0)->FreeSlotCount(), 1) << "the Blue tray took the Blue pieces";
}

}  // namespace
}  // namespace cr::puzzletest
