// The voice state a Mixer shares with its AudioVoices and the audio thread. Internal to
// the audio folder: game code uses Mixer and AudioVoice.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"

namespace cr::detail {

inline constexpr float MaxPitch = 16;

// NaN fails every comparison, so it lands on the low end instead of reaching the mixer.
inline float ClampOrZero(float v, float max) { return v >= 0 ? std::min(v, max) : 0.0f; }

struct VoiceSlot {
  ClipPtr clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool inUse = false;    // held by an AudioVoice or a one-shot
  bool oneShot = false;  // freed as soon as it stops
  bool playing = false;
  double position = 0;  // in clip frames
  uint32_t generation = 0;
  // The voice that started this one-shot, stopped with it.
  int owner = -1;
  uint32_t ownerGeneration = 0;
};

struct MixerCore {
  explicit MixerCore(int rate) : outputRate(rate), step(double(AudioSampleRate) / rate) {}

  const int outputRate;
  const double step;  // clip frames per output frame at pitch 1

  // Guards everything below. The audio thread holds it while it renders one voice, the
  // game thread while it changes one, so neither waits long for the other.
  mutable std::mutex mutex;
  std::vector<VoiceSlot> slots;
  float masterVolume = 1;

  // Game thread only.
  bool nullDevice = true;
  Event<const std::string&> played;

  // With the lock held. A freed slot keeps its clip until it is reused: the audio thread
  // frees slots, and releasing the last reference to a clip there would free memory on it.
  int Acquire() {
    for (size_t i = 0; i < slots.size(); ++i) {
      if (!slots[i].inUse) return Claim(int(i));
    }
    slots.emplace_back();
    return Claim(int(slots.size()) - 1);
  }

  static void Finish(VoiceSlot& s) {
    s.playing = false;
    s.position = 0;
    if (s.oneShot) Free(s);
  }
  static void Free(VoiceSlot& s) {
    s.inUse = false;
    s.playing = false;
    s.oneShot = false;
    s.owner = -1;
    ++s.generation;
  }

  // With the lock held. Returns the clip the slot held before, for the caller to release
  // after unlocking.
  ClipPtr StartOneShot(ClipPtr clip, float volume, float pitch, int owner, uint32_t ownerGeneration) {
    VoiceSlot& s = slots[size_t(Acquire())];
    ClipPtr old = std::exchange(s.clip, std::move(clip));
    s.volume = volume;
    s.pitch = pitch;
    s.oneShot = true;
    s.owner = owner;
    s.ownerGeneration = ownerGeneration;
    s.playing = true;
    return old;
  }

  void StopOwnedBy(int owner, uint32_t generation) {
    for (VoiceSlot& s : slots) {
      if (s.inUse && s.oneShot && s.owner == owner && s.ownerGeneration == generation) Free(s);
    }
  }

 private:
  int Claim(int index) {
    VoiceSlot& s = slots[size_t(index)];
    const uint32_t generation = s.generation;
    ClipPtr keep = std::move(s.clip);  // freed by the caller's swap, outside the audio thread
    s = VoiceSlot{};
    s.clip = std::move(keep);
    s.generation = generation + 1;
    s.inUse = true;
    return index;
  }
};

}  // namespace cr::detail
