/*
 * Sets up a race, then turns boosts into runs of rival cars past the player. Start fixes the
 * number of rivals from totalPos, spawns them hidden and writes the labels; StartRace then drives
 * the player's car and the first rival into place. BoostUp and BoostDown share targetPos, currPos
 * and currentCoroutine: each sets the target, stops the run before and starts a routine over
 * npcCars, whose order is the race order. That routine calls ChangePlayerPositionUI as cars pass,
 * which moves playerPos and rewrites the labels.
 */
#include "race/RaceManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/loop/Time.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "race/CarMovement.h"
#include "race/NpcCarInfo.h"
#include "race/PlaceCount.h"
#include "race/PositionLabels.h"
#include "race/UnsetRefs.h"
#include "shell/AudioManager.h"

namespace cr {

// The claim comes before Start, which compares instance() with this to tell the manager in charge
// from a second copy.
void RaceManager::OnCreate() { ClaimInstance(this); }

void RaceManager::Start() {
  if (instance() != this) return;  // a second copy, on its way out
  AssignRoadTexture();
  // Replaces any authored carCount, and has to come before SpawnRivals, which loops up to it and
  // reports on it.
  carCount = float(totalPos);
  SpawnRivals();
  // Both counters are registered fields and may arrive with authored values; a run works through
  // the gap between them, so the race starts with none.
  targetPos = currPos = 0;
  if (const PositionLabels* labels = Registered<PositionLabels>()) {
    if (Text* player = labels->PlayerPosText()) player->SetText(std::to_string(playerPos));
    if (Text* total = labels->TotalPosText()) total->SetText("/" + std::to_string(totalPos));
  }
  qualifyPosition = QualifyPositionFor(totalPos, qualifyPosition);
}

// Totals outside the three bands keep the authored value: 8 places give 4 and 12 give 6, while 9
// or 13 return `authored`.
int RaceManager::QualifyPositionFor(int total, int authored) {
  if (total == 4) return 3;
  if (total >= 5 && total <= 8) return 4;
  if (total >= 10 && total <= 12) return 6;
  return authored;
}

// An unset point counts as the world origin, so spawning and the runs go on without it;
// ReportMissingContent logs the gap.
Vec3 RaceManager::PointOf(const Ref<Transform>& t) { return t ? t->position() : Vec3(0, 0, 0); }

// Makes the rivals in race order, all at the start point and inactive. The list can end up shorter
// than carCount, because a null template entry yields no car and its turn is skipped.
void RaceManager::SpawnRivals() {
  npcCars.clear();
  ReportMissingContent();
  const Vec3 at = PointOf(carStartPos);
  const Quat facing = carStartPos ? carStartPos->rotation() : Quat(1, 0, 0, 0);
  for (int spawned = 0; float(spawned) < carCount; ++spawned) {
    // The upper bound is exclusive: three templates give 0 to 2, each a valid index and also the
    // CarType stored below.
    const int type = Random::Range(0, int(npcCarPrefabs.size()));
    const int paint = Random::Range(0, PaintCount);
    // A short carColors list is tolerated: with three colours, a draw of 3 falls back to white.
    const Color color = size_t(paint) < carColors.size() ? carColors[paint] : Color(1, 1, 1, 1);
    Object* car = nullptr;
    if (npcCarPrefabs.empty()) {
      // A race laid out without car templates still keeps its places, with rivals no one sees.
      car = object()->world()->NewObject("Rival " + std::to_string(spawned + 1));
      car->transform().SetPosition(at);
      car->AddComponent<NpcCarInfo>();
    } else if (npcCarPrefabs[type]) {
      car = Instantiate(*npcCarPrefabs[type], at, facing);
    }
    if (!car) continue;
    // The paint goes on the second material, so a mesh with fewer than two is left as authored
    // instead of being indexed out of range.
    if (auto* look = car->GetComponentInChildren<SkinnedMeshRenderer>(true); look && look->materials.size() > 1)
      look->materials[1]->SetColor("_BaseColor", color);
    NpcCarInfo* info = car->GetComponent<NpcCarInfo>();
    // Type and colour are kept on the car itself, so a template without the component gets one
    // here.
    if (!info) info = car->AddComponent<NpcCarInfo>();
    info->carType = CarType(type);
    info->carColor = color;
    // Rivals stay hidden until StartRace or a run activates them.
    car->SetActive(false);
    npcCars.emplace_back(car);
  }
}

// Logs what the scene lacks and changes nothing; the spawn goes on afterwards with its own
// fallbacks.
void RaceManager::ReportMissingContent() const {
  const std::string where = "RaceManager at \"" + object()->Path() + "\": ";
  if (npcCarPrefabs.empty()) {
    // A warning and not an error, since SpawnRivals fills the places with bare objects. With no
    // places to fill there is nothing to report.
    if (carCount > 0) Log::Warning(where + "npcCarPrefabs is empty, so the rivals race unseen");
    return;
  }
  for (size_t t = 0; t < npcCarPrefabs.size(); ++t) {
    const std::shared_ptr<Template>& car = npcCarPrefabs[t];
    const std::string name = "npcCarPrefabs[" + std::to_string(t) + "]";
    if (!car || !car->prototype()) {
      Log::Error(where + name + " is missing");
      // The checks below read the prototype, so a missing one must skip them.
      continue;
    }
    if (!car->prototype()->GetComponent<NpcCarInfo>())
      Log::Error(where + "the car template " + car->name() + " has no NpcCarInfo");
    // The same lookup as in SpawnRivals, so a template logged here is one whose cars go unpainted.
    auto* look = car->prototype()->GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (!look || look->materials.size() < 2)
      Log::Error(where + "the car template " + car->name() +
                 " needs a SkinnedMeshRenderer with two materials (the second takes the paint)");
  }
  if (carColors.size() < size_t(PaintCount))
    Log::Error(where + "carColors holds " + std::to_string(carColors.size()) + " colours, " +
               std::to_string(PaintCount) + " are needed");
  LogUnset(where, {
                      {"carStartPos", bool(carStartPos)},
                      {"carMidPos", bool(carMidPos)},
                      {"carEndPos", bool(carEndPos)},
                      {"playerCar", bool(playerCar)},
                      {"playerCarStartPos", bool(playerCarStartPos)},
                      {"roadAnimator", bool(roadAnimator)},
                      {"playerCarAnim", bool(playerCarAnim)},
                      {"endCheckPoint", bool(endCheckPoint)},
                  });
  // StartRace hands over to this component when the car's drive ends; without it the car arrives
  // and no move sequence follows.
  if (playerCar && !playerCar->GetComponent<CarMovement>()) Log::Error(where + "the playerCar has no CarMovement");
}

void RaceManager::StartRace() {
  SetPlayerCarMoving(true);
  if (playerCar && playerCarStartPos) {
    // Held as a Ref and tested again in the callback, which runs half a second later and may find
    // no component.
    Ref<CarMovement> wobble = playerCar->GetComponent<CarMovement>();
    Tweens::DoMove(playerCar->transform(), playerCarStartPos->position(), CarMoveTime).OnComplete([wobble] {
      if (wobble) wobble->StartMoveSequence();
    });
  }
  // Just the lead rival is shown and moved; the others wait, inactive, for a run to reach them.
  if (!npcCars.empty() && npcCars[0]) {
    npcCars[0]->SetActive(true);
    Tweens::DoMove(npcCars[0]->transform(), PointOf(carMidPos), CarMoveTime);
  }
  if (positionText) positionText->SetText("#" + std::to_string(playerPos));
}

void RaceManager::SetPlayerCarMoving(bool on) {
  if (roadAnimator) roadAnimator->SetEnabled(on);
  if (playerCarAnim) playerCarAnim->SetEnabled(on);
}

// The new count is added to what a stopped run still had to do. From zero, BoostUp(3) passes a car
// every 1.5 / 3 = 0.5 s. If BoostUp(2) follows after one pass, the target is 5 with 1 done, so the
// 4 left go at 1.5 / 4 = 0.375 s each.
void RaceManager::BoostUp(int boostCount) {
  if (AudioManager* audio = AudioManager::instance()) audio->Play("BoostUp");
  targetPos += boostCount;
  CarBoostMovement();  // reads the rival ahead before the run moves it
  stopBoostDown = true;
  StopRun();
  // The routine gets npcCars by reference, because it rotates the list itself to keep the race
  // order; the two points are copies taken now.
  currentCoroutine = StartRoutine(MoveCars(npcCars, PointOf(carEndPos), PointOf(carStartPos)));
}

// From counters at zero, a count of 4 loses a place every 1 / 4 = 0.25 s.
void RaceManager::BoostDown(int boostCount) {
  targetPos = boostCount;  // replaces, does not add
  StopRun();
  // Each call takes a further 0.01 off the playback speed, so repeated pull-backs add up.
  if (roadAnimator) roadAnimator->speed -= 0.01f;
  // Must be cleared before the routine starts: BoostUp leaves it set, and MoveCarsDown would then
  // skip its loop without moving a car.
  stopBoostDown = false;
  currentCoroutine = StartRoutine(MoveCarsDown(npcCars, PointOf(carStartPos), PointOf(carEndPos)));
}

void RaceManager::StopRun() {
  // A stopped run takes no further step and skips its exit: its counters stand, and the
  // next run goes on from them.
  if (currentCoroutine) StopRoutine(currentCoroutine);
}

// The count runs on playerPos itself, so just after the call it still holds the old place. From 8,
// a count of 1 aims at 7 and a count of -1 at 9, if there are that many places.
void RaceManager::ChangePlayerPositionUI(int reduceCount) {
  CountPlace(*this, &RaceManager::playerPos, &RaceManager::totalPos, playerPos - reduceCount, PositionTweenTime,
             [](RaceManager& r) {
               // The strip's label carries the "#", the PositionLabels one the bare number;
               // finalPlayerPos follows the same steps.
               if (r.positionText) r.positionText->SetText("#" + std::to_string(r.playerPos));
               if (const PositionLabels* labels = Registered<PositionLabels>())
                 if (Text* player = labels->PlayerPosText()) player->SetText(std::to_string(r.playerPos));
               r.finalPlayerPos = r.playerPos;
             });
}

void RaceManager::PauseRacingManager() { Time::SetTimeScale(0); }
// Sets the scale to 1 whatever it was before the pause.
void RaceManager::ResumeRacingManager() { Time::SetTimeScale(1); }

// Touches counters and flags alone: the rival list, the labels and a routine in progress stay as
// they are. A playerPos of 0 is no place, as places count from 1.
void RaceManager::ResetLevelState() {
  playerPos = 0;
  hasWon = end = false;
  targetPos = currPos = 0;
  isCoroutineRunning = false;
}

CR_REGISTER_TYPES(RaceManager) {
  // Scene data and calls by name go by these strings, so a changed string loses what was authored
  // or bound under the old one, odd spellings included. The range on totalPos bounds how many
  // rivals Start can be asked to make.
  RegisterComponent<RaceManager>("RaceManager")
      .Field("npcCarPrefabs", &RaceManager::npcCarPrefabs)
      .Field("carStartPos", &RaceManager::carStartPos)
      .Field("carEndPos", &RaceManager::carEndPos)
      .Field("carMidPos", &RaceManager::carMidPos)
      .Field("carCount", &RaceManager::carCount)
      .Field("targetPos", &RaceManager::targetPos)
      .Field("currPos", &RaceManager::currPos)
      .Field("isCoroutineRunning", &RaceManager::isCoroutineRunning)
      .Field("playerPos", &RaceManager::playerPos)
      .Field("totalPos", &RaceManager::totalPos, {0, RaceManager::MaxPlaces})
      .Field("qualifyPosition", &RaceManager::qualifyPosition)
      .Field("positionText", &RaceManager::positionText)
      .Field("roadAnimator", &RaceManager::roadAnimator)
      .Field("playerCarAnim", &RaceManager::playerCarAnim)
      .Field("playerCar", &RaceManager::playerCar)
      .Field("playerCarStartPos", &RaceManager::playerCarStartPos)
      .Field("playerBoostarticleSystem", &RaceManager::playerBoostarticleSystem)
      .Field("hasWon", &RaceManager::hasWon)
      .Field("end", &RaceManager::end)
      .Field("endCheckPoint", &RaceManager::endCheckPoint)
      .Field("carColors", &RaceManager::carColors)
      .Field("npcCars", &RaceManager::npcCars)
      .Field("roads", &RaceManager::roads)
      .Field("roadThemeDatas", &RaceManager::roadThemeDatas)
      .Field("finalPlayerPos", &RaceManager::finalPlayerPos)
      .Method("StartRace", &RaceManager::StartRace)
      .Method("AssignRoadTexture", &RaceManager::AssignRoadTexture)
      .Method("DisableRoadAnimator", &RaceManager::DisableRoadAnimator)
      .Method("PauseRacingManager", &RaceManager::PauseRacingManager)
      .Method("ResumeRacingManager", &RaceManager::ResumeRacingManager);
}

}  // namespace cr
