#include "platform/core/Handle.h"

#include "platform/core/Slots.h"

namespace cr {

// Never freed: static objects of other files (the asset cache) may hold things that
// unregister their handles while the program exits, after this file's statics would go.
std::vector<HandleTable::Slot>& HandleTable::Slots() {
  static auto* slots = new std::vector<Slot>(1);  // slot 0 stays empty
  return *slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
  static auto* free = new std::vector<uint32_t>();
  return *free;
}

Handle HandleTable::Register(Trackable* target) {
  auto& slots = Slots();
  auto& free = FreeList();
  const uint32_t index = TakeSlot(slots, free);
  Slot& s = slots[index];
  s.target = target;
  ++s.generation;
  return {index, s.generation};
}

void HandleTable::Unregister(Handle h) {
  auto& slots = Slots();
  if (h.index == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation) return;
  slots[h.index].target = nullptr;
  ++slots[h.index].generation;  // dead handles never match again
  FreeList().push_back(h.index);
}

}  // namespace cr
