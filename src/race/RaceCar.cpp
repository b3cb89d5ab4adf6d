// RaceManager's player car and road: the boost animation with its swerve round the
// rival ahead, the road theme, the finish and the drive-off.
#include "platform/loop/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tweens.h"
#include "race/CarMovement.h"
#include "race/RaceManager.h"
#include "shell/AudioManager.h"

namespace cr {

namespace {

constexpr float TiltDegrees = 16;
constexpr float TiltTime = 0.3f;
constexpr float TiltHold = 0.5f;
constexpr float BoostStretch = 1.11f;
constexpr float BoostRoadSpeed = 0.2f;
constexpr float SwerveWidth = 0.8f;
constexpr float SwerveHold = 0.25f;
constexpr float FinishLineTime = 0.5f;
constexpr float DriveOffDelay = 0.25f;
constexpr float DriveOffTime = 1;
const Vec3 FinishLineOffset{0, 0.007f, 0.4f};  // just over the road, across the player's lane

}  // namespace

void RaceManager::CarBoostMovement() {
  if (!playerCar) return;
  Transform& car = playerCar->transform();
  Ref<CarMovement> wobble = playerCar->GetComponent<CarMovement>();
  if (wobble) wobble->SetEnabled(false);
  const Vec3 angles = car.eulerAngles();
  Tweens::DoRotate(car, {angles.x - TiltDegrees, angles.y, angles.z}, TiltTime).SetEase(Ease::Linear);
  if (playerBoostarticleSystem) playerBoostarticleSystem->Play();
  if (roadAnimator) roadAnimator->speed += BoostRoadSpeed;
  if (playerCarAnim) playerCarAnim->SetBool("MoveTireFast", true);
  Ref<RaceManager> self = this;
  // The angles before the tilt, since the tilt has not moved yet.
  Tweens::DoRotate(car, car.eulerAngles(), TiltTime)
      .SetEase(Ease::Linear)
      .SetDelay(TiltHold)
      .OnComplete([self] {
        if (!self) return;
        if (self->playerCarAnim) self->playerCarAnim->SetBool("MoveTireFast", false);
        if (self->roadAnimator) self->roadAnimator->SetBool("MoveRoadFast", false);
        if (self->playerBoostarticleSystem) self->playerBoostarticleSystem->Stop();
      });
  Tweens::DoScaleZ(car, BoostStretch, CarMoveTime);
  if (playerPos < 2 || npcCars.empty() || !npcCars[0]) return;  // first: no one to swerve round
  const float rivalZ = npcCars[0]->transform().position().z;
  if (rivalZ == FarLaneZ) return;
  // Away from the rival's lane, and back to the driving point from wherever the wobble
  // had taken the car.
  const bool rivalFar = rivalZ > FarLaneZ;
  const float time = rivalFar ? 0.25f : 0.5f;
  const Vec3 aside = car.position() + Vec3(0, 0, rivalFar ? -SwerveWidth : SwerveWidth);
  Ref<Transform> carRef = &car;
  Tweens::DoMove(car, aside, time).SetEase(Ease::Linear).OnComplete([self, carRef, wobble, time] {
    if (!self || !carRef) return;
    const Vec3 back = PointOf(self->playerCarStartPos);
    Tweens::DoMove(*carRef, back, time).SetEase(Ease::Linear).SetDelay(SwerveHold).OnComplete([wobble] {
      if (!wobble) return;
      wobble->SetEnabled(true);
      wobble->StartMoveSequence();
    });
  });
}

void RaceManager::AssignRoadTexture() {
  if (!roadAnimator) return;
  const int buildIndex = Engine::Get().scenes().activeBuildIndex();
  const RoadThemeData* theme = FindRoadTheme(roadThemeDatas, buildIndex);
  if (!theme) return;  // the road keeps its authored look
  for (Transform* child : roadAnimator->transform().children()) {
    Renderer* road = child->object()->GetComponent<Renderer>();
    if (road && road->material()) road->material()->SetTexture("_BaseMap", theme->texture.path);
  }
}

void RaceManager::Finish() {
  if (playerCar)
    if (auto* wobble = playerCar->GetComponent<CarMovement>()) wobble->SetEnabled(false);
  if (endCheckPoint) endCheckPoint->object()->SetActive(true);
  if (AudioManager* audio = AudioManager::instance()) audio->Play("Finish");
  if (endCheckPoint) {
    Ref<Animator> road = roadAnimator;
    Tweens::DoMove(*endCheckPoint, PointOf(playerCarStartPos) + FinishLineOffset, FinishLineTime)
        .SetEase(Ease::Linear)
        .OnComplete([road] {
          if (road) road->SetEnabled(false);  // the line has reached the player: the road stops
        });
  }
  if (playerBoostarticleSystem) playerBoostarticleSystem->Play();
  if (playerCarAnim) playerCarAnim->SetBool("MoveTireFast", true);
  CallLater("DisableRoadAnimator", DriveOffDelay);
}

void RaceManager::DisableRoadAnimator() {
  if (playerCarAnim) playerCarAnim->SetEnabled(false);
  if (!playerCar) return;
  Ref<Object> car = playerCar;
  Tweens::DoMove(playerCar->transform(), PointOf(carEndPos), DriveOffTime).OnComplete([car] {
    if (car) car->SetActive(false);
  });
}

}  // namespace cr
