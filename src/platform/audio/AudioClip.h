// AudioClip: a sound held in memory as float samples at the mixer's rate (48000 Hz), mono
// or stereo, loaded from a WAV file or synthesised from a sound recipe (.sound.json).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace cr {

// Every clip is stored at this rate, so the mixer never converts rates while playing.
inline constexpr int AudioSampleRate = 48000;

class AudioClip {
 public:
  AudioClip() = default;
  // Interleaved samples (one or two channels) recorded at `sampleRate`; another rate is
  // resampled to AudioSampleRate here. Throws AudioError on a bad channel count.
  AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate = AudioSampleRate);

  // PCM 8/16/24/32-bit integer or 32/64-bit float WAV, mono or stereo, any rate.
  static AudioClip LoadWav(const std::string& path);
  // A synthesis recipe (see SoundRecipe.h); `nameForErrors` is the file it came from.
  static AudioClip FromRecipe(const nlohmann::json& recipe, const std::string& nameForErrors);
  static AudioClip LoadRecipe(const std::string& path);
  // Picks the loader by extension: ".wav" or ".json".
  static AudioClip Load(const std::string& path);
  // As an asset named by a scene or template field (shared, cached by path).
  static std::shared_ptr<const AudioClip> LoadFromFile(const std::string& path) {
    return std::make_shared<const AudioClip>(Load(path));
  }

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int Frames() const { return channels_ ? int(samples_.size()) / channels_ : 0; }
  double Length() const { return double(Frames()) / AudioSampleRate; }
  // Interleaved: frame f, channel c is at f * Channels() + c.
  const std::vector<float>& Samples() const { return samples_; }
  float Sample(int frame, int channel) const { return samples_[size_t(frame) * channels_ + channel]; }
  float Peak() const;

 private:
  std::string name_;
  int channels_ = 1;
  std::vector<float> samples_;
};

// Clips are shared, immutable, between the asset cache and every voice playing them.
using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace cr
