// Level construction: trays from the level asset, their places and colours, the budgets
// 30, 18 and 12 s, the rivals per tray, the attempt counter, and tap input switching.
#include "PuzzleFixture.h"

#include "platform/render/Renderer.h"
#include "shell/GameManager.h"

namespace cr::puzzletest {
namespace {

TEST(LevelConstruction, TraysBudgetsAndPlaces) {
  PuzzleWorld w;
  w.Begin();
  LevelManager& lm = *w.levelManager;
  ASSERT_EQ(lm.mainTrays.size(), 3u);
  ASSERT_EQ(lm.secondaryTrays.size(), 2u);
  struct Case {
    float x;
    TrayColor color;
    float budget;
  };
  const Case cases[] = {{0, TrayColor::Red, 30}, {-4.5f, TrayColor::Blue, 18}, {-9, TrayColor::Green, 12}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Tray& t = *w.MainTray(i);
    EXPECT_FLOAT_EQ(t.transform().position().x, cases[i].x);
    EXPECT_FLOAT_EQ(t.transform().position().z, PuzzleWorld::MainTrayAt.z);
    EXPECT_EQ(t.trayColor, cases[i].color);
    EXPECT_EQ(t.glass->material()->GetColor("_BaseColor"), Palette[int(cases[i].color)]);
    EXPECT_NEAR(t.timer, cases[i].budget, 1e-4);
  }
  // Single precision in the authored order leaves the last budget a hair under 12.
  EXPECT_LT(w.MainTray(2)->timer, 12.0f);
  EXPECT_FLOAT_EQ(w.Holding(0)->transform().position().x, PuzzleWorld::HoldingTrayAt.x);
  EXPECT_FLOAT_EQ(w.Holding(1)->transform().position().x, PuzzleWorld::HoldingTrayAt.x + 0.85f);
  EXPECT_EQ(w.Active(), w.MainTray(0));
  EXPECT_TRUE(w.MainTray(0)->isActive);
  EXPECT_FLOAT_EQ(lm.bestTime, 60);
  EXPECT_FLOAT_EQ(lm.opponentsToCross, 16.0f / 3.0f);
}

// A second copy of a level manager (a scene that holds two) gets out of the way: it
// builds no trays, touches no counter or label, and leaves the first in charge.
TEST(LevelConstruction, SecondCopiesOfTheManagersDoNothing) {
  PuzzleWorld w;
  auto* game = w.engine.world().NewObject("Game")->AddComponent<GameManager>();
  Prefs::SetInt("Attemp No", 4);
  Object* copies = w.engine.world().NewObject("Copies");
  auto* level = copies->AddComponent<LevelManager>();
  level->levelScriptable = w.level;
  auto* race = copies->AddComponent<RaceManager>();
  race->totalPos = 3;
  race->playerPos = 2;
  // The copies may be gone after the first frame: hold them by handle only.
  const Ref<Object> copiesRef = copies;
  const Ref<LevelManager> levelRef = level;
  w.Begin();
  EXPECT_EQ(LevelManager::instance(), w.levelManager);
  EXPECT_EQ(RaceManager::instance(), w.race);
  EXPECT_TRUE(!levelRef || levelRef->mainTrays.empty());
  EXPECT_EQ(w.engine.world().FindComponents<Tray>().size(), 5u) << "3 main and 2 holding trays, once";
  EXPECT_EQ(Prefs::GetInt("Attemp No", 0), 5);
  EXPECT_EQ(game->attemptNo, 5);
  EXPECT_EQ(w.totalPosLabel->text, "/8");
  EXPECT_EQ(w.playerPosLabel->text, "5");
  w.Frames(1);
  EXPECT_FALSE(copiesRef) << "the copies destroy their own object";
}

TEST(LevelConstruction, AttemptCounterWaitsForTheGameManager) {
  PuzzleWorld w;
  Prefs::SetInt("Attemp No", 2);
  w.Begin();
  w.Run(0.5);
  EXPECT_EQ(Prefs::GetInt("Attemp No", 0), 2) << "nothing is stored while no game manager exists";
  auto* game = w.engine.world().NewObject("Game")->AddComponent<GameManager>();
  w.Run(0.15);
  EXPECT_EQ(Prefs::GetInt("Attemp No", 0), 3);
  EXPECT_EQ(game->attemptNo, 3);
}

TEST(LevelConstruction, InputSwitchesOnOnceAndOffAgain) {
  PuzzleWorld w;
  w.Begin();
  LevelManager& lm = *w.levelManager;
  EXPECT_TRUE(lm.IsInputOn()) << "the screens switch input on at the start";
  lm.SubscribeInput();
  EXPECT_EQ(w.input->Tap.Size(), 1u) << "a second switch-on adds no second subscription";
  lm.UnsubscribeInput();
  EXPECT_FALSE(lm.IsInputOn());
  lm.UnsubscribeInput();
  EXPECT_EQ(w.input->Tap.Size(), 0u);
}

TEST(LevelConstruction, SecondSwitchOnDoesNotRunATapTwice) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack 1", {0, 0, 0}, {Floor(PieceColor::Blue, 2)});
  w.Begin();
  w.levelManager->SubscribeInput();
  w.Tap(s);
  EXPECT_EQ(w.levelManager->moveCount, 1);
  EXPECT_EQ(w.Holding(0)->FreeSlotCount(), 1);
}

TEST(LevelConstruction, ExtraHoldingTraySlidesTheRowAndAddsOne) {
  PuzzleWorld w;
  w.Begin();
  const float x0 = PuzzleWorld::HoldingTrayAt.x;
  w.levelManager->AddSecondaryTray();
  w.Run(0.27);
  EXPECT_NEAR(w.Holding(0)->transform().position().x, x0 - 0.5f, 1e-4);
  EXPECT_NEAR(w.Holding(1)->transform().position().x, x0 + 0.35f, 1e-4);
  EXPECT_EQ(w.levelManager->secondaryTrays.size(), 2u);
  w.Run(0.1);
  ASSERT_EQ(w.levelManager->secondaryTrays.size(), 3u);
  EXPECT_NEAR(w.Holding(2)->transform().position().x, x0 + 1.2f, 1e-4);
}

}  // namespace
}  // namespace cr::puzzletest
