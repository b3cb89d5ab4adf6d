// PowerUpManager: the power-up unlock table by build index, the unlock pop-up it raises and
// fills, and the power-up button the level-fail check switches off.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "screens/PowerUpTable.h"
#include "shell/Singleton.h"

namespace cr {

class Button;
class Image;
class Object;
class Text;

class PowerUpManager : public Component, public Singleton<PowerUpManager> {
 public:
  std::shared_ptr<PowerUpTable> unlockTable;  // when set, its rows replace the authored list on creation
  std::vector<PowerUpUnlockData> powerUpUnlockDatas;
  int currLevel = 0;  // the active scene's build index, from the start step on
  Ref<Button> powerUpButton;
  Event<> powerUpRevealAction;

  void OnCreate() override;
  void Start() override;

  // Whether row i's power-up is unlocked on this scene (false for a row not in the table).
  bool CheckIfUnlocked(int i) const;
  // On a power-up's unlock scene raises powerUpRevealAction; true there.
  bool ShouldReveal();
  // The row that unlocks on this scene, or -1.
  int GetUnlockedPowerUpCount() const;
  // Fills and shows the pop-up for the power-up that unlocks on this scene; with no
  // such power-up it does nothing.
  void SetPowerUpUnlockPanel(Ref<Object> panel, Ref<Text> tutorialText, Ref<Image> powerUpImage);

  // Makes the live manager's button non-interactable: a lost level takes no power-up,
  // which would spend the stock on it. Nothing without a manager or a button.
  static void SwitchButtonOff();
};

}  // namespace cr
