// ExtraSecondaryTray: the "+1 TRAY" button: shows the stored stock of extra holding trays and
// adds one to the running level per press, at most twice per level.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/loop/Routine.h"
#include "screens/PowerUpsInfo.h"

namespace cr {

class ExtraSecondaryTray : public PowerUpsInfo {
 public:
  static constexpr const char* StockKey = "ExtraHolderCount";
  static constexpr int StockDefault = 1;  // a player who never used one has one
  static constexpr int PowerUpLimit = 2;

  int unlockCount = 0;                    // the level shown on the locked button
  int unlockIndex = 0;                    // this power-up's row of the unlock table
  std::shared_ptr<Sprite> powerUpSprite;  // the picture while unlocked
  // The button's colour once it can add no more trays in this level (no stock left, or
  // both uses made), so a spent button does not look ready.
  Color spentColor{0.62f, 0.66f, 0.74f, 1};

  void Start() override;
  void PowerUpAction() override;

  int usesThisLevel() const { return currLimit_; }
  static std::string CountText(int count) { return "+" + std::to_string(count); }
  static std::string LockedText(int level) { return "level " + std::to_string(level); }

 private:
  Routine ShowLockState();
  void ShowLocked();
  void ShowUnlocked();
  void ShowCount();
  void ShowSpentWhenUsedUp();

  int powerUpLimit_ = PowerUpLimit;
  int currLimit_ = 0;
};

}  // namespace cr
