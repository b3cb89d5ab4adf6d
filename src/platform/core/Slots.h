// Slots: a vector whose freed places are handed out again, the last freed first. Ids
// built from a place's index and a generation kept in the place stay unique across
// reuse (handles, routines, tweens).
#pragma once

#include <cstdint>
#include <vector>

namespace cr {

// The index of a free place in `slots`, reused from `freed` or appended.
template <class Slot>
uint32_t TakeSlot(std::vector<Slot>& slots, std::vector<uint32_t>& freed) {
  if (!freed.empty()) {
    const uint32_t index = freed.back();
    freed.pop_back();
    return index;
  }
  slots.emplace_back();
  return uint32_t(slots.size() - 1);
}

}  // namespace cr
