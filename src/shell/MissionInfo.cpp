/*
 * Derives the mission fields from plain values in For, while Current collects those values from
 * the running game and Event copies the result into the analytics type.
 */
#include "shell/MissionInfo.h"

#include <string>

#include "platform/loop/Engine.h"
#include "platform/scene/World.h"
#include "shell/FeatureLevel.h"
#include "shell/GameManager.h"

namespace cr {

MissionInfo MissionInfo::For(int levelNo, int attemptNo, bool hasNewFeature) {
  MissionInfo m;
  m.isTutorial = levelNo == 0 || hasNewFeature;
  // Level 0 wins over the feature check, so a first level that also unlocks something is still the
  // gameplay tutorial.
  m.missionType = levelNo == 0 ? "Gameplay Tutorial" : hasNewFeature ? "New Freature Tutorial" : "Normal";
  m.missionId = std::to_string(GameManager::LevelNumber(levelNo));
  m.missionName = "Level " + m.missionId;
  m.attemptNo = attemptNo;
  return m;
}

MissionInfo MissionInfo::Current() {
  const GameManager* game = GameManager::instance();
  bool feature = false;
  if (Engine* engine = Engine::Current()) {
    // A disabled new-feature manager still knows its scene.
    if (auto* source = engine->world().FindComponent<FeatureLevel>(true)) feature = source->HasNewFeature();
  }
  // Without a game manager both counters read 0, which describes "Level 1".
  return For(game ? game->levelNo : 0, game ? game->attemptNo : 0, feature);
}

MissionEvent MissionInfo::Event(MissionEventKind kind) const {
  return MissionEvent{kind, isTutorial, missionType, missionName, missionId, attemptNo};
}

}  // namespace cr
