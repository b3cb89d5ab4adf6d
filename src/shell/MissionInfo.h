// MissionInfo: the arguments of the analytics mission events (started, completed,
// failed), worked out in one place from the level counter, the attempt counter and
// whether the scene unlocks a feature.
#pragma once

#include <string>

#include "platform/sdk/Analytics.h"

namespace cr {

struct MissionInfo {
  bool isTutorial = false;  // level 0, or a level that unlocks a feature
  std::string missionType;  // "Gameplay Tutorial", "New Freature Tutorial" or "Normal"
  std::string missionName;  // "Level " + (levelNo + 1)
  std::string missionId;    // levelNo + 1, as text
  int attemptNo = 0;

  static MissionInfo For(int levelNo, int attemptNo, bool hasNewFeature);
  // From GameManager::instance() and the scene's FeatureLevel component, if any.
  static MissionInfo Current();

  MissionEvent Event(MissionEventKind kind) const;
  void Send(MissionEventKind kind) const { Analytics::Send(Event(kind)); }
};

}  // namespace cr
