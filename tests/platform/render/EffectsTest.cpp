// Particle effects and trails, simulated headless: when an effect stops playing, how
// many particles it has, and which points a trail keeps.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UiParticleEffect.h"
#include "platform/scene/World.h"

namespace cr {
namespace {

// Effects and trails are advanced by whole frames of 1/60 second and then asked for their state,
// with nothing drawn. Because the step is fixed, durations and lifetimes turn into exact frame
// counts, and several tests stop one frame before an end and then step across it. An effect may
// start as soon as its object is active, so tests that care about the start set the fields on an
// inactive object first or restart the effect.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // Pass false to set fields before the effect is enabled; on an active object it may already be
  // playing when this returns.
  template <class T = ParticleEffect>
  T* Effect(bool active = true) {
    Object* o = engine.world().NewObject("Burst");
    o->SetActive(active);
    return o->AddComponent<T>();
  }
  Engine engine{{CELLRALLY_ASSETS_DIR, 1.0 / 60}};
};

TEST_F(EffectsTest, NonLoopingEffectEndsAfterDurationAndLifetime) {
  ParticleEffect* p = Effect();
  p->duration = 1;
  p->lifetime = 0.5f;
  p->rate = 30;
  // The effect began with its default values when it was added, so it is stopped and played again
  // with the ones set here.
  p->Stop(true);
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
  engine.RunSeconds(0.5);
  EXPECT_NEAR(p->particleCount(), 15, 1);  // half a second's worth, the oldest dying
  // Duration and lifetime make 1.5 seconds, or 90 frames. 30 have run and this adds 59, so the
  // Step below is the last one. Emission ended after one second.
  engine.RunSeconds(1.0 - 1.0 / 60);
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_FALSE(p->IsEmitting());
  engine.Step();
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(EffectsTest, BurstAndCap) {
  ParticleEffect* p = Effect(false);
  p->rate = 0;
  p->burstCount = 50;
  p->maxParticles = 20;
  p->object()->SetActive(true);  // plays on enable
  EXPECT_TRUE(p->IsPlaying());
  // The burst comes with the enabling itself, before any frame, and 50 is cut to the cap of 20.
  EXPECT_EQ(p->particleCount(), 20);
  for (const Particle& q : p->particles()) EXPECT_NEAR(glm::length(q.velocity), p->speed, 1e-4);
}

TEST_F(EffectsTest, LoopPlaysUntilStoppedThenFinishesItsParticles) {
  ParticleEffect* p = Effect();
  p->loop = true;
  p->duration = 0.5f;
  p->lifetime = 1;
  engine.RunSeconds(5);
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_GT(p->particleCount(), 0);
  p->Stop();
  // A particle born just before the stop lives 60 more frames: 30 here, 29 below, and the last
  // with Step.
  engine.RunSeconds(0.5);
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_GT(p->particleCount(), 0);  // the live ones finish their lives
  engine.RunSeconds(0.5 - 1.0 / 60);
  EXPECT_TRUE(p->IsPlaying());
  engine.Step();
  EXPECT_FALSE(p->IsPlaying());
}

TEST_F(EffectsTest, PlayOnAwakeOffWaitsForPlayAndDeactivationClears) {
  ParticleEffect* p = Effect(false);
  p->playOnAwake = false;
  p->object()->SetActive(true);
  EXPECT_FALSE(p->IsPlaying());
  p->Play();
  engine.RunSeconds(0.2);
  EXPECT_GT(p->particleCount(), 0);
  // Unlike Stop() without an argument, deactivation does not let the live particles finish.
  p->object()->SetActive(false);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(EffectsTest, UiEffectReplaysEachTimeItsObjectIsShown) {
  UiParticleEffect* p = Effect<UiParticleEffect>(false);
  p->playOnAwake = false;
  p->duration = 0.2f;
  p->lifetime = 0.2f;
  p->object()->SetActive(true);
  // It plays although playOnAwake is off, where a plain ParticleEffect would wait for Play().
  EXPECT_TRUE(p->IsPlaying());
  engine.RunSeconds(1);
  EXPECT_FALSE(p->IsPlaying());
  p->object()->SetActive(false);
  p->object()->SetActive(true);
  EXPECT_TRUE(p->IsPlaying());
}

TEST_F(EffectsTest, TrailKeepsRecentPointsWhileEmitting) {
  Object* tray = engine.world().NewObject("Tray");
  auto* trail = tray->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.09f;
  // One frame's 0.05 is less than the minimum distance of 0.09 and two frames' 0.10 is more, so
  // about 15 of the 30 positions are kept.
  for (int i = 0; i < 30; ++i) {  // half a second moving, 0.05 a frame
    tray->transform().SetPosition({0, 0.05f * float(i), 0});
    engine.Step();
  }
  EXPECT_NEAR(trail->positionCount(), 15, 1);  // every other frame moved far enough
  // The tray ends at 0.05 * 29 = 1.45, but the last point may be from the frame before, at 1.40.
  EXPECT_NEAR(trail->points().back().position.y, 1.45f, 0.051f);
  for (size_t i = 1; i < trail->points().size(); ++i)
    EXPECT_GT(trail->points()[i].position.y, trail->points()[i - 1].position.y);

  trail->emitting = false;
  // A jump this large would be recorded at once if the trail were still emitting.
  tray->transform().SetPosition({0, 5, 0});
  engine.RunSeconds(0.25);
  EXPECT_GT(trail->positionCount(), 0);
  EXPECT_LT(trail->points().back().position.y, 2);  // nothing new recorded
  // 0.55 seconds have passed since emission stopped, more than the 0.5 a point lasts.
  engine.RunSeconds(0.3);
  EXPECT_EQ(trail->positionCount(), 0);  // all aged out

  trail->emitting = true;
  // An empty trail takes its first point without the tray having moved.
  engine.Step();
  EXPECT_EQ(trail->positionCount(), 1);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
}  // namespace cr
