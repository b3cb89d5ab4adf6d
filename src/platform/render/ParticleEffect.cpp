/*
 * Emits particles from an object and moves them until they age out. Enabling joins the system that
 * calls Advance in the Simulate phase; disabling clears the effect and leaves. Play resets the
 * clocks and fires the first burst, then Advance ages the living, drops the expired and emits what
 * the rate owes, in that order. Emitting ends before playing does, so the last particles have time
 * to finish.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/TrackedSet.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

using ParticleEffectSystem = SimulateSystem<ParticleEffect, 30>;
CR_ENGINE_SYSTEM(ParticleEffectSystem);

// Within a float's rounding of the end of a phase counts as the end.
constexpr double Slack = 1e-6;

void ParticleEffect::OnEnable() {
  ParticleEffectSystem::Join(this);
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  Stop(true);
  ParticleEffectSystem::Leave(this);
}

// During the fade-out after a stop this restarts at once, dropping the particles still alive.
void ParticleEffect::Play() {
  if (emitting_) return;
  particles_.clear();
  playing_ = emitting_ = true;
  elapsed_ = sinceStop_ = owed_ = 0;
  Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
  // Only the stop that ends emission resets the clock, so a repeated Stop does not prolong the
  // fade-out.
  if (emitting_) sinceStop_ = 0;
  emitting_ = false;
  if (clear) {
    particles_.clear();
    playing_ = false;
  }
}

float ParticleEffect::NextUnit() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // Keeps 24 bits, which a float holds exactly, so the result cannot round up to 1.
  return float(seed_ >> 8) / float(1u << 24);
}

void ParticleEffect::Emit(int count) {
  if (count <= 0 || !object()) return;
  const Vec3 origin = transform().position();
  const Quat facing = transform().rotation();
  const float cone = glm::radians(std::clamp(spread, 0.0f, 180.0f));
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    // Uniform over the spherical cap about +z.
    const float cosTheta = 1 - NextUnit() * (1 - std::cos(cone));
    // The max guards the square root against a value just below zero from rounding.
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = 2 * std::numbers::pi_v<float> * NextUnit();
    const Vec3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    particles_.push_back({origin, facing * dir * speed, 0, size, color});
  }
}

void ParticleEffect::Advance(float deltaTime) {
  if (!playing_) return;
  const float dt = std::max(0.0f, deltaTime);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  // Runs before emission, so expired particles free room under maxParticles and new ones start at
  // age 0.
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime - Slack; });

  if (emitting_) {
    const double before = elapsed_;
    elapsed_ += dt;
    const double end = double(duration);
    // Time past the end earns nothing. At rate 10 and duration 1, a step from 0.95 to 1.05 adds
    // 0.5 of a particle, not 1.
    owed_ += double(rate) * (std::min(elapsed_, end) - std::min(before, end));
    const int n = int(std::floor(owed_ + Slack));
    owed_ -= n;
    Emit(n);
    if (elapsed_ >= duration - Slack) {
      if (loop && duration > 0) {
        // Carries the overshoot into the next cycle, so 1.05 of a 1 second cycle continues from
        // 0.05.
        elapsed_ = std::max(0.0, elapsed_ - duration);
        Emit(burstCount);
      } else {
        emitting_ = false;
        // The overshoot already counts towards the fade-out.
        sinceStop_ = std::max(0.0, elapsed_ - duration);
        return;
      }
    }
    return;
  }
  sinceStop_ += dt;
  if (sinceStop_ >= lifetime - Slack) {
    particles_.clear();
    playing_ = false;
  }
}

CR_REGISTER_TYPES(ParticleEffect) {
  RegisterComponent<ParticleEffect>("ParticleEffect")
      .Field("duration", &ParticleEffect::duration)
      .Field("loop", &ParticleEffect::loop)
      .Field("playOnAwake", &ParticleEffect::playOnAwake)
      .Field("rate", &ParticleEffect::rate)
      .Field("burstCount", &ParticleEffect::burstCount)
      .Field("lifetime", &ParticleEffect::lifetime)
      .Field("speed", &ParticleEffect::speed)
      .Field("size", &ParticleEffect::size)
      .Field("color", &ParticleEffect::color)
      .Field("spread", &ParticleEffect::spread)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Method("Play", &ParticleEffect::Play)
      .Method("Stop", &ParticleEffect::StopEmitting)
      .Method("Clear", &ParticleEffect::StopAndClear);
}

}  // namespace cr
