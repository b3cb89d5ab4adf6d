// LevelScriptable: the level asset (assets/levels/*.level.json). LevelManager builds the
// trays and their budgets from it, and every stack takes its palette.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Template.h"
#include "puzzle/data/MainTrayData.h"

namespace cr {

struct LevelScriptable {
  float bestTime = 0;  // the level's target time in seconds
  std::shared_ptr<Template> piecePrefab;          // not read: stacks carry their own
  std::shared_ptr<Template> floorPrefab;          // not read: stacks carry their own
  std::shared_ptr<Template> mainTrayPrefab;       // its pose is the head of the queue
  std::shared_ptr<Template> secondaryTrayPrefab;  // its pose is the first holding tray's
  std::vector<Color> colors;                      // palette: entry v colours value v
  std::vector<MainTrayData> mainTraydata;         // queue order, head first
  int secondaryTrayCount = 0;

  // The file holds the fields as one JSON object. Throws SceneError naming the file and
  // the bad value.
  static std::shared_ptr<LevelScriptable> LoadFromFile(const std::string& fullPath);
};

}  // namespace cr
