/*
 * Builds the looping drift of a car from waits and linear moves, and pauses it when the component
 * is disabled. RaceManager's boost disables the component so that the drift does not compete with
 * the swerve for the car's position, then enables it and calls StartMoveSequence once the car is
 * back at its driving point.
 */
#include "race/CarMovement.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "race/RaceManager.h"

namespace cr {

void CarMovement::StartMoveSequence() {
  RaceManager* race = RaceManager::instance();
  if (!race || !race->playerCar) {
    Log::Error("CarMovement at " + object()->Path() + ": no RaceManager with a playerCar to wobble around");
    return;
  }
  startPos = race->playerCar->transform().position();
  SequenceRef sequence = Tweens::NewSequence();
  continuousCarMovementSequence = sequence;
  const Vec3 p = transform().position();
  // With p at x 0 and movementPos at x 0.2, the car goes to -0.2, then 0.2, then startPos.
  for (const Vec3& to : {p - movementPos, p + movementPos, startPos}) {
    // The duration is drawn before the wait.
    const float duration = Random::Range(continuousDelayMin, continuousDelayMax);
    const float wait = Random::Range(continuousWaitTimeMin, continuousWaitTimeMax);
    sequence.AppendInterval(wait);
    sequence.Append(Tweens::DoMove(transform(), to, duration).SetEase(Ease::Linear));
  }
  // Waits and durations were drawn while building, so every loop repeats the same ones; new values
  // need a new sequence.
  sequence.SetLoops(-1, LoopType::Restart);
}

void CarMovement::OnDisable() { continuousCarMovementSequence.Pause(); }

CR_REGISTER_TYPES(CarMovement) {
  RegisterComponent<CarMovement>("CarMovement")
      .Field("isNpCar", &CarMovement::isNpCar)
      .Field("movementPos", &CarMovement::movementPos)
      .Field("startContinuousDelayMin", &CarMovement::startContinuousDelayMin)
      .Field("startContinuousDelayMax", &CarMovement::startContinuousDelayMax)
      .Field("continuousDelayMin", &CarMovement::continuousDelayMin)
      .Field("continuousDelayMax", &CarMovement::continuousDelayMax)
      .Field("continuousWaitTimeMin", &CarMovement::continuousWaitTimeMin)
      .Field("continuousWaitTimeMax", &CarMovement::continuousWaitTimeMax)
      .Method("StartMoveSequence", &CarMovement::StartMoveSequence);
}

}  // namespace cr
