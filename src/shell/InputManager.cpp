/*
 * Polls the platform's input once per Update and raises pointer events from either the mouse or
 * the first two touches, then, where swipes are allowed, classifies the first touch by its
 * distance from where it began. The two polls keep separate start points: startMousePos in pixels
 * and startPos_ in screen widths. The swipe flags hold the result of the latest swipe poll, so
 * readers depend on running after it.
 */
#include "shell/InputManager.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Time.h"
#include "platform/render/Screen.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

void InputManager::OnCreate() { ClaimInstance(this, Duplicate::DestroyComponent); }

void InputManager::Update() {
  Action_Funtion();
  if (allowSwipe) Swipe_Function();
}

void InputManager::Action_Funtion() {
  // The pause sets the time scale to 0; input waits for it to come back.
  if (!(Time::timeScale() > 0)) return;
  if (mouseInput)
    PollMouse();
  else
    PollTouches();
}

void InputManager::PollMouse() {
  const Vec2 p = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    // Stored before Tap is raised, so in mouse mode a Tap handler already reads the new press
    // position here, while isHolding still has its earlier value.
    startMousePos = p;
    Tap.Raise(p);
    isHolding = true;
  }
  if (Input::GetMouseButton(0)) Hold.Raise(p);
  if (Input::GetMouseButtonUp(0)) {
    Release.Raise(p);
    isHolding = false;
  }
}

void InputManager::PollTouches() {
  const int count = Input::touchCount();
  if (count >= 1) {
    const Touch t = Input::GetTouch(0);
    switch (t.phase) {
      case TouchPhase::Began:
        Tap.Raise(t.position);
        startMousePos = t.position;
        isHolding = true;
        break;
      case TouchPhase::Stationary:
      case TouchPhase::Moved: Hold.Raise(t.position); break;
      case TouchPhase::Ended:
        Release.Raise(t.position);
        isHolding = false;
        break;
      case TouchPhase::Canceled: break;
    }
  }
  // The second finger is read only while exactly two touches are down; a third one silences it.
  if (count == 2) {
    const Touch t = Input::GetTouch(1);
    switch (t.phase) {
      case TouchPhase::Began: Tap2.Raise(t.position); break;
      case TouchPhase::Stationary:
      case TouchPhase::Moved: Hold2.Raise(t.position); break;
      case TouchPhase::Ended: Release2.Raise(t.position); break;
      case TouchPhase::Canceled: break;
    }
  }
}

void InputManager::Swipe_Function() {
  // Cleared ahead of the early return below, so a flag lasts for one poll even when the next finds
  // a short drag.
  swipedRight_ = swipedLeft_ = swipedUp_ = swipedDown_ = false;
  if (Input::touchCount() >= 1) {
    const Touch t = Input::GetTouch(0);
    const float width = float(Screen::width());
    if (t.phase == TouchPhase::Began) {
      // Both axes are divided by the width, so a distance means the same in each direction: on a
      // screen 1000 pixels wide, 50 pixels either way is the minimum of 0.05.
      startPos_ = Vec2(t.position.x / width, t.position.y / width);
      startTime_ = Time::time();
    } else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended) {
      const float dx = t.position.x / width - startPos_.x;
      const float dy = t.position.y / width - startPos_.y;
      // A drag too short for a swipe also keeps the arrow keys out of this frame.
      if (std::sqrt(dx * dx + dy * dy) < MIN_SWIPE_DISTANCE) return;
      // The longer axis decides and a tie counts as vertical: dx 0.06 with dy 0.06 is a swipe up.
      if (std::fabs(dx) > std::fabs(dy)) {
        if (dx > 0) {
          swipedRight_ = true;
          SwipeRight.Raise();
        } else {
          swipedLeft_ = true;
          SwipeLeft.Raise();
        }
      } else if (dy > 0) {
        swipedUp_ = true;
        SwipeUp.Raise();
      } else {
        swipedDown_ = true;
        Log::Info("Down");
        SwipeDown.Raise();
      }
    }
  }
  // Reached with no touch at all or after a recognised swipe, so a key can add its flag to the one
  // the finger set.
  if (debugWithArrowKeys) {
    if (Input::GetKeyDown(KeyCode::DownArrow)) swipedDown_ = true;
    if (Input::GetKeyDown(KeyCode::UpArrow)) swipedUp_ = true;
    if (Input::GetKeyDown(KeyCode::RightArrow)) swipedRight_ = true;
    if (Input::GetKeyDown(KeyCode::LeftArrow)) swipedLeft_ = true;
  }
}

CR_REGISTER_TYPES(InputManager) {
  RegisterComponent<InputManager>("InputManager")
      .Field("mouseInput", &InputManager::mouseInput)
      .Field("startMousePos", &InputManager::startMousePos)
      .Field("allowSwipe", &InputManager::allowSwipe)
      .Field("debugWithArrowKeys", &InputManager::debugWithArrowKeys)
      .Field("isHolding", &InputManager::isHolding)
      .Method("Action_Funtion", &InputManager::Action_Funtion)
      .Method("Swipe_Function", &InputManager::Swipe_Function);
}

}  // namespace cr
