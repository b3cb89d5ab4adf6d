// PowerUpsInfo: the base of a power-up button on the in-game screen: its control,
// picture, stock label and locked look. A derived button says what a press does.
#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cr {

class Button;
class Image;
class Sprite;
class Text;

class PowerUpsInfo : public Component {
 public:
  bool isLocked = false;  // written by the button's start; nothing reads it
  int powerUpCount = 0;   // the stock shown on the button; 0 while locked
  Ref<Button> powerUpButton;
  Ref<Image> powerUpImg;
  Ref<Text> powerUpCountText;
  std::shared_ptr<Sprite> lockSprite;
  Ref<Text> unlockCountText;

  // The press of the button; the base has no power-up to use.
  virtual void PowerUpAction() {}
};

}  // namespace cr
