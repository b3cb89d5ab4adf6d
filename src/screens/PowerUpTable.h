// The power-up unlock table: one row per power-up, a row's index being the power-up's
// index. Authored as data (assets/data/*.json) and read by PowerUpManager.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cr {

class Sprite;

struct PowerUpUnlockData {
  int unlockCount = 0;  // build index from which the power-up is unlocked; its pop-up shows there
  std::shared_ptr<Sprite> powerUpSprite;
  std::string powerUpTut;
};

struct PowerUpTable {
  std::vector<PowerUpUnlockData> powerUpUnlockDatas;

  // Throws SceneError naming the file and the bad value.
  static std::shared_ptr<PowerUpTable> LoadFromFile(const std::string& fullPath);
};

}  // namespace cr
