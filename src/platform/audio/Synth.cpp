// Renders sound recipes: band-limited oscillators, envelopes, sweeps and filtered noise.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace cr {
namespace {

constexpr double Rate = AudioSampleRate;
constexpr double TwoPi = 2 * std::numbers::pi;

// Smooths the jump of a square or saw wave over one sample, which removes most of the
// aliasing that makes naive square waves sound harsh at high pitches.
double PolyBlep(double phase, double dt) {
  if (phase < dt) {
    const double t = phase / dt;
    return t + t - t * t - 1;
  }
  if (phase > 1 - dt) {
    const double t = (phase - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double Level(const Envelope& e, double t) {
  if (t < e.attack) return t / e.attack;
  t -= e.attack;
  if (t < e.decay) return 1 - (1 - e.sustain) * (t / e.decay);
  return e.sustain;
}

// Gain at `t` seconds into a note held for `duration`: attack, decay and sustain while
// held, then a linear release from wherever the level was when it was let go.
double EnvelopeAt(const Envelope& e, double duration, double t) {
  if (t < duration) return Level(e, t);
  if (e.release <= 0) return 0;
  const double r = (t - duration) / e.release;
  return r >= 1 ? 0 : Level(e, duration) * (1 - r);
}

double FrequencyAt(const RecipeNote& n, double t) {
  const double u = std::min(t / n.duration, 1.0);
  double f = n.sweep == SweepCurve::Exponential ? n.freq * std::pow(n.toFreq / n.freq, u)
                                                : n.freq + (n.toFreq - n.freq) * u;
  if (n.vibratoDepth > 0 && n.vibratoRate > 0)
    f *= std::exp2(n.vibratoDepth * std::sin(TwoPi * n.vibratoRate * t) / 12);
  return f;
}

// Noise from a fixed per-note seed, so a recipe sounds the same on every load.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {
    if (state_ == 0) state_ = 1;
  }
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 2147483648.0 - 1;
  }

 private:
  uint32_t state_;
};

// A state-variable band-pass with unity gain at its centre (the trapezoidal form, which
// stays stable while its frequency sweeps).
class BandPass {
 public:
  double Process(double in, double freq, double q) {
    freq = std::clamp(freq, 20.0, 0.45 * Rate);
    const double g = std::tan(std::numbers::pi * freq / Rate);
    const double k = 1 / q;
    const double a1 = 1 / (1 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return k * v1;
  }

 private:
  double ic1_ = 0, ic2_ = 0;
};

void RenderNote(const RecipeNote& n, std::vector<float>& out) {
  const size_t first = size_t(std::llround(n.start * Rate));
  const size_t count = size_t(std::llround((n.duration + n.envelope.release) * Rate));
  Noise noise(n.seed);
  BandPass filter;
  double phase = 0;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = double(i) / Rate;
    const double f = n.freq > 0 ? FrequencyAt(n, t) : 0;
    const double dt = f / Rate;
    double v = 0;
    switch (n.wave) {
      case Waveform::Sine: v = std::sin(TwoPi * phase); break;
      case Waveform::Square:
        v = phase < n.duty ? 1 : -1;
        v += PolyBlep(phase, dt);
        v -= PolyBlep(std::fmod(phase + 1 - n.duty, 1.0), dt);
        break;
      case Waveform::Triangle:  // starts at zero and rises, like the sine
        v = 4 * std::abs(std::fmod(phase + 0.75, 1.0) - 0.5) - 1;
        break;
      case Waveform::Saw: v = 2 * phase - 1 - PolyBlep(phase, dt); break;
      case Waveform::Noise: v = f > 0 ? filter.Process(noise.Next(), f, n.q) : noise.Next(); break;
    }
    phase += dt;
    phase -= std::floor(phase);
    out[first + i] += float(v * n.volume * EnvelopeAt(n.envelope, n.duration, t));
  }
}

}  // namespace

// Boots read these samples from the sound cache: a change to what this renders must
// bump SoundCache::kSynthVersion.
std::vector<float> RenderRecipe(const SoundRecipe& recipe) {
  std::vector<float> out(size_t(std::llround(recipe.Length() * Rate)), 0.0f);
  for (const RecipeNote& n : recipe.notes) RenderNote(n, out);
  if (recipe.peak > 0) {
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    if (peak > 0)
      for (float& s : out) s *= float(recipe.peak / peak);
  }
  return out;
}

}  // namespace cr
