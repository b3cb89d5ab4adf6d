#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioError.h"
#include "platform/audio/Resample.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/WavReader.h"

namespace cr {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AudioError(path, "cannot open file");
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) throw AudioError(path, "cannot read file");
  return std::move(s).str();
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), channels_(channels) {
  if (channels != 1 && channels != 2)
    throw AudioError(name_, std::to_string(channels) + " channels; a clip is mono or stereo");
  if (samples.size() % size_t(channels) != 0)
    throw AudioError(name_, "sample count " + std::to_string(samples.size()) + " is not whole frames");
  if (sampleRate <= 0) throw AudioError(name_, "sample rate must be positive");
  samples_ = sampleRate == AudioSampleRate ? std::move(samples)
                                           : Resample(samples, channels, sampleRate, AudioSampleRate);
}

AudioClip AudioClip::LoadWav(const std::string& path) {
  const std::string bytes = ReadFile(path);
  WavData wav = DecodeWav(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), path);
  return AudioClip(std::filesystem::path(path).stem().string(), wav.channels, std::move(wav.samples),
                   wav.sampleRate);
}

AudioClip AudioClip::FromRecipe(const nlohmann::json& recipe, const std::string& nameForErrors) {
  const SoundRecipe r = SoundRecipe::Parse(recipe, nameForErrors);
  return AudioClip(r.name, 1, SoundCache::Render(r, recipe));
}

AudioClip AudioClip::LoadRecipe(const std::string& path) {
  const std::string text = ReadFile(path);
  nlohmann::json recipe;
  try {
    recipe = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw AudioError(path, std::string("not valid JSON: ") + e.what());
  }
  return FromRecipe(recipe, path);
}

AudioClip AudioClip::Load(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".wav") return LoadWav(path);
  if (ext == ".json") return LoadRecipe(path);
  throw AudioError(path, "not a sound file (expected .wav or .sound.json)");
}

float AudioClip::Peak() const {
  float peak = 0;
  for (float s : samples_) peak = std::max(peak, std::abs(s));
  return peak;
}

}  // namespace cr
