// Names for the rows of a table of test cases, so a failure names its row: a row's
// `name` written for people ("rival in the far lane", "0.5 s") becomes the test's name
// ("RivalInTheFarLane", "0_5S"). Rows must have names that differ in that form.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, PlayerBoost, ::testing::ValuesIn(kCases), cr::test::NameOfCase());
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace cr::test {

// Letters and digits kept, each word's first letter raised, everything else a word break
// ("." and "-" inside a number become "_").
inline std::string CaseName(std::string_view text) {
  std::string out;
  bool wordStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (std::isalnum(ch)) {
      out += wordStart ? char(std::toupper(ch)) : char(ch);
      wordStart = false;
      continue;
    }
    const bool betweenDigits = i > 0 && i + 1 < text.size() &&
                               std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
                               std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (betweenDigits ||
        (ch == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))))
      out += '_';
    wordStart = true;
  }
  return out.empty() ? "Unnamed" : out;
}

struct NameOfCase {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return CaseName(info.param.name);
  }
};

}  // namespace cr::test
