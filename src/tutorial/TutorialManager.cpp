// TutorialManager: the hand's pointing and tap gesture, the floor locks of the full kind
// and the routine that waits on the taught stacks' floor counts.
#include "tutorial/TutorialManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "puzzle/board/StackSpawner.h"
#include "screens/UiManager.h"

namespace cr {

namespace {
// Also false when there is no UiManager or no panel, so the wait in Run cannot hang on a panel
// that does not exist.
bool StartPanelShowing() {
  const UiManager* ui = UiManager::instance();
  return ui && ui->startPanel && ui->startPanel->IsActiveInHierarchy();
}

// Looked up afresh on each use, because the hand belongs to the screens; null when the screens or
// the image are missing.
Object* HandObject() {
  const UiManager* ui = UiManager::instance();
  return ui && ui->handImage ? ui->handImage->object() : nullptr;
}

// Matches the indices Run points at: the full kind uses stacks 0, 1 and 2, Wire uses 0 and 1, and
// the others use 0 alone.
int StacksNeeded(TutorialType type) {
  switch (type) {
    case TutorialType::FullTutorial: return 3;
    case TutorialType::Wire: return 2;
    default: return 1;
  }
}

const char* TypeName(TutorialType type) {
  switch (type) {
    case TutorialType::FullTutorial: return "FullTutorial";
    case TutorialType::HalfTutorial: return "HalfTutorial";
    case TutorialType::DeadBattery: return "DeadBattery";
    case TutorialType::Wire: return "Wire";
  }
  return "?";
}
}  // namespace

void TutorialManager::OnCreate() {
  // Registered under the interface only after the claim succeeds, so a duplicate does not replace
  // the first copy as the level's tutorial.
  if (ClaimInstance(this)) object()->world()->RegisterAs<LevelTutorial>(this);
}

void TutorialManager::ShowHand(bool shown) {
  if (Object* hand = HandObject()) hand->SetActive(shown);
}

int TutorialManager::FloorCount(int index) const {
  if (index < 0 || index >= int(stacks.size()) || !stacks[size_t(index)]) return 0;
  return int(stacks[size_t(index)]->floors.size());
}

void TutorialManager::Lock(int index, bool top, bool locked) {
  if (index < 0 || index >= int(stacks.size()) || !stacks[size_t(index)]) return;
  // The list runs from bottom to top, so with one floor left both values of `top` reach the same
  // entry.
  std::vector<FloorData>& floors = stacks[size_t(index)]->floors;
  // front and back need at least one element, so an emptied stack is skipped.
  if (floors.empty()) return;
  (top ? floors.back() : floors.front()).immovable = locked;
}

void TutorialManager::HandPos(int index) {
  // The hand is shown before the checks, so an index without a stack leaves it visible where it
  // last was.
  ShowHand(true);
  UiManager* ui = UiManager::instance();
  Object* hand = HandObject();
  if (!ui || !hand || index < 0 || index >= int(stacks.size()) || !stacks[size_t(index)]) return;
  const Vec3 p = ui->GetScreenPosition(stacks[size_t(index)]->transform());
  if (!swipeTutorial) return;
  ShowHand(true);
  auto* rect = hand->GetComponent<RectTransform>();
  if (!rect) return;
  // The hand lives on the screens' canvas: the stack's screen point becomes an anchored
  // position through the canvas scale, and the lift is in canvas units so it looks the
  // same on every screen size.
  const UiRect now = rect->GetScreenRect();
  // The pixel the pivot now sits on: a rect starting at (100, 100), 80 by 40 in size with pivot
  // (0.5, 0.5), gives (140, 120).
  const Vec2 pivotPixel = now.min + now.size() * rect->pivot;
  // The pixel difference is turned into canvas units and added to the present position. At 2
  // pixels per unit, a stack 300 pixels to the right moves the hand 150 units right, and the lift
  // then adds 200 units upwards.
  const Vec2 end = rect->anchoredPosition + (Vec2(p.x, p.y) - pivotPixel) / rect->PixelsPerUnit() + Vec2(0, HandLift);
  // The callbacks run after this method has returned, when the hand may be gone, so they hold a
  // Ref and test it before each rotation.
  Ref<Transform> handTransform = &hand->transform();
  // The move, the tilt and the tilt back are chained by OnComplete, 0.25 + 0.2 + 0.2 = 0.65
  // seconds in all.
  Tweens::To(
      *rect, [](RectTransform& r) { return r.anchoredPosition; },
      [](RectTransform& r, const Vec2& v) { r.anchoredPosition = v; }, end, HandMoveTime)
      .SetEase(Ease::Linear)
      .OnComplete([handTransform] {
        if (!handTransform) return;
        Tweens::DoRotate(*handTransform, {HandTilt, 0, 0}, HandTiltTime).OnComplete([handTransform] {
          if (handTransform) Tweens::DoRotate(*handTransform, {0, 0, 0}, HandTiltTime);
        });
      });
}

// The parameters are unused, so Run can pass null refs and a speed of 0.
void TutorialManager::HandSwipeMovement(Ref<Transform>, Ref<Transform>, float) { ShowHand(false); }

void TutorialManager::ShowSiwpeTutorial(Ref<Transform> startPos, Ref<Transform> endPos, float handMovementSpeed) {
  HandSwipeMovement(startPos, endPos, handMovementSpeed);
}

// Hands over a Ref in place of `this`, because the routine runs on another object and can outlive
// the manager.
Routine TutorialManager::BasicMovementTutorial() { return Run(Ref<TutorialManager>(this)); }

Routine TutorialManager::Run(Ref<TutorialManager> self) {
  // A feature or power-up pop-up comes first; the locks start once it has closed.
  if (StartPanelShowing()) co_await WaitUntil([] { return !StartPanelShowing(); });
  // The manager may have gone during the wait. The same test has to follow any later wait before
  // self is used again.
  if (!self) co_return;
  int set = 0;
  for (const Ref<StackSpawner>& stack : self->stacks) set += bool(stack);
  if (set < StacksNeeded(self->tutorialType)) {
    Log::Error(self->object()->Path() + ": TutorialManager of kind " + TypeName(self->tutorialType) + " needs " +
               std::to_string(StacksNeeded(self->tutorialType)) + " stacks, " + std::to_string(set) + " are set");
    co_return;
  }
  self->ShowHand(true);
  // Has to be set before HandPos, which otherwise stops short of moving the hand.
  // HandSwipeMovement hides the hand and HandPos shows it again.
  self->swipeTutorial = true;
  self->HandSwipeMovement(nullptr, nullptr, 0);
  self->HandPos(0);

  // Each wait also ends when the manager is gone, so the routine can leave.
  auto floorsAre = [self](int index, int n) { return WaitUntil([self, index, n] { return !self || self->FloorCount(index) == n; }); };
  switch (self->tutorialType) {
    case TutorialType::FullTutorial: {
      if (self->tutorialPanel) self->tutorialPanel->SetActive(true);
      // With two floors in each stack, only the top of stack 0 is left unlocked, which makes it
      // the first floor to take.
      self->Lock(0, false, true);
      self->Lock(1, true, true);
      self->Lock(1, false, true);
      self->Lock(2, true, true);
      self->Lock(2, false, true);
      co_await floorsAre(0, 1);
      co_await WaitSeconds(StepPause);
      if (!self) co_return;
      // Each step waits for the stack to be down to one floor, pauses, then frees the top of the
      // next stack and points at it.
      self->Lock(1, true, false);
      self->HandPos(1);
      co_await floorsAre(1, 1);
      co_await WaitSeconds(StepPause);
      if (!self) co_return;
      self->Lock(2, true, false);
      self->HandPos(2);
      co_await floorsAre(2, 1);
      if (!self) co_return;
      // Each stack has been brought down to one floor, so its top is also its bottom, and
      // unlocking the top lifts the lock set on the bottom at the start.
      for (int i = 0; i < 3; ++i) self->Lock(i, true, false);
      break;
    }
    case TutorialType::HalfTutorial: {
      // Read once before the wait, so taking one floor ends the lesson: 3 floors give n = 2. The
      // <= also accepts several floors leaving between two checks.
      const int n = self->FloorCount(0) - 1;
      co_await WaitUntil([self, n] { return !self || self->FloorCount(0) <= n; });
      break;
    }
    case TutorialType::DeadBattery:
      co_await floorsAre(0, 0);
      break;
    case TutorialType::Wire:
      co_await floorsAre(0, 1);
      if (!self) co_return;
      self->HandPos(1);
      // The hand now points at stack 1, but the lesson ends when stack 0 has been emptied.
      co_await floorsAre(0, 0);
      break;
  }
  if (self) self->ShowHand(false);
}

struct TutorialManagerTypes {
  static void Register() {
    RegisterEnum<TutorialType>("TutorialType", {{"FullTutorial", TutorialType::FullTutorial},
                                                 {"HalfTutorial", TutorialType::HalfTutorial},
                                                 {"DeadBattery", TutorialType::DeadBattery},
                                                 {"Wire", TutorialType::Wire}});
    RegisterComponent<TutorialManager>("TutorialManager")
        .Field("tutorialType", &TutorialManager::tutorialType)
        .Field("startPosHand", &TutorialManager::startPosHand)
        .Field("endPosHand", &TutorialManager::endPosHand)
        .Field("selectionIndicator", &TutorialManager::selectionIndicator)
        .Field("stacks", &TutorialManager::stacks)
        .Field("showTutotial", &TutorialManager::showTutotial)
        .Field("currLevel", &TutorialManager::currLevel)
        .Field("tutorialPanel", &TutorialManager::tutorialPanel)
        .Field("swipeTutorial", &TutorialManager::swipeTutorial);
  }
};

CR_REGISTER_TYPES(TutorialManager) { TutorialManagerTypes::Register(); }

}  // namespace cr
