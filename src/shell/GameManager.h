// GameManager: boots the game from the SDK's initialised event, moves it from level to
// level, and holds the level and attempt counters that the rest of the game reads.
// Lives in the boot scene and survives every scene load.
#pragma once

#include "platform/scene/Component.h"
#include "puzzle/data/LevelData.h"
#include "shell/Singleton.h"

namespace cr {

class GameManager : public Component, public Singleton<GameManager> {
 public:
  static constexpr const char* LevelNoKey = "LevelNo";
  static constexpr const char* AttemptNoKey = "Attemp No";
  static constexpr float NextSceneDelay = 0.5f;

  int levelNo = 0;     // 0-based; keeps growing across the cycles of level scenes
  int attemptNo = 0;   // starts of the current level; raised by the level's start step
  bool developerMode = false;  // boot keeps the authored levelNo instead of the stored one
  LevelData levelData;         // authored, not read

  // The build index of the level scene for level counter `levelNo` with `sceneCount`
  // scenes in the build list (index 0 being the boot scene); -1 when there is no level
  // scene or the counter is negative.
  static int LevelSceneIndex(int levelNo, int sceneCount);
  // counter + 1, held at the largest int: a stored count near the limit never wraps to
  // a negative one.
  static int NextCount(int counter);
  // The level number a player sees for level counter `levelNo`: levelNo + 1, in a type
  // that holds it for every counter.
  static long long LevelNumber(int levelNo) { return static_cast<long long>(levelNo) + 1; }

  void OnCreate() override;
  void OnQuit() override;

  // Takes the level counter (stored, or authored in developer mode) and loads its scene;
  // a negative counter is reported and level 0 loads.
  void LoadTheCurrentLevel();
  // Half a second later the game advances to the next level. Presses while an advance
  // is pending are ignored, so a double tap on the next button cannot skip a level.
  void LoadNextScene();
  // levelNo + 1 (held at the largest int), stored under "LevelNo".
  void SaveScene();
  // Advances both counters and loads the next level scene.
  void LoadScene();

 private:
  friend struct GameManagerTypes;
  void LoadLevelScene(int level);

  int defaultStartSceneIndex = 1;  // authored, not read
};

}  // namespace cr
