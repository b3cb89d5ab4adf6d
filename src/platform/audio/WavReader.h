// Decoding WAV files: RIFF chunks with PCM 8/16/24/32-bit integer or 32/64-bit float
// samples, mono or stereo, at the rate they were recorded at.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace cr {

struct WavData {
  int channels = 0;
  int sampleRate = 0;
  std::vector<float> samples;  // interleaved, -1..1
};

// Throws AudioError naming `nameForErrors` and what is wrong with the bytes.
WavData DecodeWav(std::span<const unsigned char> bytes, const std::string& nameForErrors);

}  // namespace cr
