// TutorialManager: the guidance of a level that teaches a move. Its routine points the
// screens' hand at the authored stacks and, in the full kind, locks and releases floors
// so the player takes them in the taught order. The routine runs on UiManager.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/loop/Routine.h"
#include "platform/scene/Component.h"
#include "screens/LevelTutorial.h"
#include "shell/Singleton.h"
#include "tutorial/TutorialType.h"

namespace cr {

class Object;
class StackSpawner;
class Transform;

class TutorialManager : public Component, public LevelTutorial, public Singleton<TutorialManager> {
 public:
  static constexpr float HandLift = 200;        // canvas units above the stack's screen point
  static constexpr float HandMoveTime = 0.25f;
  static constexpr float HandTiltTime = 0.2f;
  static constexpr float HandTilt = -30;        // degrees about the hand's x axis
  static constexpr float StepPause = 0.5f;      // after a taught floor has gone

  TutorialType tutorialType = TutorialType::FullTutorial;
  Ref<Transform> startPosHand;       // authored; not read
  Ref<Transform> endPosHand;         // authored; not read
  Ref<Object> selectionIndicator;    // authored; not read
  std::vector<Ref<StackSpawner>> stacks;  // in the order the full kind teaches them
  bool showTutotial = false;
  Ref<Object> tutorialPanel;         // optional; the full kind shows it

  void OnCreate() override;

  bool ShowsTutorial() const override { return showTutotial; }
  // The tutorial's routine, not started: UiManager starts it on itself.
  Routine BasicMovementTutorial() override;
  // Only hides the hand; the swipe gesture has no lesson that uses it.
  void ShowSiwpeTutorial(Ref<Transform> startPos, Ref<Transform> endPos, float handMovementSpeed);

 private:
  friend struct TutorialManagerTypes;

  // Shows the hand and, once the routine has begun pointing, moves it over stacks[index]
  // with one tap gesture.
  void HandPos(int index);
  void HandSwipeMovement(Ref<Transform> startPos, Ref<Transform> endPos, float handMovementSpeed);
  void ShowHand(bool shown);
  // Sets the lock of the bottom (`top` false) or top floor of stacks[index].
  void Lock(int index, bool top, bool locked);
  // The floor count of stacks[index]; 0 for a missing stack.
  int FloorCount(int index) const;
  static Routine Run(Ref<TutorialManager> self);

  int currLevel = 0;      // not read
  bool swipeTutorial = false;
};

}  // namespace cr
