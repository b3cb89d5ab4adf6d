// NameCycle: hands out a pool's names in random order, none again until the pool is used
// up; the draw that finds it used up starts over with the whole pool.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

class NameCycle {
 public:
  explicit NameCycle(std::span<const std::string_view> pool) : pool_(pool) {}
  // One uniform draw from the game's random source.
  std::string Next();
  size_t left() const { return left_.size(); }

 private:
  std::span<const std::string_view> pool_;
  std::vector<std::string> left_;
};

}  // namespace cr
