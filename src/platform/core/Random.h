// The one global pseudo-random source of the game, seedable (--seed) so that runs and
// tests repeat.
#pragma once

#include <cstdint>

namespace cr {

class Random {
 public:
  static void Seed(uint64_t seed);
  // A seed that differs from launch to launch (the system's entropy mixed with the
  // clock), for a game started without a seed of its own. Draws nothing from the source.
  static uint64_t FreshSeed();
  // Uniform in the closed range [min, max].
  static float Range(float min, float max);
  // Uniform in the half-open range [min, max); returns min when max <= min.
  static int Range(int min, int max);
  static float Value() { return Range(0.0f, 1.0f); }
};

}  // namespace cr
