// Eases: their ends, known points, and the default ease a tween gets.
#include <gtest/gtest.h>

#include "platform/testing/CaseName.h"
#include "platform/tween/Ease.h"

namespace cr {
namespace {

// One row of the suite below: the name labels the case in the test output, the ease is what gets
// evaluated.
struct NamedEase {
  const char* name;
  Ease ease;
};

class EveryEase : public ::testing::TestWithParam<NamedEase> {};

TEST_P(EveryEase, StartsAtZeroAndEndsAtOne) {
  const Ease e = GetParam().ease;
  EXPECT_FLOAT_EQ(EaseValue(e, 0), 0);
  EXPECT_FLOAT_EQ(EaseValue(e, 1), 1);
  EXPECT_FLOAT_EQ(EaseValue(e, -0.5f), 0) << "progress before the start clamps";
  EXPECT_FLOAT_EQ(EaseValue(e, 1.5f), 1) << "progress past the end clamps";
}

// An ease is checked only if it is listed here, so a new one needs its own row. Names must stay
// distinct, since gtest rejects two cases with the same name in a suite.
INSTANTIATE_TEST_SUITE_P(
    Eases, EveryEase,
    ::testing::Values(NamedEase{"Linear", Ease::Linear}, NamedEase{"InQuad", Ease::InQuad},
                      NamedEase{"OutQuad", Ease::OutQuad}, NamedEase{"InOutQuad", Ease::InOutQuad},
                      NamedEase{"InCubic", Ease::InCubic}, NamedEase{"OutCubic", Ease::OutCubic},
                      NamedEase{"InOutCubic", Ease::InOutCubic}, NamedEase{"InCirc", Ease::InCirc},
                      NamedEase{"OutCirc", Ease::OutCirc}, NamedEase{"InOutCirc", Ease::InOutCirc},
                      NamedEase{"InBack", Ease::InBack}, NamedEase{"OutBack", Ease::OutBack},
                      NamedEase{"InOutBack", Ease::InOutBack}, NamedEase{"InSine", Ease::InSine},
                      NamedEase{"OutSine", Ease::OutSine}, NamedEase{"InOutSine", Ease::InOutSine},
                      NamedEase{"InBounce", Ease::InBounce}, NamedEase{"OutBounce", Ease::OutBounce},
                      NamedEase{"InOutBounce", Ease::InOutBounce}, NamedEase{"OutElastic", Ease::OutElastic}),
    test::NameOfCase());

struct EasePoint {
  const char* name;
  Ease ease;
  float t;
  float expected;
};

class KnownPoints : public ::testing::TestWithParam<EasePoint> {};

// The tolerance is absolute and covers the rounding of the expected values, which are written to
// at most seven decimals.
TEST_P(KnownPoints, AreMet) {
  EXPECT_NEAR(EaseValue(GetParam().ease, GetParam().t), GetParam().expected, 1e-5f);
}

// The expected values follow from the curves' formulas. InOutQuad runs 2t² up to the middle and
// mirrors it after: 2 * 0.0625 = 0.125 at 0.25, and 1 - 0.125 = 0.875 at 0.75. InCirc at 0.6 is 1
// - sqrt(1 - 0.36) = 0.2. InSine at 0.5 is 1 - cos(45°) = 0.2928932.
INSTANTIATE_TEST_SUITE_P(Points, KnownPoints,
                         ::testing::Values(EasePoint{"Linear at 0.3", Ease::Linear, 0.3f, 0.3f},
                                           EasePoint{"InQuad at 0.5", Ease::InQuad, 0.5f, 0.25f},
                                           EasePoint{"OutQuad at 0.5", Ease::OutQuad, 0.5f, 0.75f},
                                           EasePoint{"InOutQuad at 0.25", Ease::InOutQuad, 0.25f, 0.125f},
                                           EasePoint{"InOutQuad at 0.75", Ease::InOutQuad, 0.75f, 0.875f},
                                           EasePoint{"InCubic at 0.5", Ease::InCubic, 0.5f, 0.125f},
                                           EasePoint{"OutCubic at 0.5", Ease::OutCubic, 0.5f, 0.875f},
                                           EasePoint{"InOutCubic at 0.25", Ease::InOutCubic, 0.25f, 0.0625f},
                                           EasePoint{"InCirc at 0.6", Ease::InCirc, 0.6f, 0.2f},
                                           EasePoint{"OutCirc at 0.4", Ease::OutCirc, 0.4f, 0.8f},
                                           EasePoint{"InOutCirc at 0.5", Ease::InOutCirc, 0.5f, 0.5f},
                                           EasePoint{"InOutCirc at 0.25", Ease::InOutCirc, 0.25f, 0.0669873f},
                                           EasePoint{"InOutCirc at 0.75", Ease::InOutCirc, 0.75f, 0.9330127f},
                                           EasePoint{"InSine at 0.5", Ease::InSine, 0.5f, 0.2928932f},
                                           EasePoint{"OutSine at 0.5", Ease::OutSine, 0.5f, 0.7071068f},
                                           EasePoint{"InOutSine at 0.5", Ease::InOutSine, 0.5f, 0.5f},
                                           EasePoint{"OutBounce at 0.5", Ease::OutBounce, 0.5f, 0.765625f},
                                           EasePoint{"InOutBack at 0.5", Ease::InOutBack, 0.5f, 0.5f}),
                         test::NameOfCase());

// Only the side of the overshoot is pinned, not its size. Code that uses these eases must accept
// values outside 0 to 1 even though progress itself is clamped.
TEST(EaseTest, BackAndElasticOvershoot) {
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1);
  EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1);
}

}  // namespace
}  // namespace cr
