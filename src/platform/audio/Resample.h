// Sample-rate conversion for clips at load time: a windowed-sinc filter, so a 44.1 kHz or
// 22.05 kHz recording keeps its pitch and does not alias when brought to 48 kHz.
#pragma once

#include <vector>

namespace cr {

// `samples` are interleaved with `channels` channels. Returns the same layout at `toRate`,
// with round(frames * toRate / fromRate) frames.
std::vector<float> Resample(const std::vector<float>& samples, int channels, int fromRate, int toRate);

}  // namespace cr
