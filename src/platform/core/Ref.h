// Ref<T>: a reference from one scene thing to another. It tests false once its target
// is destroyed, so a stale reference is never a dangling pointer.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/core/Handle.h"

namespace cr {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Trackable*>(target)->handle() : Handle{}) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  T* Get() const { return static_cast<T*>(HandleTable::Resolve(handle_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }

  Handle handle() const { return handle_; }
  static Ref FromHandle(Handle h) {
    Ref r;
    r.handle_ = h;
    return r;
  }
  void Reset() { handle_ = {}; }

  // Two refs are equal when they name the same live target or are both absent, so a
  // ref to a destroyed object equals nullptr.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  Handle handle_;
};

}  // namespace cr

template <class T>
struct std::hash<cr::Ref<T>> {
  size_t operator()(const cr::Ref<T>& r) const {
    return std::hash<uint64_t>{}((uint64_t(r.handle().index) << 32) | r.handle().generation);
  }
};
