// Routines: resumable functions (C++20 coroutines) run by the frame loop on behalf of a
// component. A routine runs at once, inside StartRoutine, up to its first wait, and
// after that only from the frame loop (phase 5 for timed waits, phase 8 for the end of
// the frame). It dies when stopped, or with its component's object (destroyed or
// deactivated). Inside a routine:
//
//   co_await WaitSeconds(0.5);       // scaled time; 0 still ends on a later frame
//   co_await WaitNextFrame();
//   co_await WaitEndOfFrame();
//   co_await WaitUntil([this] { return ready; });  // tested once a frame
//   co_await OtherRoutine();         // runs the child to its end, then goes on
//
// Never capture a lambda's locals by reference across a wait: capture `this` or values.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/core/Pool.h"

namespace cr {

// Names one started routine; stale once it ended or was stopped.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    CR_POOLED  // the routine's frame
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    uint64_t record = 0;                   // the started routine this frame belongs to
    bool done = false;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return bool(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // co_await on a child routine: the child runs now and the parent resumes after it.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
  void await_resume() noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The waits. Each registers with the engine's scheduler on behalf of the routine that
// is running now.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }  // tested from the next frame on
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

}  // namespace cr
