#include "platform/core/Random.h"

#include <chrono>
#include <random>

namespace cr {
namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(0x5eedu);
  return engine;
}
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

uint64_t Random::FreshSeed() {
  // random_device may be a fixed sequence on some systems; the clock still tells runs apart.
  std::random_device device;
  const uint64_t entropy = (uint64_t(device()) << 32) ^ device();
  const uint64_t now = uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  return entropy ^ (now * 0x9e3779b97f4a7c15ull);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 random bits over [0, 2^24] inclusive give an exactly closed range.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  return min + (max - min) * (float(d(Engine())) / float(1u << 24));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Engine());
}

}  // namespace cr
