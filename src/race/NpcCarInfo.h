// NpcCarInfo: what a rival car was spawned as, its template's type and its paint; written
// once at the spawn over the template's values, read by the leaderboard.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "race/CarType.h"

namespace cr {

class NpcCarInfo : public Component {
 public:
  CarType carType = CarType::SUV;
  Color carColor{1, 1, 1, 1};
};

}  // namespace cr
