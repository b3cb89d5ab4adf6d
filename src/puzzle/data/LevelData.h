// LevelData and LevelsData: authored descriptions of levels (unlock art, tutorial note)
// that the game keeps with its level assets; no rule reads them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"
#include "puzzle/data/LevelScriptable.h"

namespace cr {

struct LevelData {
  std::shared_ptr<LevelScriptable> levelScriptable;
  bool hasUnlockable = false;
  std::shared_ptr<Sprite> unlockableImg;
  std::shared_ptr<Sprite> unlockableImgBG;
  std::string unlockableName;
  std::string tutInfo;
};

// An asset file listing levels ({"levels": [...]}).
struct LevelsData {
  std::vector<LevelData> levels;

  static std::shared_ptr<LevelsData> LoadFromFile(const std::string& fullPath);
};

}  // namespace cr
