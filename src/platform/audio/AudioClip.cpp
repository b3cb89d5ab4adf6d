/*
 * Loads sounds from files or recipes into one in-memory form. Load picks the reader by extension,
 * and each reader ends in the main constructor, which checks the layout and converts the rate.
 * Failures to open a file, parse its JSON or accept its layout surface as AudioError with the path
 * or clip name.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioError.h"
#include "platform/audio/Resample.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/WavReader.h"
#include "platform/core/Files.h"
#include "platform/core/JsonText.h"

namespace cr {
namespace {

// A WAV of a minute of 48 kHz stereo 32-bit float is 23 MiB; no game sound is that long.
constexpr size_t MaxSoundFileBytes = size_t(32) << 20;

std::string ReadFile(const std::string& path) {
  FileText file = ReadRegularFile(path, MaxSoundFileBytes);
  if (!file.ok()) throw AudioError(path, "cannot open file: " + file.error);
  return std::move(file.text);
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), channels_(channels) {
  // Must come first, since the next check divides by the channel count. That one then refuses half
  // frames, such as 7 samples in stereo.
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
  // The clip is named after the file without folder or extension, so "sfx/horn.wav" becomes
  // "horn"; a recipe carries its own name instead.
  return AudioClip(std::filesystem::path(path).stem().string(), wav.channels, std::move(wav.samples),
                   wav.sampleRate);
}

AudioClip AudioClip::FromRecipe(const nlohmann::json& recipe, const std::string& nameForErrors) {
  const SoundRecipe r = SoundRecipe::Parse(recipe, nameForErrors);
  // No rate is passed, so the rendered samples are taken as mono at AudioSampleRate and are not
  // resampled.
  return AudioClip(r.name, 1, SoundCache::Render(r, recipe));
}

AudioClip AudioClip::LoadRecipe(const std::string& path) {
  const std::string text = ReadFile(path);
  nlohmann::json recipe;
  try {
    recipe = ParseJsonText(text);
  } catch (const JsonTextError& e) {
    throw AudioError(path, e.what());
  }
  return FromRecipe(recipe, path);
}

AudioClip AudioClip::Load(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // Lower-casing lets "HORN.WAV" load. The unsigned char matters, as std::tolower is undefined for
  // negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".wav") return LoadWav(path);
  if (ext == ".json") return LoadRecipe(path);
  throw AudioError(path, "not a sound file (expected .wav or .sound.json)");
}

// The largest distance from zero on either side: -0.8 and 0.5 give 0.8, and an empty clip gives 0.
float AudioClip::Peak() const {
  float peak = 0;
  for (float s : samples_) peak = std::max(peak, std::abs(s));
  return peak;
}

}  // namespace cr
