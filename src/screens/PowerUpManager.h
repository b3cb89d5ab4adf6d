// PowerUpManager: the level's power-ups. So far only what the level-fail check needs:
// the power-up button it switches off, and the reveal event the screens answer.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "shell/Singleton.h"

namespace cr {

class Button;

class PowerUpManager : public Component, public Singleton<PowerUpManager> {
 public:
  int currLevel = 0;  // the active scene's build index, from the start step on
  Ref<Button> powerUpButton;
  Event<> powerUpRevealAction;

  void OnCreate() override;
  void Start() override;
};

}  // namespace cr
