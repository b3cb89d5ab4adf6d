// Reading JSON text: how deep values may nest, and where the first one too deep is.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/JsonText.h"
#include "platform/testing/CaseName.h"

namespace cr {
namespace {

// Runs ParseJsonText with a limit of 3 levels over a table of texts and compares the outcome with
// the error each case expects. A text that should read must not throw, and one that should fail
// must throw a JsonTextError whose message starts as given.
struct DepthCase {
  const char* name;
  std::string text;
  std::string error;  // how the error begins; empty: reads
};
std::ostream& operator<<(std::ostream& o, const DepthCase& c) { return o << c.text; }

class JsonDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(JsonDepth, TellsTheLineOfTheFirstValueTooDeep) {
  const DepthCase& c = GetParam();
  try {
    ParseJsonText(c.text, 3);
    EXPECT_EQ(c.error, "") << "read without an error";
  } catch (const JsonTextError& e) {
    EXPECT_FALSE(c.error.empty()) << e.what();
    // Compares just the beginning, so a case need not spell out any detail that follows it.
    EXPECT_EQ(std::string(e.what()).substr(0, c.error.size()), c.error) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDepth,
    ::testing::Values(
        DepthCase{"AtTheLimit", "[[[1]]]", ""},
        DepthCase{"OnePastOnTheThirdLine", "[\n[\n[[1]]]]", "nested deeper than 3 levels at line 3"},
        DepthCase{"BracketsInAStringDoNotCount", "[\"[[[[{{{{\"]", ""},
        DepthCase{"AnEscapedQuoteDoesNotEndTheString", R"(["\"[[[["])", ""},
        DepthCase{"AnEscapedBackslashEndsBeforeTheQuote", R"(["\\", [[[1]]]])",
                  "nested deeper than 3 levels at line 1"},
        DepthCase{"ClosingBracketsAheadOfOpeningOnes", "]]][[[[", "nested deeper than 3 levels at line 1"},
        DepthCase{"AnUnendedStringHidesWhatFollows", "[\"[[[[", "not valid JSON"}),
    test::NameOfCase());

}  // namespace
}  // namespace cr
