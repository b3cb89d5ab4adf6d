// NirousInfo: one group of the older race controller's ring of rivals: the rival car,
// and how the player car lunges and tilts when that car is passed.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cr {

class Transform;

struct NirousInfo {
  Vec3 playMovePos{0, 0, 0};    // added to the player car's point for its lunge past this car
  Vec3 playerRotaion{0, 0, 0};  // Euler degrees added for the tilt of a boost on this group
  Ref<Transform> npcCarObject;  // the rival car
  Vec3 startPos{0, 0, 0};       // where the car stood at the race start; nothing reads it
};

}  // namespace cr
