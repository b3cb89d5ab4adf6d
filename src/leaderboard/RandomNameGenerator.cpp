#include "leaderboard/RandomNameGenerator.h"

#include "leaderboard/NameCycle.h"
#include "leaderboard/NamePools.h"

namespace cr {
namespace {
// The cycles run for the whole process: a new scene carries on where the last result left them.
NameCycle& FirstNameCycle() {
  static NameCycle cycle(NamePools::FirstNames());
  return cycle;
}
NameCycle& LastNameCycle() {
  static NameCycle cycle(NamePools::LastNames());
  return cycle;
}
}  // namespace

std::string RandomNameGenerator::GetRandomName() {
  std::string first = GetUniqueFirstNameFromArray();
  return first + " " + GetUniqueLastNameFromArray();
}

std::string RandomNameGenerator::GetUniqueFirstNameFromArray() { return FirstNameCycle().Next(); }

std::string RandomNameGenerator::GetUniqueLastNameFromArray() { return LastNameCycle().Next(); }

}  // namespace cr
