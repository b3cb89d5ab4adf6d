// ParticleEffect: a simple emitter (a burst at the start of each cycle, then `rate`
// particles a second for `duration` seconds, looping or not) whose particles fly out in
// a cone about the object's forward axis and live `lifetime` seconds. Headless runs
// simulate the particles all the same, so a non-looping effect stops playing
// `lifetime` seconds after it stopped emitting. Advanced in Simulate on scaled time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/loop/Time.h"
#include "platform/scene/Component.h"

namespace cr {

struct Particle {
  Vec3 position;  // world space
  Vec3 velocity;
  float age = 0;
  float size = 0;
  Color color;
};

class ParticleEffect : public Component {
 public:
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;  // plays each time the object is enabled
  float rate = 10;          // particles a second while emitting
  int burstCount = 0;       // at the start of each cycle
  float lifetime = 1;
  float speed = 1;
  float size = 0.1f;
  Color color{1, 1, 1, 1};
  float spread = 30;   // half-angle of the cone, degrees
  float gravity = 0;   // downward acceleration of the particles
  int maxParticles = 200;

  // Starts from the beginning; does nothing while already emitting.
  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void StopEmitting() { Stop(false); }
  void StopAndClear() { Stop(true); }
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return int(particles_.size()); }
  double elapsed() const { return elapsed_; }  // seconds into the current cycle

  void Advance(float deltaTime);
  void Simulate(const TimeState& time) { Advance(float(time.deltaTime)); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Emit(int count);
  float NextUnit();  // uniform in [0, 1); a stream of its own, so effects never shift game randomness

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  double elapsed_ = 0;
  double sinceStop_ = 0;
  double owed_ = 0;  // fractional particles carried to the next frame
  uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace cr
