// Helpers for the audio tests: a scratch folder per test, WAV bytes written by hand (not
// by the code under test), and simple measures of rendered sound.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace cr::test {

// A folder of its own for each test, removed afterwards.
class ScratchDir {
 public:
  // Needs a running test, since current_test_info() is null outside one. Parameterised tests have
  // slashes in their names, which would nest folders, so they become underscores. Clearing the
  // folder first drops what an interrupted run left behind.
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    path_ = std::filesystem::temp_directory_path() / ("cellrally_audio_" + name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    // The error_code overload keeps a failed delete from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Write(const std::string& file, const std::vector<unsigned char>& bytes) const {
    const std::string p = (path_ / file).string();
    // Binary mode stops newline translation from altering the bytes. The stream closes on return,
    // so the caller gets the path of a finished file.
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
  }
  std::string Write(const std::string& file, const std::string& text) const {
    return Write(file, std::vector<unsigned char>(text.begin(), text.end()));
  }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Writes the low byte first, as WAV requires, and drops bits above the 16th: 0xFFFE becomes FE FF.
inline void Put16(std::vector<unsigned char>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<unsigned char>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// `tag` must have at least four characters, which is why "fmt " carries a trailing space; no
// terminator is written.
inline void PutTag(std::vector<unsigned char>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

// `code` names the sample encoding even when `extensible` is set; the header's own code field then
// holds 0xFFFE and `code` moves into the sub-format.
struct WavFormat {
  uint16_t code = 1;  // 1 PCM, 3 float
  int channels = 1;
  int rate = 48000;
  int bits = 16;
  bool extensible = false;
};

// The sample bytes of `samples` (interleaved, -1..1) in `f`.
inline std::vector<unsigned char> EncodeSamples(const WavFormat& f, const std::vector<double>& samples) {
  std::vector<unsigned char> b;
  for (double v : samples) {
    if (f.code == 3 && f.bits == 32) {
      const float x = float(v);
      uint32_t u;
      std::memcpy(&u, &x, 4);
      Put32(b, u);
    } else if (f.code == 3 && f.bits == 64) {
      uint64_t u;
      std::memcpy(&u, &v, 8);
      Put32(b, uint32_t(u));
      Put32(b, uint32_t(u >> 32));
    } else {
      const double scale = std::ldexp(1.0, f.bits - 1);
      // At 16 bits the scale is 32768: 0.5 becomes 16384, and 1.0 would become 32768, one too
      // many, so it is clamped to 32767. -1.0 fits exactly.
      const int64_t q = std::clamp<int64_t>(std::llround(v * scale), -int64_t(scale), int64_t(scale) - 1);
      if (f.bits == 8) {
        // 8-bit WAV samples are unsigned, so silence is 128 and the range -128..127 becomes
        // 0..255.
        b.push_back(uint8_t(q + 128));
      } else {
        for (int i = 0; i < f.bits / 8; ++i) b.push_back(uint8_t(uint64_t(q) >> (8 * i)));
      }
    }
  }
  return b;
}

inline std::vector<unsigned char> FmtChunk(const WavFormat& f) {
  std::vector<unsigned char> b;
  PutTag(b, "fmt ");
  // The size leaves out the tag and the size field itself. The longer form adds a 2-byte extension
  // size and 22 bytes of extension to the basic 16.
  Put32(b, f.extensible ? 40 : 16);
  Put16(b, f.extensible ? 0xFFFE : f.code);
  Put16(b, uint32_t(f.channels));
  Put32(b, uint32_t(f.rate));
  // Bytes per second, then bytes per frame: 16-bit stereo at 48000 Hz gives 192000 and 4.
  Put32(b, uint32_t(f.rate * f.channels * f.bits / 8));
  Put16(b, uint32_t(f.channels * f.bits / 8));
  Put16(b, uint32_t(f.bits));
  if (f.extensible) {
    Put16(b, 22);                       // extension size
    Put16(b, uint32_t(f.bits));         // valid bits
    Put32(b, f.channels == 2 ? 3 : 4);  // speaker mask
    Put16(b, f.code);                   // sub-format GUID, first two bytes
    const unsigned char rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), rest, rest + 14);
  }
  return b;
}

inline std::vector<unsigned char> Chunk(const char* tag, const std::vector<unsigned char>& body) {
  std::vector<unsigned char> b;
  PutTag(b, tag);
  Put32(b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // Chunks start at even offsets, so an odd body gets a zero byte that the size does not count: 3
  // bytes are stored as size 3 and take up 4.
  if (body.size() & 1) b.push_back(0);
  return b;
}

// A RIFF/WAVE file made of the given chunks, in order.
inline std::vector<unsigned char> Riff(const std::vector<std::vector<unsigned char>>& chunks) {
  std::vector<unsigned char> body;
  PutTag(body, "WAVE");
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<unsigned char> b;
  PutTag(b, "RIFF");
  // Counts everything after this field, the WAVE tag included, so it is 8 less than the file's
  // length.
  Put32(b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

inline std::vector<unsigned char> MakeWav(const WavFormat& f, const std::vector<double>& samples) {
  return Riff({FmtChunk(f), Chunk("data", EncodeSamples(f, samples))});
}

inline std::vector<double> Sine(double freq, double amplitude, int rate, double seconds) {
  std::vector<double> s(size_t(std::llround(rate * seconds)));
  for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2 * std::numbers::pi * freq * double(i) / rate);
  return s;
}

// Fundamental frequency from sign changes of a mono signal between two times (seconds).
inline double MeasureFrequency(const std::vector<float>& s, double from, double to, int rate = 48000) {
  // `from` must lie before both `to` and the end of the signal, because the window's length is the
  // divisor below.
  const size_t a = size_t(from * rate), b = std::min(s.size(), size_t(to * rate));
  int changes = 0;
  for (size_t i = a + 1; i < b; ++i) changes += (s[i - 1] < 0) != (s[i] < 0);
  // A cycle has two sign changes, so 880 of them in one second mean 440 Hz.
  return changes / 2.0 / (double(b - a) / rate);
}

inline float PeakBetween(const std::vector<float>& s, double from, double to, int channels = 1, int channel = 0,
                         int rate = 48000) {
  float p = 0;
  // Times are turned into frames, not samples: in stereo, frame 10 of channel 1 is sample 21. An
  // empty window gives 0.
  const size_t a = size_t(from * rate), b = std::min(s.size() / channels, size_t(to * rate));
  for (size_t i = a; i < b; ++i) p = std::max(p, std::abs(s[i * channels + channel]));
  return p;
}

// Power near `freq`, averaged over short windowed blocks so that noise gives a steady
// figure (one long transform of noise scatters wildly from bin to bin).
inline double BandPower(const std::vector<float>& s, double freq, int rate = 48000) {
  const size_t block = 480;
  double total = 0;
  int blocks = 0;
  // A tail shorter than a block is left out, so fewer than 480 samples give 0.
  for (size_t at = 0; at + block <= s.size(); at += block, ++blocks) {
    double re = 0, im = 0;
    for (size_t i = 0; i < block; ++i) {
      // The Hann window fades each block's edges, which limits leakage from frequencies that do
      // not fit a whole number of cycles.
      const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(block - 1));
      const double a = 2 * std::numbers::pi * freq * double(i) / rate;
      re += hann * s[at + i] * std::cos(a);
      im += hann * s[at + i] * std::sin(a);
    }
    // Summing both squares makes the result independent of phase, so the angle can restart at 0 in
    // each block.
    total += re * re + im * im;
  }
  return blocks ? total / blocks : 0;
}

inline double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  // An empty signal counts as silence, which avoids dividing by zero.
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

}  // namespace cr::test
