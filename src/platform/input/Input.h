// Input: pointer (mouse), touch and key state of the current frame, as an engine system.
//
// The backend, tests and scripts queue events (QueuePointerDown, QueueTouch, QueueKey,
// QueueTap...); they are applied at the start of the next Input phase, so Down and Up
// flags are true for exactly one frame. A pointer, key or finger changes state at most
// once a frame: a second press or release of it (and what follows it in the queue) waits
// for the next frame, so a down and up queued together are seen on two frames.
//
// With touch emulation on (the default) the first finger down also drives pointer
// button 0, so code that reads the mouse works with touches. Positions are screen
// pixels with the origin at the bottom left.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/loop/Engine.h"

namespace cr {

class Input : public EngineSystem {
 public:
  static constexpr int kButtonCount = 3;
  static constexpr int kOrder = 0;  // scripts queue before it, the UI reads after it

  // Game-facing state of this frame (defaults when no engine runs).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);  // 0 <= index < touchCount()
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();
  // Whether the game runs on a touch screen; the game picks its control style by it.
  static bool touchSupported();
  static void SetTouchSupported(bool supported);
  static void SetTouchEmulatesPointer(bool emulate);

  // Events for the next Input phase (the running engine's).
  static void QueuePointerDown(Vec2 pixel, int button = 0);
  static void QueuePointerUp(Vec2 pixel, int button = 0);
  static void QueuePointerMove(Vec2 pixel);
  static void QueueTouch(int fingerId, TouchPhase phase, Vec2 pixel);
  static void QueueKey(KeyCode key, bool down);
  // Down on the next frame, up on the one after: a finger when touch is supported,
  // else pointer button 0.
  static void QueueTap(Vec2 pixel);
  static void QueueKeyPress(KeyCode key);  // down, then up a frame later
  static void ClearQueue();

  void OnPhase(FramePhase phase, Engine& engine) override;
  bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Input; }
  int Order() const override { return kOrder; }

 private:
  struct QueuedEvent {
    enum Kind { PointerDown, PointerUp, PointerMove, TouchEvent, Key } kind;
    Vec2 position{0, 0};
    int button = 0;  // pointer button, finger id or key code
    TouchPhase touchPhase = TouchPhase::Began;
    bool down = false;
  };
  struct ButtonState {
    bool held = false, down = false, up = false;
  };

  static Input* Current();
  static Input& Require();
  void BeginFrame();
  void ApplyQueue();
  // Channels an event changes: the pointer, one key, one finger.
  std::vector<int> ChannelsOf(const QueuedEvent& e) const;
  static bool IsTransition(const QueuedEvent& e);
  void Apply(const QueuedEvent& e);
  void ApplyTouch(const QueuedEvent& e);
  void SetButton(int button, bool held);
  Touch* FindTouch(int fingerId);

  std::deque<QueuedEvent> queue_;
  std::array<ButtonState, kButtonCount> buttons_{};
  std::array<ButtonState, size_t(KeyCode::Count)> keys_{};
  Vec2 pointer_{0, 0};
  std::vector<Touch> touches_;
  int primaryFinger_ = -1;  // the finger that drives the pointer, -1: none
  bool touchSupported_ = false;
  bool touchEmulatesPointer_ = true;
};

}  // namespace cr
