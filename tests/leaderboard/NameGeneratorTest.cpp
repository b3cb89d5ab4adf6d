// The made-up racer names: the two pools' shape, and cycles that repeat no name before
// the pool is used up.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "leaderboard/NameCycle.h"
#include "leaderboard/NamePools.h"
#include "leaderboard/RandomNameGenerator.h"
#include "platform/core/Random.h"
#include "platform/testing/CaseName.h"

namespace cr {
namespace {

TEST(NamePoolsTest, HoldPlainCapitalisedWordsWithFiveDoubledLastNames) {
  const std::regex firstForm("[A-Z][a-z]{2,8}");
  const std::regex lastForm("[A-Z][a-z]{1,8}|[A-Z]'[A-Z][a-z]{1,6}");
  std::set<std::string> first, last;
  std::map<std::string, int> lastCount;
  for (std::string_view n : NamePools::FirstNames()) {
    EXPECT_TRUE(std::regex_match(std::string(n), firstForm)) << n;
    first.emplace(n);
  }
  int apostrophes = 0;
  for (std::string_view n : NamePools::LastNames()) {
    EXPECT_TRUE(std::regex_match(std::string(n), lastForm)) << n;
    EXPECT_LE(n.size(), 9u) << n;
    apostrophes += n.find('\'') != std::string_view::npos;
    last.emplace(n);
    ++lastCount[std::string(n)];
  }
  EXPECT_EQ(NamePools::FirstNames().size(), 115u);
  EXPECT_EQ(first.size(), 115u);
  EXPECT_EQ(NamePools::LastNames().size(), 82u);
  EXPECT_EQ(last.size(), 77u);
  EXPECT_EQ(apostrophes, 1);
  int doubled = 0;
  for (const auto& [name, count] : lastCount) doubled += count == 2;
  EXPECT_EQ(doubled, 5);
  int shared = 0;
  for (const std::string& n : first) shared += last.count(n) > 0;
  EXPECT_EQ(shared, 2);
}

// A full cycle hands out the pool exactly (a doubled name twice); the draw after it
// starts a new cycle from the whole pool.
struct Pool {
  const char* name;
  std::span<const std::string_view> (*pool)();
};

class FullCycle : public ::testing::TestWithParam<Pool> {};

TEST_P(FullCycle, HandsOutThePoolOnceThenStartsOver) {
  const std::span<const std::string_view> pool = GetParam().pool();
  Random::Seed(11);
  NameCycle cycle(pool);
  std::map<std::string, int> want, got;
  for (std::string_view n : pool) ++want[std::string(n)];
  for (size_t i = 0; i < pool.size(); ++i) ++got[cycle.Next()];
  EXPECT_EQ(got, want);
  EXPECT_EQ(cycle.left(), 0u) << "the refill waits for the next draw";
  const std::string next = cycle.Next();
  EXPECT_EQ(want.count(next), 1u);
  EXPECT_EQ(cycle.left(), pool.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Pools, FullCycle,
                         ::testing::Values(Pool{"first names", &NamePools::FirstNames},
                                           Pool{"last names", &NamePools::LastNames}),
                         test::NameOfCase());

// Each name takes two draws, the first name's first, from the game's random source.
TEST(RandomNameGeneratorTest, ANameIsAFirstNameASpaceAndALastName) {
  const std::set<std::string_view> first(NamePools::FirstNames().begin(), NamePools::FirstNames().end());
  const std::set<std::string_view> last(NamePools::LastNames().begin(), NamePools::LastNames().end());
  for (int i = 0; i < 200; ++i) {
    const std::string name = RandomNameGenerator::GetRandomName();
    const size_t space = name.find(' ');
    ASSERT_NE(space, std::string::npos) << name;
    EXPECT_EQ(first.count(name.substr(0, space)), 1u) << name;
    EXPECT_EQ(last.count(name.substr(space + 1)), 1u) << name;
  }
}

}  // namespace
}  // namespace cr
