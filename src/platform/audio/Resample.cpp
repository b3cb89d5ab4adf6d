#include "platform/audio/Resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cr {
namespace {

// Sixteen zero crossings each side keep the passband flat to about 20 kHz at 44.1 kHz.
constexpr double ZeroCrossings = 16;

double Sinc(double x) {
  if (std::abs(x) < 1e-9) return 1;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

// Blackman window over -1..1.
double Window(double u) {
  if (std::abs(u) >= 1) return 0;
  const double a = std::numbers::pi * (u + 1);
  return 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2 * a);
}

// The filter kernel sampled finely once per conversion, so each tap is a table look-up
// rather than a sine and two cosines: long recordings convert quickly.
class Kernel {
 public:
  Kernel(double cutoff, double halfWidth) {
    table_.resize(size_t(std::ceil(halfWidth * StepsPerFrame)) + 2);
    for (size_t i = 0; i < table_.size(); ++i) {
      const double x = double(i) / StepsPerFrame;
      table_[i] = cutoff * Sinc(cutoff * x) * Window(x / halfWidth);
    }
  }
  // At `x` input frames from the centre.
  double operator()(double x) const {
    const double at = std::abs(x) * StepsPerFrame;
    const size_t i = size_t(at);
    if (i + 1 >= table_.size()) return 0;
    const double f = at - double(i);
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  static constexpr double StepsPerFrame = 1024;
  std::vector<double> table_;
};

}  // namespace

std::vector<float> Resample(const std::vector<float>& in, int channels, int fromRate, int toRate) {
  if (fromRate == toRate || channels <= 0) return in;
  const long inFrames = long(in.size()) / channels;
  const double ratio = double(toRate) / fromRate;
  const long outFrames = std::lround(double(inFrames) * ratio);
  // Going down in rate the filter must also remove what the new rate cannot hold.
  const double cutoff = std::min(1.0, ratio) * 0.97;
  const double halfWidth = ZeroCrossings / cutoff;  // in input frames
  const Kernel kernel(cutoff, halfWidth);

  std::vector<float> out(size_t(outFrames) * channels, 0.0f);
  std::vector<double> acc(channels);
  for (long j = 0; j < outFrames; ++j) {
    const double t = double(j) / ratio;
    const long lo = long(std::ceil(t - halfWidth));
    const long hi = long(std::floor(t + halfWidth));
    std::fill(acc.begin(), acc.end(), 0.0);
    double weightSum = 0;
    for (long k = lo; k <= hi; ++k) {
      const double w = kernel(t - double(k));
      // Weights of frames past either end still count, so the ends fade as silence would.
      weightSum += w;
      if (k < 0 || k >= inFrames) continue;
      for (int c = 0; c < channels; ++c) acc[c] += w * in[size_t(k) * channels + c];
    }
    // Normalising keeps a constant signal exactly constant whatever the phase of t.
    const double norm = weightSum != 0 ? 1.0 / weightSum : 0.0;
    for (int c = 0; c < channels; ++c) out[size_t(j) * channels + c] = float(acc[c] * norm);
  }
  return out;
}

}  // namespace cr
