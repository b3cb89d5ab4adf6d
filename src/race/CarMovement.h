// CarMovement: the player car's idle wobble between boosts, a looping drift to its point
// minus movementPos, plus movementPos, and back. Disabling it pauses the wobble built
// last; only StartMoveSequence starts one again.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenRef.h"

namespace cr {

class CarMovement : public Component {
 public:
  bool isNpCar = false;  // nothing reads it
  Vec3 movementPos{0, 0, 0};
  float startContinuousDelayMin = 0;  // nothing reads the two start delays
  float startContinuousDelayMax = 0;
  float continuousDelayMin = 0;  // the range of each wobble move's duration, seconds
  float continuousDelayMax = 0;
  float continuousWaitTimeMin = 0;  // the range of the wait before each move, seconds
  float continuousWaitTimeMax = 0;
  SequenceRef continuousCarMovementSequence;

  // Builds and plays a new endless wobble from where the car stands. One built before
  // is left as it is: it keeps looping unless it was paused.
  void StartMoveSequence();

  void OnDisable() override;

 private:
  Vec3 startPos{0, 0, 0};  // the player car's point when the wobble was built
};

}  // namespace cr
