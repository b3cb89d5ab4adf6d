/*
 * Turns a growing level counter into scene loads. The SDK's initialised event takes the stored or
 * authored counter and loads its scene. Later, LoadNextScene schedules LoadScene by name, which
 * raises and stores the counter, zeroes the attempt count and loads the scene that follows. Both
 * paths end in LoadLevelScene, so the check on the build index sits in one place.
 */
#include "shell/GameManager.h"

#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/Prefs.h"

namespace cr {

int GameManager::LevelSceneIndex(int level, int sceneCount) {
  // With one scene the divisor below would be zero.
  if (sceneCount < 2 || level < 0) return -1;
  // With 4 scenes, levels 0, 1 and 2 give scenes 1, 2 and 3, and level 3 wraps to scene 1; the
  // result is never 0, the boot scene.
  return level % (sceneCount - 1) + 1;
}

int GameManager::NextCount(int counter) { return counter < std::numeric_limits<int>::max() ? counter + 1 : counter; }

void GameManager::OnCreate() {
  // A second copy must leave before it subscribes, or one event would load the level scene twice.
  if (!ClaimInstance(this)) return;
  SceneManager::KeepAcrossSceneLoads(object());
  // Never removed: each raise of the event loads the current level scene.
  Sdk::Initialized().Add(this, &GameManager::LoadTheCurrentLevel);
}

void GameManager::OnQuit() {
  if (instance() == this) Prefs::Save();
}

void GameManager::LoadTheCurrentLevel() {
  if (!developerMode) levelNo = Prefs::GetInt(LevelNoKey, 0);
  // No level scene belongs to a negative counter: rather than keep the boot scene up for
  // good, the game starts over at the first level. The store is left as it is until the
  // next advance writes it.
  if (levelNo < 0) {
    Log::Warning("GameManager: the level counter " + std::to_string(levelNo) +
                 (developerMode ? " (authored)" : " (stored under \"LevelNo\")") + " is negative; level 0 loads");
    levelNo = 0;
  }
  LoadLevelScene(levelNo);
}

void GameManager::LoadNextScene() {
  // The check and the delayed call must use the same name, or a second press would queue another
  // advance.
  if (IsCallPending("LoadScene")) return;
  CallLater("LoadScene", NextSceneDelay);
}

void GameManager::SaveScene() {
  levelNo = NextCount(levelNo);
  Prefs::SetInt(LevelNoKey, levelNo);
}

void GameManager::LoadScene() {
  // Must come before the load, which uses levelNo as SaveScene leaves it.
  SaveScene();
  attemptNo = 0;
  Prefs::SetInt(AttemptNoKey, 0);
  LoadLevelScene(levelNo);
}

void GameManager::LoadLevelScene(int level) {
  SceneManager& scenes = SceneManager::Get();
  const int count = scenes.sceneCountInBuildSettings();
  const int index = LevelSceneIndex(level, count);
  if (index < 0) {
    Log::Error("GameManager: no level scene for level " + std::to_string(level) + " with " +
               std::to_string(count) + " scenes in the build list (it needs the boot scene, at least one level "
               "scene, and a level of 0 or more)");
    return;
  }
  Log::Info("GameManager: level " + std::to_string(level) + " loads scene " + std::to_string(index) + " (" +
            scenes.buildList()[size_t(index)] + ")");
  scenes.LoadScene(index);
}

struct GameManagerTypes {
  static void Register() {
    RegisterComponent<GameManager>("GameManager")
        .Field("levelNo", &GameManager::levelNo)
        .Field("attemptNo", &GameManager::attemptNo)
        .Field("developerMode", &GameManager::developerMode)
        .Field("defaultStartSceneIndex", &GameManager::defaultStartSceneIndex)
        .Field("levelData", &GameManager::levelData)
        .Method("LoadTheCurrentLevel", &GameManager::LoadTheCurrentLevel)
        .Method("LoadNextScene", &GameManager::LoadNextScene)
        .Method("SaveScene", &GameManager::SaveScene)
        .Method("LoadScene", &GameManager::LoadScene);
  }
};

CR_REGISTER_TYPES(GameManager) { GameManagerTypes::Register(); }

}  // namespace cr
