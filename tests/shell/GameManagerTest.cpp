// Boot and level loading: the scene chosen over the cycle, developer mode, first launch,
// the counters on advance, and a second GameManager or AudioManager in a level scene.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"
#include "ShellFixture.h"

namespace cr::test {
namespace {

TEST(LevelSceneIndex, CyclesThroughTheLevelScenesAndNeverTheBootScene) {
  struct Case {
    int level, sceneCount, index;
  };
  const Case cases[] = {
      {0, 5, 1}, {1, 5, 2}, {2, 5, 3}, {3, 5, 4}, {4, 5, 1}, {5, 5, 2}, {7, 5, 4}, {8, 5, 1},
      {0, 2, 1}, {1, 2, 1}, {7, 2, 1},
      // Undefined without a level scene, and for a negative authored counter.
      {0, 1, -1}, {0, 0, -1}, {-1, 5, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameManager::LevelSceneIndex(c.level, c.sceneCount), c.index)
        << "level " << c.level << " with " << c.sceneCount << " scenes";
}

class GameManagerTest : public ShellTest {
 protected:
  // Boots the fixture's scene 0 and runs a frame, as the program does before the SDK is up.
  GameManager& BootScene(const std::string& fixture) {
    Boot(fixture);
    h().LoadBuildList();
    EXPECT_TRUE(h().scenes().LoadSceneNow(0));
    h().Step();
    GameManager* game = GameManager::instance();
    EXPECT_NE(game, nullptr);
    return *game;
  }
  // The SDK reports that it is up; the level scene loads at the end of the next frame.
  void SdkUp() {
    Sdk::RaiseInitialized();
    h().Step();
  }
  int Scene() { return h().scenes().activeBuildIndex(); }
};

TEST_F(GameManagerTest, BootAndOneAdvance) {
  struct Case {
    const char* what;
    const char* fixture;
    std::optional<int> stored;  // "LevelNo" before boot
    std::optional<int> developerLevel;
    int bootScene, bootLevel;
    std::optional<int> storedAfterBoot;
    int nextScene, nextLevel, storedAfterAdvance;
    bool warns;  // the boot reports a stored counter it cannot load
  };
  const Case cases[] = {
      {"first launch", "cycle5", std::nullopt, std::nullopt, 1, 0, std::nullopt, 2, 1, 1, false},
      {"stored 7, five scenes", "cycle5", 7, std::nullopt, 4, 7, 7, 1, 8, 8, false},
      {"developer mode 3 over a stored 9", "cycle5", 9, 3, 4, 3, 9, 1, 4, 4, false},
      {"stored 5, two scenes", "cycle2", 5, std::nullopt, 1, 5, 5, 1, 6, 6, false},
      // The counter holds at the largest int rather than wrapping to a negative level.
      {"stored at the limit", "cycle5", INT_MAX, std::nullopt, 4, INT_MAX, INT_MAX, 4, INT_MAX, INT_MAX, false},
      // A negative stored counter has no level scene: level 0 loads instead of none.
      {"stored negative", "cycle5", -1, std::nullopt, 1, 0, -1, 2, 1, 1, true},
      {"stored far below 0", "cycle5", INT_MIN, std::nullopt, 1, 0, INT_MIN, 2, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::DeleteAll();
    if (c.stored) Prefs::SetInt("LevelNo", *c.stored);
    Sdk::Reset();
    GameManager& game = BootScene(c.fixture);
    if (c.developerLevel) {
      game.developerMode = true;
      game.levelNo = *c.developerLevel;
    }
    SdkUp();
    EXPECT_EQ(Scene(), c.bootScene);
    EXPECT_EQ(game.levelNo, c.bootLevel);
    EXPECT_EQ(Prefs::HasKey("LevelNo"), c.storedAfterBoot.has_value());
    if (c.storedAfterBoot) {
      EXPECT_EQ(Prefs::GetInt("LevelNo"), *c.storedAfterBoot);
    }
    EXPECT_TRUE(h().log().Contains("GameManager: level " + std::to_string(c.bootLevel) + " loads scene " +
                                   std::to_string(c.bootScene) + " (scenes/level_" + std::to_string(c.bootScene) +
                                   ".scene.json)"));
    const auto& lines = h().log().Lines();
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                          [](const LogLine& l) {
                            return l.level == LogLevel::Warning && l.text.find("\"LevelNo\"") != std::string::npos;
                          }),
              c.warns);

    game.LoadNextScene();
    h().RunSeconds(0.6);
    EXPECT_EQ(Scene(), c.nextScene);
    EXPECT_EQ(game.levelNo, c.nextLevel);
    EXPECT_EQ(Prefs::GetInt("LevelNo", -1), c.storedAfterAdvance);
  }
}

TEST_F(GameManagerTest, TheBootSceneStaysUpUntilTheSdkIsInitialised) {
  BootScene("cycle5");
  h().RunSeconds(2);
  EXPECT_EQ(Scene(), 0);
  SdkUp();
  EXPECT_EQ(Scene(), 1);
}

TEST_F(GameManagerTest, AdvanceResetsTheAttemptCounterHalfASecondLater) {
  Prefs::SetInt("LevelNo", 2);
  GameManager& game = BootScene("cycle5");
  SdkUp();
  Prefs::SetInt("Attemp No", 3);
  game.attemptNo = 3;

  game.LoadNextScene();
  h().RunSeconds(0.4);
  EXPECT_EQ(game.levelNo, 2);
  EXPECT_EQ(game.attemptNo, 3);
  EXPECT_EQ(Prefs::GetInt("Attemp No"), 3);
  EXPECT_EQ(Scene(), 3);

  h().RunSeconds(0.2);
  EXPECT_EQ(game.levelNo, 3);
  EXPECT_EQ(game.attemptNo, 0);
  EXPECT_TRUE(Prefs::HasKey("Attemp No"));
  EXPECT_EQ(Prefs::GetInt("Attemp No", -1), 0);
  EXPECT_EQ(Scene(), 4);
}

// Two presses of the next button inside the half second would skip a level: the second
// press is ignored while the first advance is pending.
TEST_F(GameManagerTest, ADoublePressOnNextAdvancesOnce) {
  GameManager& game = BootScene("cycle5");
  SdkUp();
  game.LoadNextScene();
  h().RunSeconds(0.2);
  game.LoadNextScene();
  h().RunSeconds(1.5);
  EXPECT_EQ(game.levelNo, 1);
  EXPECT_EQ(Prefs::GetInt("LevelNo"), 1);
  EXPECT_EQ(Scene(), 2);

  // Once that advance is done, the next level's button works again.
  game.LoadNextScene();
  h().RunSeconds(0.6);
  EXPECT_EQ(game.levelNo, 2);
  EXPECT_EQ(Scene(), 3);
}

// With the shipped levels, whose start step counts the attempt: a retry reloads the scene
// and the count goes on rising; moving on reads 0 until the next level starts, then 1.
TEST_F(GameManagerTest, AttemptsRiseOnRetryAndStartAgainAtOneOnTheNextLevel) {
  GameManager& game = BootScene("");
  SdkUp();
  h().RunSeconds(0.2);
  EXPECT_EQ(game.attemptNo, 1);
  EXPECT_EQ(Prefs::GetInt("Attemp No"), 1);

  const int level = Scene();
  h().scenes().LoadScene(level);  // what the retry button does
  h().RunSeconds(0.2);
  EXPECT_EQ(Scene(), level);
  EXPECT_EQ(game.attemptNo, 2);
  EXPECT_EQ(Prefs::GetInt("Attemp No"), 2);

  game.LoadNextScene();
  ASSERT_TRUE(h().RunUntil([&] { return Scene() != level; }, 1.0));
  EXPECT_EQ(game.attemptNo, 0) << "the frame the next level loads";
  EXPECT_EQ(Prefs::GetInt("Attemp No", -1), 0);
  h().RunSeconds(0.2);
  EXPECT_EQ(game.attemptNo, 1);
  EXPECT_EQ(Prefs::GetInt("Attemp No"), 1);
  EXPECT_EQ(game.levelNo, 1);
}

// A stored attempt count at the limit stays there when the level starts again.
TEST_F(GameManagerTest, AnAttemptCountAtTheLimitDoesNotWrap) {
  GameManager& game = BootScene("");
  SdkUp();
  Prefs::SetInt("Attemp No", INT_MAX);
  h().scenes().LoadScene(Scene());  // a retry
  h().RunSeconds(0.2);
  EXPECT_EQ(game.attemptNo, INT_MAX);
  EXPECT_EQ(Prefs::GetInt("Attemp No"), INT_MAX);
}

// An advance whose write failed (the data folder was gone) reaches the disk when the
// program quits.
TEST_F(GameManagerTest, QuittingFlushesTheStore) {
  const std::filesystem::path file = data_ / "later" / "prefs.json";
  Prefs::Open(file);
  GameManager& game = BootScene("cycle5");
  SdkUp();
  game.LoadNextScene();
  h().RunSeconds(0.6);
  ASSERT_EQ(Prefs::GetInt("LevelNo"), 1);
  ASSERT_FALSE(std::filesystem::exists(file));

  std::filesystem::create_directories(file.parent_path());
  h().engine().Quit();
  std::ifstream in(file);
  ASSERT_TRUE(in) << "nothing written on quit";
  const nlohmann::json saved = nlohmann::json::parse(in);
  EXPECT_EQ(saved.value("LevelNo", -1), 1);
  EXPECT_EQ(saved.value("Attemp No", -1), 0);
}

TEST_F(GameManagerTest, SecondManagersInALevelSceneGoAndChangeNothing) {
  Prefs::SetInt("LevelNo", 1);  // loads level_2, which holds a second GameManager and AudioManager
  GameManager& game = BootScene("cycle5");
  AudioManager* audio = AudioManager::instance();
  ASSERT_NE(audio, nullptr);
  SdkUp();
  ASSERT_EQ(Scene(), 2);
  h().Step();

  EXPECT_EQ(GameManager::instance(), &game);
  EXPECT_EQ(game.levelNo, 1);
  EXPECT_EQ(game.attemptNo, 0);
  EXPECT_FALSE(game.developerMode);
  EXPECT_EQ(Sdk::Initialized().Size(), 1u);
  EXPECT_EQ(h().Find("Second GameManager"), nullptr);
  EXPECT_NE(h().Find("GameManager"), nullptr);

  EXPECT_EQ(AudioManager::instance(), audio);
  EXPECT_EQ(h().Find("Second AudioManager"), nullptr);
  EXPECT_EQ(h().world().FindComponents<AudioSource>(true).size(), 2u);
  EXPECT_EQ(audio->sounds.size(), 2u);
}

}  // namespace
}  // namespace cr::test
