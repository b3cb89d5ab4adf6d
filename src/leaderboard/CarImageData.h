// CarImageData: one row of the results board's car picture table: the picture and the
// paint-layer picture shown for a rival of one car type.
#pragma once

#include <memory>

#include "platform/ui/Sprite.h"
#include "race/CarType.h"

namespace cr {

struct CarImageData {
  CarType carType = CarType::SUV;
  std::shared_ptr<Sprite> carImgBg;     // the car picture
  std::shared_ptr<Sprite> carImgColor;  // the paint layer, tinted with the rival's paint
};

}  // namespace cr
