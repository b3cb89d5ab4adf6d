// RaceManager: the race strip above the board. Keeps the player's place among totalPos,
// the qualifying position and the rival cars in race order; moves rivals past the player
// in passing runs (BoostUp) and pull-back runs (BoostDown), one place per rival; plays the
// player car's boost, the road's theme and speed, and the finish with its drive-off.
#pragma once

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/loop/Routine.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "race/RoadThemeData.h"
#include "shell/Singleton.h"

namespace cr {

class Animator;
class Object;
class ParticleEffect;
class Template;
class Text;
class Transform;

class RaceManager : public Component, public Singleton<RaceManager> {
 public:
  static constexpr float PassDuration = 1.5f;      // a passing run's pass
  static constexpr float PullBackDuration = 1.0f;  // a pull-back run's pass
  static constexpr float PositionTweenTime = 0.1f;
  static constexpr float CarMoveTime = 0.5f;  // into the slot ahead, and the player's car to its point
  static constexpr float LaneOffset = 2;      // world z between the two rival lanes
  static constexpr float FarLaneZ = 4.5f;     // world z above which a rival is in the offset lane
  static constexpr int PaintCount = 4;        // carColors entries a rival may take

  std::vector<std::shared_ptr<Template>> npcCarPrefabs;  // one per CarType, in its order
  Ref<Transform> carStartPos;  // behind the player: rivals spawn there, passed ones drive back to it
  Ref<Transform> carEndPos;    // far ahead: passing runs bring rivals from it, pull-backs send them to it
  Ref<Transform> carMidPos;    // the slot just ahead, where the rival being chased waits
  float carCount = 0;               // rivals to spawn: totalPos from the start step on
  RoutineHandle currentCoroutine;   // the passing or pull-back run started last
  int targetPos = 0;                // rivals the current run is to move
  int currPos = 0;                  // rivals it has moved so far
  bool isCoroutineRunning = false;  // a stopped run leaves it set; nothing reads it
  int playerPos = 1;        // 1 = first
  // Far above any race laid out (12): an authored count beyond it is refused on load, as
  // each place is a rival car made at the start.
  static constexpr int MaxPlaces = 100;
  int totalPos = 1;         // the number of places, and of rivals spawned
  int qualifyPosition = 1;  // the last position that qualifies
  Ref<Text> positionText;   // the strip's own label, "#" and the position
  Ref<Animator> roadAnimator;   // its playback speed is the road speed; its children carry the road
  Ref<Animator> playerCarAnim;  // the wheels
  Ref<Object> playerCar;        // carries a CarMovement
  Ref<Transform> playerCarStartPos;
  Ref<ParticleEffect> playerBoostarticleSystem;
  bool hasWon = false;
  bool end = false;
  Ref<Transform> endCheckPoint;  // the finish line, hidden until the finish
  std::vector<Color> carColors;  // rival paints, at least PaintCount
  std::vector<Ref<Object>> npcCars;  // the rivals in race order: [0] waits in carMidPos
  std::vector<std::shared_ptr<Material>> roads;  // nothing uses it
  std::vector<RoadThemeData> roadThemeDatas;
  int finalPlayerPos = 0;  // the position as last shown; 0 until it first changes

  void OnCreate() override;
  void Start() override;

  // The qualifying position a race of `total` places sets, or `authored` for the totals
  // that keep it.
  static int QualifyPositionFor(int total, int authored);

  // Starts the road and the wheels, drives the player's car to its point and the first
  // rival into the slot ahead. Runs again on every tap until the first move.
  void StartRace();
  // The player overtakes `boostCount` more rivals, one place every 1.5 / count s. Stops
  // the run started before, whose moves so far stand.
  void BoostUp(int boostCount);
  // `boostCount` rivals overtake the player within 1 s, each place lost at the end of
  // its share of the second. Stops the run started before, so a next call within that
  // time takes the places not yet lost with it.
  void BoostDown(int boostCount);
  // Tweens the player up by `reduceCount` places (down when negative) over 0.1 s, kept
  // within 1 and totalPos, and shows it.
  void ChangePlayerPositionUI(int reduceCount);
  // Lays the first road theme that covers the active scene's build index on the road.
  void AssignRoadTexture();
  // The drive-off after the finish line: called by name, 0.25 s into the finish.
  void DisableRoadAnimator();

  // Scene controls may bind these; the game itself does not call them.
  void PauseRacingManager();
  void ResumeRacingManager();
  bool CheckIfPlayerQualified() const { return playerPos <= qualifyPosition; }

  // Moves the first `count` elements, in their order, to the end; leaves the list as it
  // is unless 1 <= count < its length.
  template <class T>
  static void MoveElementsToBottom(std::vector<T>& list, int count) {
    if (count < 1 || size_t(count) >= list.size()) return;
    std::rotate(list.begin(), list.begin() + count, list.end());
  }
  // Shuffles in place with a generator of its own, so the game's random stream is untouched.
  template <class T>
  static void ShuffleList(std::vector<T>& list) {
    std::mt19937 rng{std::random_device{}()};
    for (size_t n = list.size(); n > 1; --n) {
      const size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(rng);
      std::swap(list[k], list[n - 1]);
    }
  }

 private:
  void SpawnRivals();
  void ReportMissingContent() const;
  void CarBoostMovement();
  void Finish();
  void BringNextRival(const Vec3& from);
  void ResetLevelState();
  Routine MoveCars(std::vector<Ref<Object>>& cars, Vec3 farPoint, Vec3 behindPoint);
  Routine MoveCarsDown(std::vector<Ref<Object>>& cars, Vec3 behindPoint, Vec3 farPoint);
  void StopRun();
  void SetPlayerCarMoving(bool on);
  // The lane of a fresh rival: offset 2 in two draws out of three.
  static Vec3 DrawLane();
  static Vec3 PointOf(const Ref<Transform>& t);

  bool stopBoostDown = false;  // set by BoostUp: a pull-back run ends at its next pass
};

}  // namespace cr
