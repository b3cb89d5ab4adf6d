// RaceManager's passing and pull-back runs: the routines that move the rivals past the
// player, a place at a time.
#include <algorithm>

#include "platform/core/Random.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tweens.h"
#include "race/RaceManager.h"

namespace cr {

Vec3 RaceManager::DrawLane() {
  const int r = Random::Range(0, 3);
  return Vec3(0, 0, r == 0 ? 0 : LaneOffset);
}

Routine RaceManager::MoveCars(std::vector<Ref<Object>>& cars, Vec3 farPoint, Vec3 behindPoint) {
  isCoroutineRunning = true;
  bool stopped = false;  // left from inside a pass, by first place or the target reached
  while (!stopped && currPos < targetPos && !end) {
    float duration = PassDuration;
    const float interval = PassDuration / float(targetPos - currPos);
    int i = currPos;
    for (; i < targetPos && i < int(cars.size()); ++i) {
      if (Object* car = cars[i].Get()) {
        car->SetActive(true);
        const Vec3 lane = DrawLane();
        // The rival waiting in the slot ahead starts from where it stands.
        if (i != 0) car->transform().SetPosition(farPoint + lane);
        Tweens::DoMove(car->transform(), behindPoint + lane, duration).SetEase(Ease::Linear);
      }
      co_await WaitSeconds(interval);
      ChangePlayerPositionUI(1);
      duration -= interval;
      ++currPos;
      // Read before the tween just started has moved the position: the car after the
      // one that brings the player to first place still passes.
      if (playerPos == 1) {
        targetPos = currPos = 0;
        stopped = true;
        break;
      }
      if (currPos >= targetPos) {
        stopped = true;
        break;
      }
    }
    // Every rival of the list has passed short of the target: a new pass would find no
    // car to wait on, so the run ends here.
    if (!stopped && i >= int(cars.size())) break;
  }
  if (playerPos > 1) {
    MoveElementsToBottom(cars, targetPos);
    targetPos = currPos = 0;
    BringNextRival(farPoint);
  } else {
    targetPos = currPos = 0;
  }
  if (end && hasWon)
    Finish();
  else if (playerCar)
    Tweens::DoScaleZ(playerCar->transform(), 1, CarMoveTime);
  isCoroutineRunning = false;
}

void RaceManager::BringNextRival(const Vec3& from) {
  if (npcCars.empty() || !npcCars[0]) return;
  Object& car = *npcCars[0];
  car.SetActive(true);
  const Vec3 lane = DrawLane();
  car.transform().SetPosition(from + lane);
  Tweens::DoMove(car.transform(), PointOf(carMidPos) + lane, CarMoveTime).SetEase(Ease::Linear);
}

Routine RaceManager::MoveCarsDown(std::vector<Ref<Object>>& cars, Vec3 behindPoint, Vec3 farPoint) {
  isCoroutineRunning = true;
  while (currPos < targetPos && !stopBoostDown) {
    float duration = PullBackDuration;
    const float interval = PullBackDuration / float(targetPos - currPos);
    for (int i = 0; i < targetPos; ++i) {
      Vec3 lane(0, 0, 0);
      // A pass that starts from counters a stopped run left can run out of time for its
      // last cars: those moves take no time at all.
      const float move = std::max(duration, 0.0f);
      if (i < int(cars.size()) && cars[i]) {
        Object& leaving = *cars[i];
        leaving.SetActive(true);
        if (leaving.transform().position().z > FarLaneZ) lane.z = LaneOffset;  // keeps its lane
        Tweens::DoMove(leaving.transform(), farPoint + lane, move).SetEase(Ease::Linear);
      }
      co_await WaitSeconds(interval);
      MoveElementsToBottom(cars, 1);
      // Not activated: a rival never shown comes up into the slot hidden.
      if (i < int(cars.size()) && cars[i]) {
        Transform& coming = cars[i]->transform();
        coming.SetPosition(behindPoint + lane);
        Tweens::DoMove(coming, PointOf(carMidPos) + lane, move).SetEase(Ease::Linear);
      }
      duration -= interval;
      ++currPos;
      ChangePlayerPositionUI(-1);
    }
  }
  isCoroutineRunning = false;
  targetPos = currPos = 0;
}

}  // namespace cr
