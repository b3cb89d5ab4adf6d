/*
 * Hands out and takes back table slots, raising the generation both times, so an old handle fails
 * the match in Resolve.
 */
#include "platform/core/Handle.h"

#include "platform/core/Slots.h"

namespace cr {

Handle HandleTable::Register(Trackable* target) {
  if (!slots_) {
    slots_ = new std::vector<Slot>(1);  // slot 0 stays empty
    free_ = new std::vector<uint32_t>();
  }
  auto& slots = *slots_;
  auto& free = *free_;
  const uint32_t index = TakeSlot(slots, free);
  Slot& s = slots[index];
  s.target = target;
  ++s.generation;
  return {index, s.generation};
}

void HandleTable::Unregister(Handle h) {
  if (!slots_) return;
  auto& slots = *slots_;
  // A repeated call stops here, its generation being out of date; otherwise the slot would enter
  // the free list twice.
  if (h.index == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation) return;
  slots[h.index].target = nullptr;
  ++slots[h.index].generation;  // dead handles never match again
  free_->push_back(h.index);
}

}  // namespace cr
