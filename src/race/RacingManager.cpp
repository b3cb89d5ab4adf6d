/*
 * Prepares and guards a race in which a ring of rival groups turns past the player's car. Start
 * logs missing content; StartRace drives the player's car and the intro rival to their points, and
 * the end of the rival's move calls BeginRace, which records positions, reads the stored place and
 * fills playerCarAnimator. That reference doubles as the sign that the race has started: ReadyFor
 * refuses an operation while it is unset or while MissingForRing finds a gap. Place changes go
 * through ChangePlayerPositionUI, which has ShowPosition rewrite the label.
 */
#include "race/RacingManager.h"

#include <initializer_list>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshOutline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "race/CarMovement.h"
#include "race/PlaceCount.h"
#include "race/UnsetRefs.h"

namespace cr {

void RacingManager::OnCreate() { ClaimInstance(this); }

void RacingManager::Start() {
  if (instance() != this) return;  // a second copy, on its way out
  // This just logs; nothing is switched off. StartRace and ReadyFor test again at the time of a
  // call.
  ReportMissingContent();
}

std::string RacingManager::Where() const { return "RacingManager at \"" + object()->Path() + "\": "; }

// Logs the first gap that would stop the ring, then the unset references one by one. A reference
// can be named in both, as endCheckPoint is when the finish is armed without it.
void RacingManager::ReportMissingContent() const {
  if (const std::string missing = MissingForRing(); !missing.empty()) Log::Error(Where() + missing);
  LogUnset(Where(), {
                        {"playerBoostarticleSystem", bool(playerBoostarticleSystem)},
                        {"endCheckPoint", bool(endCheckPoint)},
                        {"roadAnimator", bool(roadAnimator)},
                        {"playerCarAnim", bool(playerCarAnim)},
                        {"playerCarStartPos", bool(playerCarStartPos)},
                        {"npcCarStartPos", bool(npcCarStartPos)},
                        {"npcCarAnim", bool(npcCarAnim)},
                        {"npcCar", bool(npcCar)},
                        {"positionText", bool(positionText)},
                        {"carOutLine", bool(carOutLine)},
                    });
  // A null mover is an error in the log but does no harm later, as the loops over this list skip
  // it.
  for (size_t i = 0; i < carMovements.size(); ++i)
    if (!carMovements[i]) Log::Error(Where() + "carMovements[" + std::to_string(i) + "] is not set");
}

// Returns the first gap found, worded to follow a prefix: callers put Where(), and ReadyFor also
// the operation's name, in front. An empty string means the ring can turn.
std::string RacingManager::MissingForRing() const {
  const int groups = int(nitrousInfo.size());
  // A pull-back from the first group turns to another one, so one group is no ring.
  if (groups < 2)
    return "nitrousInfo holds " + std::to_string(groups) + (groups == 1 ? " group" : " groups") +
           ", the ring needs at least two";
  // Every group is checked, not just the current one, since the ring brings the others into the
  // slot in turn.
  for (int g = 0; g < groups; ++g)
    if (!nitrousInfo[size_t(g)].npcCarObject)
      return "nitrousInfo[" + std::to_string(g) + "].npcCarObject is not set";
  // Groups count from 0: with three of them, 0 to 2 pass and 3 is reported.
  if (currentGroup < 0 || currentGroup >= groups)
    return "currentGroup " + std::to_string(currentGroup) + " is not a group of the ring of " +
           std::to_string(groups);
  if (const char* unset = FirstUnset({{"playerCar", bool(playerCar)},
                                      {"carBackPosition", bool(carBackPosition)},
                                      {"carMidPosition", bool(carMidPosition)},
                                      {"carFrontPosition", bool(carFrontPosition)}}))
    return std::string(unset) + " is not set";
  // The finish line is needed just when the finish is armed, so a scene without one passes until
  // `end` is set.
  if (end && !endCheckPoint) return "the finish is armed and endCheckPoint is not set";
  return {};
}

// The content is examined afresh on each call, so a reference lost or a finish armed since Start
// is noticed. Missing content is logged as an error, a call that comes too early as a warning.
bool RacingManager::ReadyFor(const char* operation) const {
  if (const std::string missing = MissingForRing(); !missing.empty()) {
    Log::Error(Where() + operation + " does nothing: " + missing);
    return false;
  }
  // BeginRace fills this after it has found the wheels, so a race whose start failed is refused
  // here too.
  if (!playerCarAnimator) {
    // The car's start point and rotation are not known yet: a lunge would end anywhere.
    Log::Warning(Where() + operation + " before the race has started does nothing");
    return false;
  }
  return true;
}

// Takes any number: with three groups, -1 and 3 give null, as does a group whose car is unset.
// Callers have to test the result.
Transform* RacingManager::CarOf(int group) const {
  if (group < 0 || group >= int(nitrousInfo.size())) return nullptr;
  return nitrousInfo[size_t(group)].npcCarObject.Get();
}

void RacingManager::SetCarMovementsEnabled(bool on) {
  for (const Ref<CarMovement>& mover : carMovements)
    if (mover) mover->SetEnabled(on);
}

// The four references are tested before anything moves, so a refused start leaves the scene as it
// was. The animators are optional and are skipped when unset.
void RacingManager::StartRace() {
  if (const char* unset = FirstUnset({{"playerCar", bool(playerCar)},
                                      {"playerCarStartPos", bool(playerCarStartPos)},
                                      {"npcCar", bool(npcCar)},
                                      {"npcCarStartPos", bool(npcCarStartPos)}})) {
    Log::Error(Where() + "StartRace does nothing: " + unset + " is not set");
    return;
  }
  for (const Ref<Animator>& a : {roadAnimator, playerCarAnim, npcCarAnim})
    if (a) a->SetEnabled(true);
  // Both drives take StartMoveTime, so the end of the rival's move serves as the end of both.
  Tweens::DoMove(*playerCar, playerCarStartPos->position(), StartMoveTime);
  // The callback runs half a second later, when the manager may be gone; a Ref can be tested then,
  // a bare `this` could not.
  Ref<RacingManager> self = this;
  Tweens::DoMove(npcCar->transform(), npcCarStartPos->position(), StartMoveTime).OnComplete([self] {
    if (self) self->BeginRace();
  });
}

// Runs when the intro drive ends, because the positions it records are the ones the cars have
// reached by then.
void RacingManager::BeginRace() {
  if (!playerCar) return;
  // The child count is tested first, as a car without children has no child 0 to ask.
  Animator* wheels =
      playerCar->childCount() > 0 ? playerCar->GetChild(0)->object()->GetComponent<Animator>() : nullptr;
  if (!wheels) {
    Log::Error(Where() + "the race does not start: the playerCar \"" + playerCar->object()->Path() +
               "\" has no first child with an Animator");
    // Leaves before anything is recorded: playerCarAnimator stays unset, and ReadyFor goes on
    // refusing the ring's moves.
    return;
  }
  for (const Ref<CarMovement>& mover : carMovements)
    if (mover) mover->StartMoveSequence();
  SetStartPos();
  // The present playerPos is passed as the fallback, so with nothing stored the authored place
  // stands.
  playerPos = Prefs::GetInt(StoredPositionKey, playerPos);
  playerCarAnimator = wheels;
  // Lunges come back to this point and rotation, so they are taken once the car has reached its
  // mark.
  playerStartPos = playerCar->position();
  playerStartRotaion = playerCar->eulerAngles();
  ShowPosition();
}

// A group without a car keeps the startPos it had.
void RacingManager::SetStartPos() {
  for (NirousInfo& group : nitrousInfo)
    if (group.npcCarObject) group.startPos = group.npcCarObject->position();
}

// Shows place and total together, such as "99/100".
void RacingManager::ShowPosition() {
  if (positionText) positionText->SetText(std::to_string(playerPos) + "/" + std::to_string(totoalPos));
}

// The target is worked out from playerPos as it stands at the call. From 100 of 100, a count of 1
// leads to 99, while -1 asks for 101 and is held at 100.
void RacingManager::ChangePlayerPositionUI(int reduceCount) {
  // Pull-backs never count past the last place.
  CountPlace(*this, &RacingManager::playerPos, &RacingManager::totoalPos, playerPos - reduceCount,
             PositionTweenTime, [](RacingManager& r) { r.ShowPosition(); });
}

// Movers, wheels and road stop while the car itself drives to carFrontPosition, over one second.
// It is called by name and does not pass through ReadyFor, so each reference is tested here.
void RacingManager::DisableRoadAnimator() {
  SetCarMovementsEnabled(false);
  if (playerCarAnimator) playerCarAnimator->SetEnabled(false);
  if (roadAnimator) roadAnimator->SetEnabled(false);
  if (playerCar && carFrontPosition) Tweens::DoMove(*playerCar, carFrontPosition->position(), DriveOffTime);
}

// Registers the private fields and methods too: the dump shows them, and the drive-off is
// called by name.
struct RacingManagerType {
  // Sits in a struct because RacingManager names it as a friend; a free function could not take
  // the addresses of the private members.
  static void Register() {
    using R = RacingManager;
    // Scene data and calls by name go by these strings, so they must keep their spelling,
    // "totoalPos" and "playerStartRotaion" included. BoostUp and BoostDown, which return routines,
    // have no entry and cannot be called by name.
    RegisterComponent<R>("RacingManager")
        .Field("nitrousInfo", &R::nitrousInfo)
        .Field("playerCar", &R::playerCar)
        .Field("playerCarAnimator", &R::playerCarAnimator)
        .Field("playerStartPos", &R::playerStartPos)
        .Field("playMoveDelay", &R::playMoveDelay)
        .Field("playRotateDelay", &R::playRotateDelay)
        .Field("playerStartRotaion", &R::playerStartRotaion)
        .Field("playerBoostarticleSystem", &R::playerBoostarticleSystem)
        .Field("carMovements", &R::carMovements)
        .Field("carBackPosition", &R::carBackPosition)
        .Field("carFrontPosition", &R::carFrontPosition)
        .Field("carMidPosition", &R::carMidPosition)
        .Field("carBackMovementDelay", &R::carBackMovementDelay)
        .Field("currentGroup", &R::currentGroup)
        .Field("end", &R::end)
        .Field("endCheckPoint", &R::endCheckPoint)
        .Field("roadAnimator", &R::roadAnimator)
        .Field("playerCarAnim", &R::playerCarAnim)
        .Field("playerCarStartPos", &R::playerCarStartPos)
        .Field("npcCarStartPos", &R::npcCarStartPos)
        .Field("npcCarAnim", &R::npcCarAnim)
        .Field("npcCar", &R::npcCar)
        .Field("positionText", &R::positionText)
        .Field("totoalPos", &R::totoalPos)
        .Field("playerPos", &R::playerPos)
        .Field("hasWon", &R::hasWon)
        .Field("carsMoving", &R::carsMoving)
        .Field("ring", &R::ring)
        .Field("carOutLine", &R::carOutLine)
        .Method("StartRace", &R::StartRace)
        .Method("AddNitrous", &R::AddNitrous)
        .Method("ReduceCarPosition", &R::ReduceCarPosition)
        .Method("ChangePlayerPositionUI", &R::ChangePlayerPositionUI)
        .Method("DisableRoadAnimator", &R::DisableRoadAnimator)
        .Method("SetStartPos", &R::SetStartPos);
  }
};

CR_REGISTER_TYPES(RacingManager) { RacingManagerType::Register(); }

}  // namespace cr
