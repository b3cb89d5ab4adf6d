// PowerUpManager: the level's power-ups. So far only what the level-fail check and the
// screens need: the power-up button the check switches off, the reveal event the
// screens answer, and the filler of the reveal pop-up. It has no unlock table yet, so
// it reveals nothing.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "shell/Singleton.h"

namespace cr {

class Button;
class Image;
class Object;
class Text;

class PowerUpManager : public Component, public Singleton<PowerUpManager> {
 public:
  int currLevel = 0;  // the active scene's build index, from the start step on
  Ref<Button> powerUpButton;
  Event<> powerUpRevealAction;

  void OnCreate() override;
  void Start() override;

  // Fills and shows the pop-up for the power-up that unlocks on this scene; with no
  // such power-up it does nothing.
  void SetPowerUpUnlockPanel(Ref<Object> panel, Ref<Text> tutorialText, Ref<Image> powerUpImage);
};

}  // namespace cr
