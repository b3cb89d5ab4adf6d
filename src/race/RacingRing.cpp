// RacingManager's ring: the nitrous and the pull-back that turn it, and the boost
// routines that run them a second apart.
#include "platform/render/Animator.h"
#include "platform/render/MeshOutline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "race/CarMovement.h"
#include "race/RacingManager.h"

namespace cr {

namespace {
const Vec3 FinishLineOffset{0, 0, 0.2f};  // just across the player's lane
}

void RacingManager::SlideIntoSlot(int group) {
  Ref<RacingManager> self = this;
  // The movers wait for the car coming into the slot ahead.
  Tweens::DoMove(*CarOf(group), carMidPosition->position(), carBackMovementDelay)
      .SetEase(Ease::Linear)
      .OnComplete([self] {
        if (self) self->SetCarMovementsEnabled(true);
      });
}

void RacingManager::Lunge(const Vec3& offset, bool boosted) {
  Ref<RacingManager> self = this;
  Tweens::DoMove(*playerCar, playerCar->position() + offset, playMoveDelay)
      .SetEase(Ease::Linear)
      .OnComplete([self, boosted] {
        if (!self || !self->playerCar) return;
        RacingManager& r = *self;
        Tweens::DoMove(*r.playerCar, r.playerStartPos, r.playMoveDelay).SetEase(Ease::Linear);
        Tweens::DoRotate(*r.playerCar, r.playerStartRotaion, r.playRotateDelay).SetEase(Ease::Linear);
        if (!boosted) return;
        if (r.playerCarAnimator) r.playerCarAnimator->SetBool("MoveTireFast", false);
        if (r.playerBoostarticleSystem) r.playerBoostarticleSystem->Stop();
      });
}

void RacingManager::AddNitrous() {
  if (!ReadyFor("AddNitrous")) return;
  const int groups = int(nitrousInfo.size());
  const int g = currentGroup;
  const int next = g + 1 < groups ? g + 1 : 0;
  SetCarMovementsEnabled(false);
  if (playerBoostarticleSystem) playerBoostarticleSystem->Play();
  playerCarAnimator->SetBool("MoveTireFast", true);

  Lunge(nitrousInfo[size_t(g)].playMovePos, true);

  Ref<RacingManager> self = this;
  Tweens::DoMove(*CarOf(g), carBackPosition->position(), carBackMovementDelay)
      .SetEase(Ease::Linear)
      .OnComplete([self] {
        if (!self || !self->carFrontPosition) return;
        // The group is read now: the one before it is the car just passed, unless
        // another call has turned the ring meanwhile.
        const RacingManager& r = *self;
        const int before = r.currentGroup == 0 ? int(r.nitrousInfo.size()) - 1 : r.currentGroup - 1;
        if (Transform* car = r.CarOf(before)) car->SetPosition(r.carFrontPosition->position());
      });
  SlideIntoSlot(next);

  if (end) {
    endCheckPoint->object()->SetActive(true);
    Tweens::DoMove(*endCheckPoint, playerStartPos + FinishLineOffset, carBackMovementDelay)
        .SetEase(Ease::Linear);
    // The flames and fast wheels are already on from the start of this nitrous.
    for (int other = 0; other < groups; ++other)
      if (other != g) CarOf(other)->object()->SetActive(false);
    CallLater("DisableRoadAnimator", DriveOffDelay);
  }
  ChangePlayerPositionUI(1);
  currentGroup = next;
}

void RacingManager::ReduceCarPosition() {
  if (!ReadyFor("ReduceCarPosition")) return;
  const int groups = int(nitrousInfo.size());
  const int g = currentGroup;
  // The ring turns back by one: the car behind the current one passes the player into
  // the slot ahead, and the current car pulls away to the front. With two groups that
  // is the car of the other group both ways.
  const int previous = g == 0 ? groups - 1 : g - 1;
  SetCarMovementsEnabled(false);

  Lunge(nitrousInfo[size_t(previous)].playMovePos, false);  // the flames and wheels are left alone

  CarOf(previous)->SetPosition(carBackPosition->position());
  Tweens::DoMove(*CarOf(g), carFrontPosition->position(), carBackMovementDelay).SetEase(Ease::Linear);
  SlideIntoSlot(previous);
  ChangePlayerPositionUI(-1);
  currentGroup = previous;
}

Routine RacingManager::BoostUp(int increaseCount) {
  if (carsMoving) co_await WaitUntil([this] { return !carsMoving; });
  if (!ReadyFor("BoostUp")) co_return;
  carsMoving = true;
  if (carOutLine) {
    carOutLine->SetEnabled(true);
    carOutLine->width = BoostOutlineWidth;
  }
  Ref<MeshOutline> outline = carOutLine;
  const Vec3 tilt = playerCar->eulerAngles() + nitrousInfo[size_t(currentGroup)].playerRotaion;
  Tweens::DoRotate(*playerCar, tilt, playRotateDelay).SetEase(Ease::Linear).OnComplete([outline] {
    if (outline) outline->width = 0;  // stays enabled
  });
  for (int i = 0; i < increaseCount; ++i) {
    AddNitrous();
    co_await WaitSeconds(NitrousInterval);
    // So the boost's last step plays the finish.
    if (hasWon && i == increaseCount - 2) end = true;
  }
  carsMoving = false;
}

Routine RacingManager::BoostDown(int decreaseCount) {
  for (int i = 0; i < decreaseCount; ++i) {
    ReduceCarPosition();
    co_await WaitSeconds(NitrousInterval);
  }
}

}  // namespace cr
