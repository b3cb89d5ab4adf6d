#include "leaderboard/NameCycle.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace cr {

std::string NameCycle::Next() {
  // The refill waits for the draw that finds the list empty, so a new cycle can open
  // with the name that closed the last one.
  if (left_.empty()) left_.assign(pool_.begin(), pool_.end());
  const int index = Random::Range(0, int(left_.size()));
  std::string name = left_[size_t(index)];
  // A name that stands twice goes one copy at a time.
  left_.erase(std::find(left_.begin(), left_.end(), name));
  return name;
}

}  // namespace cr
