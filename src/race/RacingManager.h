// RacingManager: the older race controller. The player car holds its mark while an
// authored ring of rival cars turns past it: each nitrous sends the car in the slot ahead
// behind the player and brings the next group's car in; each pull-back turns the ring
// back. It keeps a position label of its own, and nothing else in the game calls it: a
// scene binds its methods to controls.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/loop/Routine.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenRef.h"
#include "race/NirousInfo.h"
#include "shell/Singleton.h"

namespace cr {

class Animator;
class CarMovement;
class MeshOutline;
class Object;
class ParticleEffect;
class Text;
class Transform;

class RacingManager : public Component, public Singleton<RacingManager> {
 public:
  static constexpr float StartMoveTime = 0.5f;      // the drive to the start points
  static constexpr float PositionTweenTime = 0.3f;  // the label's count to a new position
  static constexpr float NitrousInterval = 1;       // between the steps of a boost routine
  static constexpr float DriveOffDelay = 1;         // from a finishing nitrous to the drive-off
  static constexpr float DriveOffTime = 1;
  static constexpr float BoostOutlineWidth = 3;
  static constexpr const char* StoredPositionKey = "CurrentPlayerPos";

  std::vector<NirousInfo> nitrousInfo;  // the ring, at least two groups
  Ref<Transform> playerCar;             // its first child carries the wheels' Animator

 private:
  Ref<Animator> playerCarAnimator;  // fetched by the race start; unset until then
  Vec3 playerStartPos{0, 0, 0};     // the point the car returns to after each lunge

 public:
  float playMoveDelay = 0;           // the lunge, and the return from it
  float playRotateDelay = 0;         // the boost tilt, and the return to the start rotation
  Vec3 playerStartRotaion{0, 0, 0};  // Euler degrees, recorded at the race start
  Ref<ParticleEffect> playerBoostarticleSystem;
  std::vector<Ref<CarMovement>> carMovements;  // started, paused and re-enabled here
  Ref<Transform> carBackPosition;              // behind the player, where a passed car goes
  Ref<Transform> carFrontPosition;             // far ahead, where cars leave to and come from
  Ref<Transform> carMidPosition;               // the slot just ahead of the player
  float carBackMovementDelay = 0;              // every rival move, and the finish line's approach
  int currentGroup = 0;                        // the group whose car waits in the slot ahead
  bool end = false;                            // the finish is armed; every later nitrous plays it
  Ref<Transform> endCheckPoint;                // the finish line, hidden until the finish
  Ref<Animator> roadAnimator;
  Ref<Animator> playerCarAnim;  // enabled at the race start
  Ref<Transform> playerCarStartPos;
  Ref<Transform> npcCarStartPos;
  Ref<Animator> npcCarAnim;
  Ref<Object> npcCar;  // the intro rival
  Ref<Text> positionText;
  int totoalPos = 100;       // the number of places
  int playerPos = 100;       // 1 = first; the stored start position replaces it at the race start
  bool hasWon = false;       // nothing in the game sets it; arms the finish of a long enough boost
  SequenceRef carsMovement;  // nothing uses it
  bool carsMoving = false;   // a boost routine is running its nitrous steps
  Ref<Object> ring;          // nothing uses it
  Ref<MeshOutline> carOutLine;

  void OnCreate() override;
  void Start() override;

  // Switches the animations on and drives the player car and the intro rival to their
  // start points; 0.5 s later the race starts: the movers wobble, the start points and
  // the stored position are taken, and the label shows the position.
  void StartRace();
  // The player passes the car in the slot ahead: position - 1.
  void AddNitrous();
  // A rival passes the player, the ring turning back: position + 1.
  void ReduceCarPosition();
  // `increaseCount` nitrous steps, 1 s apart, with the outline and the tilt; one boost
  // waits for the one before. With hasWon set, the last step plays the finish.
  Routine BoostUp(int increaseCount);
  // `decreaseCount` pull-backs, 1 s apart; it waits for nothing.
  Routine BoostDown(int decreaseCount);
  // Counts the position down by `reduceCount` (up when negative) over 0.3 s, kept within
  // 1 and totoalPos, and rewrites the label at each step.
  void ChangePlayerPositionUI(int reduceCount);

 private:
  friend struct RacingManagerType;

  // The finish's drive-off, called by name 1 s after a finishing nitrous.
  void DisableRoadAnimator();
  // Records where each group's car stands.
  void SetStartPos();
  // The race start's completion step.
  void BeginRace();
  void ShowPosition();
  void SetCarMovementsEnabled(bool on);
  // The player car's jolt by `offset` and back to its start point and rotation; a boosted
  // one ends the flames and the fast wheels when it turns back.
  void Lunge(const Vec3& offset, bool boosted);
  // Moves a group's car into the slot ahead; the movers go again when it is there.
  void SlideIntoSlot(int group);
  // The car of a group, or null.
  Transform* CarOf(int group) const;
  // What the ring's moves need that the scene does not give; empty when all is there.
  std::string MissingForRing() const;
  // False, with a line in the log, when `operation` cannot run now: content missing, or
  // the race not started yet.
  bool ReadyFor(const char* operation) const;
  void ReportMissingContent() const;
  std::string Where() const;
};

}  // namespace cr
