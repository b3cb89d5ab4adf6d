/*
 * Turns queued pointer, touch and key events into the state of one frame. The static Queue calls
 * append to the running engine's queue_; in the Input phase BeginFrame clears the last frame's
 * edges, then ApplyQueue applies what it may and keeps the rest in order for later frames.
 * ChannelsOf and IsTransition decide what has to wait, and Apply writes the state the static
 * getters read. Getters fall back to defaults without an engine, while queueing and settings go
 * through Require.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <set>

namespace cr {

CR_ENGINE_SYSTEM(Input);

namespace {
// The bases keep channel numbers apart: the pointer is 0, key code 27 would be 1027 and finger 2
// is 100002.
constexpr int kPointerChannel = 0;
constexpr int kKeyChannelBase = 1000;
constexpr int kFingerChannelBase = 100000;

bool ValidButton(int button) { return button >= 0 && button < Input::kButtonCount; }
// Both ends are excluded, so a key that passes is a valid index into keys_, which has
// KeyCode::Count entries.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
}  // namespace

Input* Input::Current() {
  Engine* e = Engine::Current();
  return e ? e->System<Input>() : nullptr;
}

Input& Input::Require() { return *Engine::Get().System<Input>(); }

bool Input::GetMouseButtonDown(int button) {
  Input* in = Current();
  return in && ValidButton(button) && in->buttons_[button].down;
}
bool Input::GetMouseButton(int button) {
  Input* in = Current();
  return in && ValidButton(button) && in->buttons_[button].held;
}
bool Input::GetMouseButtonUp(int button) {
  Input* in = Current();
  return in && ValidButton(button) && in->buttons_[button].up;
}
Vec2 Input::mousePosition() {
  Input* in = Current();
  return in ? in->pointer_ : Vec2(0, 0);
}
// A touch that ended or was cancelled this frame still counts; BeginFrame drops it on the next
// one.
int Input::touchCount() {
  Input* in = Current();
  return in ? int(in->touches_.size()) : 0;
}
Touch Input::GetTouch(int index) {
  Input* in = Current();
  if (!in || index < 0 || index >= int(in->touches_.size())) return {};
  return in->touches_[index];
}
bool Input::GetKey(KeyCode key) {
  Input* in = Current();
  return in && ValidKey(key) && in->keys_[size_t(key)].held;
}
bool Input::GetKeyDown(KeyCode key) {
  Input* in = Current();
  return in && ValidKey(key) && in->keys_[size_t(key)].down;
}
bool Input::GetKeyUp(KeyCode key) {
  Input* in = Current();
  return in && ValidKey(key) && in->keys_[size_t(key)].up;
}
// Looks at keys alone; pointer buttons and touches do not count.
bool Input::anyKeyDown() {
  Input* in = Current();
  return in && std::any_of(in->keys_.begin(), in->keys_.end(), [](const ButtonState& k) { return k.down; });
}
bool Input::touchSupported() {
  Input* in = Current();
  return in && in->touchSupported_;
}
void Input::SetTouchSupported(bool supported) { Require().touchSupported_ = supported; }
void Input::SetTouchEmulatesPointer(bool emulate) { Require().touchEmulatesPointer_ = emulate; }

void Input::QueuePointerDown(Vec2 pixel, int button) {
  Require().queue_.push_back({QueuedEvent::PointerDown, pixel, button});
}
void Input::QueuePointerUp(Vec2 pixel, int button) {
  Require().queue_.push_back({QueuedEvent::PointerUp, pixel, button});
}
void Input::QueuePointerMove(Vec2 pixel) { Require().queue_.push_back({QueuedEvent::PointerMove, pixel}); }
void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 pixel) {
  Require().queue_.push_back({QueuedEvent::TouchEvent, pixel, fingerId, phase});
}
void Input::QueueKey(KeyCode key, bool down) {
  Require().queue_.push_back({QueuedEvent::Key, {0, 0}, int(key), TouchPhase::Began, down});
}
// The two events share a channel, so ApplyQueue holds the second back for a frame without any
// timing here.
void Input::QueueTap(Vec2 pixel) {
  if (touchSupported()) {
    QueueTouch(0, TouchPhase::Began, pixel);
    QueueTouch(0, TouchPhase::Ended, pixel);
  } else {
    QueuePointerDown(pixel);
    QueuePointerUp(pixel);
  }
}
void Input::QueueKeyPress(KeyCode key) {
  QueueKey(key, true);
  QueueKey(key, false);
}
void Input::ClearQueue() { Require().queue_.clear(); }

void Input::OnPhase(FramePhase phase, Engine&) {
  if (phase != FramePhase::Input) return;
  // Old edges must go first: clearing after ApplyQueue would wipe the flags it has just set.
  BeginFrame();
  ApplyQueue();
}

void Input::BeginFrame() {
  for (auto& b : buttons_) b.down = b.up = false;
  for (auto& k : keys_) k.down = k.up = false;
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // Fingers still down start as Stationary with no movement; ApplyTouch raises them to Moved if an
  // event arrives.
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

// A transition closes its channels for the rest of the frame. Moves do not, so any number of them
// can be applied in one frame.
bool Input::IsTransition(const QueuedEvent& e) {
  switch (e.kind) {
    case QueuedEvent::PointerDown:
    case QueuedEvent::PointerUp:
    case QueuedEvent::Key:
      return true;
    case QueuedEvent::TouchEvent:
      return e.touchPhase != TouchPhase::Moved && e.touchPhase != TouchPhase::Stationary;
    case QueuedEvent::PointerMove:
      return false;
  }
  return false;
}

// ApplyQueue asks this just before each event, after the earlier ones were applied, so
// primaryFinger_ already reflects a finger that went down in the same pass.
std::vector<int> Input::ChannelsOf(const QueuedEvent& e) const {
  switch (e.kind) {
    case QueuedEvent::Key:
      return {kKeyChannelBase + e.button};
    case QueuedEvent::TouchEvent: {
      // A finger that drives (or is about to drive) the pointer shares its channel.
      const bool primary =
          touchEmulatesPointer_ &&
          (primaryFinger_ == e.button || (primaryFinger_ < 0 && e.touchPhase == TouchPhase::Began));
      if (primary) return {kFingerChannelBase + e.button, kPointerChannel};
      return {kFingerChannelBase + e.button};
    }
    default:
      return {kPointerChannel};
  }
}

// Takes events in order until a channel has had its transition. Queued move, down, move, up: the
// first frame applies move and down, which blocks channel 0, and the second move and the up wait
// for the next frame. Other channels carry on meanwhile, so a key press behind them is not
// delayed.
void Input::ApplyQueue() {
  if (queue_.empty()) return;  // most frames; the lists below cost allocations to make
  std::set<int> blocked;
  std::deque<QueuedEvent> waiting;
  // Events queued by handlers while this runs go to the next frame.
  std::deque<QueuedEvent> pending;
  pending.swap(queue_);
  for (const QueuedEvent& e : pending) {
    const std::vector<int> channels = ChannelsOf(e);
    const bool isBlocked =
        std::any_of(channels.begin(), channels.end(), [&](int c) { return blocked.count(c) > 0; });
    if (isBlocked) {
      // Later events of the same channels keep their order behind this one.
      blocked.insert(channels.begin(), channels.end());
      waiting.push_back(e);
      continue;
    }
    Apply(e);
    if (IsTransition(e)) blocked.insert(channels.begin(), channels.end());
  }
  // queue_ now holds just what arrived during the loop; it goes behind the older waiting events to
  // keep the order of arrival.
  waiting.insert(waiting.end(), queue_.begin(), queue_.end());
  queue_.swap(waiting);
}

void Input::SetButton(int button, bool held) {
  if (!ValidButton(button)) return;
  ButtonState& b = buttons_[button];
  if (b.held == held) return;  // a release without a press, or a second press
  b.held = held;
  (held ? b.down : b.up) = true;
}

void Input::Apply(const QueuedEvent& e) {
  switch (e.kind) {
    case QueuedEvent::PointerDown:
      // The position is taken even when SetButton then ignores the button as out of range or
      // unchanged.
      pointer_ = e.position;
      SetButton(e.button, true);
      break;
    case QueuedEvent::PointerUp:
      pointer_ = e.position;
      SetButton(e.button, false);
      break;
    case QueuedEvent::PointerMove:
      pointer_ = e.position;
      break;
    case QueuedEvent::Key: {
      const KeyCode key = KeyCode(e.button);
      if (!ValidKey(key)) break;
      ButtonState& k = keys_[size_t(key)];
      // A repeated down of a held key raises no second down flag, nor does a release of a key that
      // is up.
      if (k.held == e.down) break;
      k.held = e.down;
      (e.down ? k.down : k.up) = true;
      break;
    }
    case QueuedEvent::TouchEvent:
      ApplyTouch(e);
      break;
  }
}

Touch* Input::FindTouch(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// Updates or creates the touch of one finger and, if that finger is the primary one, mirrors it to
// the pointer and button 0.
void Input::ApplyTouch(const QueuedEvent& e) {
  Touch* t = FindTouch(e.button);
  const bool ending = e.touchPhase == TouchPhase::Ended || e.touchPhase == TouchPhase::Canceled;
  if (!t) {
    if (ending) return;  // a finger we never saw go down
    touches_.push_back({e.button, TouchPhase::Began, e.position, {0, 0}});
    // If finger 3 lands first it becomes primary; finger 5 landing later leaves the pointer alone.
    if (touchEmulatesPointer_ && primaryFinger_ < 0) {
      primaryFinger_ = e.button;
      pointer_ = e.position;
      SetButton(0, true);
    }
    return;
  }
  // The finger has ended this frame and stays listed until BeginFrame, so its final phase must not
  // be overwritten.
  if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  // Adds up over the frame: moves from x 10 to 14 and then to 20 give a delta of 10.
  t->deltaPosition += e.position - t->position;
  t->position = e.position;
  // A touch that began this frame keeps Began through later moves, so readers do not miss its
  // start.
  if (ending)
    t->phase = e.touchPhase;
  else if (t->phase != TouchPhase::Began)
    t->phase = TouchPhase::Moved;
  // Does not test touchEmulatesPointer_, so a finger that pressed button 0 also releases it if
  // emulation was switched off in between.
  if (primaryFinger_ == e.button) {
    pointer_ = e.position;
    if (ending) {
      SetButton(0, false);
      // Frees the role for the next finger to go down; fingers already on the screen do not
      // inherit it.
      primaryFinger_ = -1;
    }
  }
}

}  // namespace cr
