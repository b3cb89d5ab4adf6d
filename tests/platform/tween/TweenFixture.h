// A headless engine with a short fixed frame for the tween tests, and a helper to make
// scene objects at a position.
#pragma once

#include <gtest/gtest.h>

#include "platform/scene/Object.h"
#include "platform/testing/Harness.h"
#include "platform/tween/Tweens.h"

namespace cr {

class TweenTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.01;
  TweenTest() : h(CELLRALLY_ASSETS_DIR, kFrame) {}

  Transform& MakeAt(const Vec3& position, const char* name = "T") {
    Object* o = h.world().NewObject(name);
    o->transform().SetPosition(position);
    return o->transform();
  }
  // Whole frames for `seconds` of unscaled time.
  void Run(double seconds) { h.Step(int(seconds / kFrame + 0.5)); }

  testing::Harness h;
};

inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace cr
