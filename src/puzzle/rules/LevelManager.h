// LevelManager: the level's play rules. Builds the main and holding trays from the level
// asset, switches tap input on and off, runs the tap and move rules, sends pieces into
// tray slots, completes trays, runs the tray time budgets and the pull-back, and decides
// when the level is won or lost.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "puzzle/board/StackSpawner.h"
#include "puzzle/data/LevelScriptable.h"
#include "puzzle/rules/Tray.h"
#include "shell/Singleton.h"

namespace cr {

class Animator;
class ParticleEffect;

class LevelManager : public Component, public Singleton<LevelManager> {
 public:
  static constexpr int StackLayerMask = 1 << 6;
  static constexpr float MainTraySpacing = 4.5f;
  static constexpr float HoldingTraySpacing = 0.85f;
  static constexpr float PieceStep = 0.1f;  // between the jumps of one batch

  std::shared_ptr<LevelScriptable> levelScriptable;
  Ref<StackSpawner> selectedStack;  // the stack of the tap being handled
  TrayColor selectedColor = TrayColor::Red;  // not read
  Ref<Tray> mainActiveTray;         // head of the queue; none while a full tray leaves
  std::vector<Ref<Tray>> mainTrays;       // the queue, head first
  std::vector<Ref<Tray>> secondaryTrays;  // the holding trays, left to right
  Ref<Transform> car;               // full main trays jump onto it
  Ref<Animator> roadMovingAnim;     // not read
  Vec3 pieceScaleInMainTray{1.5f, 1.5f, 1.5f};
  Vec3 pieceScaleSecondaryTray{1.3f, 1, 1};
  float bestTime = 20;              // the level's target time, from the asset at the start
  int opponentCount = 16;
  float opponentsToCross = 0;       // opponentCount / main trays at the start
  Ref<ParticleEffect> electricEffect;  // the spark that flies to a dead stack
  Event<> winAction;
  Event<> failAction;
  int moveCount = 0;
  bool connectedCanMove = true;     // false once a linked pair did not fit

  void OnCreate() override;
  void Start() override;
  void OnDisable() override;

  // Level construction and input wiring.
  void ConstructLevel();
  void AssignTimeForEachTray();
  void StartGame();
  void InitaliseAttempNo();
  // Switches tap input on. A second switch-on while input is on changes nothing, so a
  // tap never runs the rule twice.
  void SubscribeInput();
  void UnsubscribeInput();
  bool IsInputOn() const;
  void AddSecondaryTray();
  void AddTray();
  bool IsPointerOverUI() const;

  // Tap and move rules.
  void Tap(Vec2 mousePos);
  void SelectStack();
  void ShakeStack(Object& currStack);
  bool ConnectedShouldMove(StackSpawner& connStack, int connectedFloor);
  void GetPieceDestination(int coinCount, bool isMainTrayActive, int floorIndex);
  void RevealDeadStack(int coinCount);
  void DelayAfterFail();

  // Piece transfers.
  void TransferCoinsToMainTray(int coinCount, int floorIndex);
  void MovePieceToSecondaryTray(int coinCount);
  void SecondaryToMainTray();
  void PlayElectricEffect();
  Tray* GetEmptySecondaryTray();
  int GetSecondaryEmptySlotsCount() const;
  int GetMainEmptySlotsCount() const;

  // Tray completion and level end checks.
  Routine CheckForLevelFail(Ref<Tray> currTray, float delay);
  Routine CheckIfStackEmpty(Ref<StackSpawner> currStack, bool isConnected);

  // Whether the level has been lost (failAction raised).
  bool IsLevelLost() const { return levelLost_; }

 private:
  friend struct LevelManagerTypes;

  void StartLevel();
  Routine CheckIfTrayComplete(float delay);
  bool HasWon() const { return mainTrays.empty(); }
  // Raises failAction once per level: a lost level is not lost again.
  bool RaiseFail();
  void FailLevel();
  // The screens' power-up button goes off with every way a level is lost.
  static void SwitchPowerUpOff();
  void SinkAndHide(Transform& t, bool turn);

  void UpdateTrayTime(float timePassedFromPreviosUpdate);
  Routine PullPlayerBack();

  int trayCount = 0;
  float normalTimeCoeff = 0;
  float actualTimeCoeff = 0;
  bool levelLost_ = false;
};

}  // namespace cr
