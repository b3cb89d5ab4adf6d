/*
 * Links coroutines to the scheduler: waits queue the suspended handle there, while awaiting a
 * child switches straight into it and back to the parent when it ends.
 */
#include "platform/loop/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace cr {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  h.promise().done = true;
  // Without a parent, the no-op handle returns control to whoever resumed the routine.
  if (auto c = h.promise().continuation) return c;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown to learn its type, then swallowed: the failed routine counts as ended and its
    // parent goes on.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed with an unknown exception");
  }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
  handle_.promise().continuation = parent;
  handle_.promise().record = Engine::Get().scheduler().CurrentRecord();
  return handle_;
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) { Engine::Get().scheduler().WaitTime(h, seconds); }
void WaitNextFrame::await_suspend(std::coroutine_handle<> h) { Engine::Get().scheduler().WaitTime(h, 0); }
void WaitEndOfFrame::await_suspend(std::coroutine_handle<> h) { Engine::Get().scheduler().WaitEndOfFrame(h); }
void WaitUntil::await_suspend(std::coroutine_handle<> h) {
  Engine::Get().scheduler().WaitCondition(h, std::move(condition));
}

}  // namespace cr
