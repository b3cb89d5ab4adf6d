// InputManager: turns the platform's pointer state into tap, hold, release and swipe
// events once a frame. One per level scene; a second copy removes only its component.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "shell/Singleton.h"

namespace cr {

class InputManager : public Component, public Singleton<InputManager> {
 public:
  static constexpr float MIN_SWIPE_DISTANCE = 0.05f;  // in screen widths

  bool mouseInput = false;  // read the primary mouse button instead of touches

  // Positions are screen pixels, origin at the bottom left.
  Event<Vec2> Tap;       // primary press began
  Event<Vec2> Hold;      // primary press held (also in the frame it began, in mouse mode)
  Event<Vec2> Release;   // primary press ended
  Event<Vec2> Tap2;      // second touch began
  Event<Vec2> Hold2;
  Event<Vec2> Release2;
  Event<> SwipeUp;
  Event<> SwipeDown;
  Event<> SwipeLeft;
  Event<> SwipeRight;

  Vec2 startMousePos{0, 0};  // where the current primary press began
  bool allowSwipe = false;
  bool debugWithArrowKeys = true;  // arrow keys also set the swipe flags (no events)
  bool isHolding = false;

  void OnCreate() override;
  void Update() override;

  // The pointer poll; does nothing while the time scale is not above 0.
  void Action_Funtion();
  // The swipe poll; runs whatever the time scale.
  void Swipe_Function();

  bool swipedRight() const { return swipedRight_; }
  bool swipedLeft() const { return swipedLeft_; }
  bool swipedUp() const { return swipedUp_; }
  bool swipedDown() const { return swipedDown_; }

 private:
  void PollMouse();
  void PollTouches();

  bool swipedRight_ = false;
  bool swipedLeft_ = false;
  bool swipedUp_ = false;
  bool swipedDown_ = false;
  Vec2 startPos_{0, 0};  // in screen widths on both axes
  double startTime_ = 0;
};

}  // namespace cr
