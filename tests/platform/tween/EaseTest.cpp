// Eases: their ends, known points, and the default ease a tween gets.
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace cr {
namespace {

const Ease kAll[] = {Ease::Linear,     Ease::InQuad,    Ease::OutQuad,   Ease::InOutQuad,   Ease::InCubic,
                     Ease::OutCubic,   Ease::InOutCubic, Ease::InCirc,   Ease::OutCirc,     Ease::InOutCirc,
                     Ease::InBack,     Ease::OutBack,   Ease::InOutBack, Ease::InSine,      Ease::OutSine,
                     Ease::InOutSine,  Ease::InBounce,  Ease::OutBounce, Ease::InOutBounce, Ease::OutElastic};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease e : kAll) {
    SCOPED_TRACE(int(e));
    EXPECT_FLOAT_EQ(EaseValue(e, 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(e, 1), 1);
    EXPECT_FLOAT_EQ(EaseValue(e, -0.5f), 0) << "progress before the start clamps";
    EXPECT_FLOAT_EQ(EaseValue(e, 1.5f), 1) << "progress past the end clamps";
  }
}

TEST(EaseTest, KnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InCirc, 0.6f, 0.2f},         {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::InOutCirc, 0.5f, 0.5f},      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InOutCirc, 0.75f, 0.9330127f}, {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},  {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutBack, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, BackAndElasticOvershoot) {
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1);
  EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1);
}

}  // namespace
}  // namespace cr
