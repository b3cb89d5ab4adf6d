// RankUIData: one row of the results board, the parts a result writes: name, position,
// car picture and paint layer, finish time, highlight and the floating row's outline.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cr {

class Image;
class Text;

class RankUIData : public Component {
 public:
  Ref<Text> playerName;
  Ref<Text> positionTxt;  // its colour marks the player (yellow) and eliminated places (red)
  Ref<Image> carImage;
  Ref<Text> finishTimeTxt;
  Ref<Image> selectionBg;
  Ref<Image> redOutlineImg;  // hidden in the template; shown on an eliminated player's floating row
  Ref<Image> eleminatedImg;  // kept for the row's look; nothing switches it
  Ref<Image> carColorImg;    // the paint layer over the car picture
};

}  // namespace cr
