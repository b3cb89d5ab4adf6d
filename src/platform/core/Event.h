// Event<Args...>: a multicast list of (owner, member function) handlers.
//
// Subscriptions are counted: adding the same handler twice makes it run twice per
// raise, and Remove takes out one matching subscription (removing an absent one does
// nothing). Raising with no handler does nothing. Raising iterates a snapshot, so a
// handler may add or remove handlers safely. A handler whose owner is a Trackable that
// has been destroyed is skipped (and dropped), never called on a dead object.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"

namespace cr {

template <class... Args>
class Event {
 public:
  template <class T>
  void Add(T* owner, void (T::*method)(Args...)) {
    Entry e;
    e.key = Key::Of(owner, method);
    if constexpr (std::is_base_of_v<Trackable, T>) e.guard = static_cast<Trackable*>(owner)->handle();
    e.fn = std::make_shared<std::function<void(Args...)>>(
        [owner, method](Args... a) { (owner->*method)(a...); });
    entries_.push_back(std::move(e));
  }

  template <class T>
  void Remove(T* owner, void (T::*method)(Args...)) {
    const Key k = Key::Of(owner, method);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->key == k) {
        entries_.erase(it);
        return;
      }
    }
  }

  // A free handler, taken out again by the returned id. For engine code and tests.
  uint64_t Subscribe(std::function<void(Args...)> fn) {
    Entry e;
    const uint64_t id = ++nextId_;
    e.key.id = id;
    e.fn = std::make_shared<std::function<void(Args...)>>(std::move(fn));
    entries_.push_back(std::move(e));
    return id;
  }
  void Unsubscribe(uint64_t id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.key.id == id; });
  }

  void Raise(Args... args) {
    if (entries_.empty()) return;
    auto snapshot = entries_;
    bool sawDead = false;
    for (auto& e : snapshot) {
      if (e.guard && !HandleTable::Resolve(e.guard)) {
        sawDead = true;
        continue;
      }
      (*e.fn)(args...);
    }
    if (sawDead) {
      std::erase_if(entries_, [](const Entry& e) { return e.guard && !HandleTable::Resolve(e.guard); });
    }
  }
  void operator()(Args... args) { Raise(args...); }

  // Counted: a handler added twice counts twice.
  template <class T>
  int Count(T* owner, void (T::*method)(Args...)) const {
    const Key k = Key::Of(owner, method);
    int n = 0;
    for (auto& e : entries_) n += e.key == k;
    return n;
  }
  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  explicit operator bool() const { return !entries_.empty(); }
  void Clear() { entries_.clear(); }

 private:
  struct Key {
    const void* owner = nullptr;
    const std::type_info* type = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};
    uint64_t id = 0;  // free handlers
    template <class T, class M>
    static Key Of(T* owner, M method) {
      static_assert(sizeof(M) <= sizeof(Key::method));
      Key k;
      k.owner = owner;
      k.type = &typeid(M);
      std::memcpy(k.method, &method, sizeof(M));
      return k;
    }
    bool operator==(const Key& o) const {
      return owner == o.owner && type == o.type && id == o.id &&
             std::memcmp(method, o.method, sizeof(method)) == 0;
    }
  };
  struct Entry {
    Key key;
    Handle guard;
    std::shared_ptr<std::function<void(Args...)>> fn;
  };
  std::vector<Entry> entries_;
  uint64_t nextId_ = 0;
};

}  // namespace cr
