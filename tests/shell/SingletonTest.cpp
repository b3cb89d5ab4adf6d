// The managers' `instance` belongs to the engine whose world holds them: a second engine
// in the same process has its own, and the first engine's comes back as it was.
#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "platform/testing/Harness.h"
#include "shell/GameManager.h"

namespace cr {
namespace {

GameManager* NewGameManager(testing::Harness& h, int levelNo) {
  auto* game = h.world().NewObject("GameManager")->AddComponent<GameManager>();
  game->levelNo = levelNo;
  return game;
}

TEST(SingletonTest, EachEngineHasItsOwnInstance) {
  testing::Harness first;
  GameManager* firstGame = NewGameManager(first, 3);
  ASSERT_EQ(GameManager::instance(), firstGame);
  {
    testing::Harness second;
    EXPECT_EQ(GameManager::instance(), nullptr) << "a new engine has none";
    GameManager* secondGame = NewGameManager(second, 8);
    EXPECT_EQ(GameManager::instance(), secondGame) << "not a second copy of the first engine's";
    EXPECT_NE(second.Find("GameManager"), nullptr);
  }
  EXPECT_EQ(GameManager::instance(), firstGame);
  EXPECT_EQ(GameManager::instance()->levelNo, 3);
}

}  // namespace
}  // namespace cr
