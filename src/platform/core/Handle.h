// Generational handles: every scene thing (object, component) is Trackable and gets a
// handle on construction. A handle outlives its target and then resolves to nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Pool.h"

namespace cr {

struct Handle {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const Handle&) const = default;
};

class Trackable;

// The process-wide table behind handles. Slots are reused with a new generation, so a
// stale handle never resolves to a newer thing in the same slot.
class HandleTable {
 public:
  static Handle Register(Trackable* target);
  static void Unregister(Handle h);
  static Trackable* Resolve(Handle h) {
    const std::vector<Slot>* t = slots_;
    if (h.index == 0 || !t || h.index >= t->size()) return nullptr;
    const Slot& s = (*t)[h.index];
    return s.generation == h.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    Trackable* target = nullptr;
    uint32_t generation = 0;
  };
  // Made by the first Register and never freed: static objects of other files (the
  // asset cache) may hold things that unregister their handles while the program
  // exits, after this file's statics would go. Null until then, so a look-up needs no
  // guard for a first use.
  static inline constinit std::vector<Slot>* slots_ = nullptr;
  static inline constinit std::vector<uint32_t>* free_ = nullptr;
};

// Base of everything a Ref can point at. Not copyable: a copy would be a new thing.
class Trackable {
 public:
  CR_POOLED
  Trackable() : handle_(HandleTable::Register(this)) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { HandleTable::Unregister(handle_); }
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

}  // namespace cr

// So handles can key the look-ups by owner (a component's routines and calls). No two
// live handles share a slot, so the slot alone tells them apart; and handles made one
// after another then fall in neighbouring buckets, so walking many in the order they
// were made (tearing down a scene) walks the table in order, not at random.
template <>
struct std::hash<cr::Handle> {
  size_t operator()(const cr::Handle& h) const noexcept { return h.index; }
};
