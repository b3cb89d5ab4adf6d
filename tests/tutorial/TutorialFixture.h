// What the tutorial tests share: the screens tests' harness, which loads the shipped
// first level (three stacks of two floors, the full kind) after the boot scene with a
// hook before the start steps, and short ways to the hand and the stacks.
#pragma once

#include <functional>
#include <string>

#include "../screens/ScreensFixture.h"
#include "platform/loop/Time.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "puzzle/board/StackSpawner.h"
#include "screens/UiManager.h"
#include "tutorial/TutorialManager.h"

namespace cr::test {

class TutorialTest : public ScreensTest {
 protected:
  TutorialManager& tutorial() { return *TutorialManager::instance(); }
  StackSpawner& Stack(int n) { return *h.Find("Board/Stack " + std::to_string(n))->GetComponent<StackSpawner>(); }
  int Floors(int n) { return int(Stack(n).floors.size()); }
  // Taps a stack and lets the tap be handled and the touch end.
  void Tap(int n) {
    ASSERT_TRUE(h.TapObject("Board/Stack " + std::to_string(n)));
    h.Step(2);
  }
  void RunFor(double seconds) {
    const double end = Time::time() + seconds;
    h.RunUntil([&] { return Time::time() >= end; }, seconds + 1);
  }

  Object& Hand() { return *UiManager::instance()->handImage->object(); }
  bool HandShows() { return Hand().IsActiveInHierarchy(); }
  // The hand's pivot on the screen, in pixels.
  Vec2 HandPoint() {
    const RectTransform& rect = *Hand().GetComponent<RectTransform>();
    const UiRect r = rect.GetScreenRect();
    return r.min + r.size() * rect.pivot;
  }
  // Where the hand rests over stack n: the lift above the stack's screen point.
  Vec2 RestOver(int n) {
    const Vec3 p = UiManager::instance()->GetScreenPosition(Stack(n).transform());
    const RectTransform& rect = *Hand().GetComponent<RectTransform>();
    return Vec2(p.x, p.y) + Vec2(0, TutorialManager::HandLift * rect.PixelsPerUnit().y);
  }
  // Whether the hand rests over stack n, once its move (0.25 s) is over.
  bool HandOver(int n) { return glm::length(HandPoint() - RestOver(n)) < 1.0f; }
};

}  // namespace cr::test
