// RandomNameGenerator: made-up racer names for the rival rows of the results board. Each
// pool hands out its names in random order and repeats none until it is used up; the
// progress lasts for the whole process, so later results carry on the same cycle.
#pragma once

#include <string>

namespace cr {

class RandomNameGenerator {
 public:
  // A first name, a space and a last name; two draws from the game's random source.
  static std::string GetRandomName();

 private:
  static std::string GetUniqueFirstNameFromArray();
  static std::string GetUniqueLastNameFromArray();
};

}  // namespace cr
