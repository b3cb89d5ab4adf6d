// Rigidbodies: impulses, forces and gravity move a body; a kinematic body ignores them.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace cr {
namespace {

// Steps single bodies at 60 frames a second and compares velocity and position with values worked
// out by hand. Impulses change the velocity as they are added, while forces and gravity act
// through the engine's frames. Each test makes its own body and switches gravity off where it
// would blur the result.
class RigidbodyTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  Rigidbody* Body() { return engine.world().NewObject("Tray")->AddComponent<Rigidbody>(); }
  Engine engine{{CELLRALLY_ASSETS_DIR, 1.0 / 60}};
};

TEST_F(RigidbodyTest, ImpulseSetsVelocityByMass) {
  Rigidbody* b = Body();
  b->useGravity = false;
  b->mass = 2;
  // 10 / 2 and 4 / 2 give the velocity at once, before any frame has run.
  b->AddForce({0, 10, 4}, ForceMode::Impulse);
  EXPECT_EQ(b->velocity, Vec3(0, 5, 2));
  engine.RunSeconds(1);
  EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(0, 5, 2)), 0, 1e-3);
}

TEST_F(RigidbodyTest, GravityAcceleratesFromRest) {
  Rigidbody* b = Body();
  engine.RunFrames(60);
  EXPECT_NEAR(b->velocity.y, -9.81f, 1e-3);
  // Velocity first, then position, each frame: the sum of 1..60 frames of speed.
  const float dt = 1.0f / 60;
  // The sum is 1830, so the body falls 9.81 * 1830 / 3600, about 4.99, and not the 4.905 of
  // continuous motion.
  EXPECT_NEAR(b->transform().position().y, -9.81f * dt * dt * (60 * 61 / 2), 1e-3);
}

TEST_F(RigidbodyTest, ForceActsOverOneFrameOnly) {
  Rigidbody* b = Body();
  b->useGravity = false;
  b->mass = 4;
  b->AddForce({0, 0, 240}, ForceMode::Force);
  engine.Step();
  EXPECT_NEAR(b->velocity.z, 1, 1e-5);  // 240 / 4 over a 60th of a second
  // A second frame adds nothing: the force is used up by one step and has to be added again to
  // keep pushing.
  engine.Step();
  EXPECT_NEAR(b->velocity.z, 1, 1e-5);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndGravity) {
  Rigidbody* b = Body();
  b->isKinematic = true;
  b->transform().SetPosition({1, 2, 3});
  b->AddForce({0, 50, 0}, ForceMode::Impulse);
  b->AddForce({0, 50, 0}, ForceMode::Force);
  engine.RunSeconds(1);
  EXPECT_EQ(b->velocity, Vec3(0));
  EXPECT_EQ(b->transform().position(), Vec3(1, 2, 3));

  // Released, it falls from where it was held.
  b->isKinematic = false;
  // The fall also shows that the upward pushes given while it was kinematic were dropped and not
  // saved up.
  engine.Step();
  EXPECT_LT(b->transform().position().y, 2);
}

TEST_F(RigidbodyTest, StopsWithTimeScaleAndWhenDisabled) {
  Rigidbody* b = Body();
  b->velocity = {1, 0, 0};
  b->useGravity = false;
  Time::SetTimeScale(0);
  engine.RunFrames(10);
  EXPECT_EQ(b->transform().position(), Vec3(0));
  // Time runs again before the body is disabled, so the second standstill comes from disabling
  // alone. Otherwise ten frames would move it by about 0.17.
  Time::SetTimeScale(1);
  b->SetEnabled(false);
  engine.RunFrames(10);
  EXPECT_EQ(b->transform().position(), Vec3(0));
}

TEST_F(RigidbodyTest, CustomGravity) {
  Rigidbody* b = Body();
  Physics::SetGravity({0, 0, 6});
  engine.RunFrames(30);
  // 6 over half a second gives 3. The new vector replaces the default whole, so nothing pulls
  // along y.
  EXPECT_NEAR(b->velocity.z, 3, 1e-4);
  EXPECT_NEAR(b->velocity.y, 0, 1e-6);
}

}  // namespace
}  // namespace cr
