// Mixer: the game's own mixer. Voices play clips with volume, pitch (by resampling) and
// loop under a master volume, rendered to interleaved stereo float for the audio device,
// or advanced by the frame clock when there is no device, so that playing, stopping and
// IsPlaying behave the same either way.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Event.h"

namespace cr {

namespace detail {
struct MixerCore;
}

// One per engine. Everything but Mix is for the game thread; Mix may run on the audio
// device's thread at the same time. Voices that outlive their mixer go quiet.
class Mixer {
 public:
  explicit Mixer(int outputRate = AudioSampleRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int OutputRate() const;

  // The global output volume (0..1) that scales every voice.
  void SetMasterVolume(float volume);
  float MasterVolume() const;

  AudioVoice CreateVoice(VoiceSettings settings = {});
  // Fire and forget: plays `clip` once on a voice of its own.
  void PlayOneShot(ClipPtr clip, float volume = 1, float pitch = 1);
  void StopAll();
  // Voices and one-shots playing now.
  int PlayingCount() const;

  // Renders `frames` frames of interleaved stereo into `out` (overwriting it), moving
  // every voice on. Output is limited to -1..1.
  void Mix(float* out, int frames);

  // With no audio device (the default until a backend opens one) the frame loop's
  // Update moves voices on by the elapsed time instead of Mix.
  void SetNullDevice(bool nullDevice);
  bool IsNullDevice() const;
  void Update(double seconds);
  // Moves every voice on by `seconds` of output without rendering.
  void Advance(double seconds);

  // Raised with the clip's name whenever a voice or one-shot starts playing, so test
  // harnesses can record the sounds a scene made.
  Event<const std::string&>& Played();

 private:
  friend class AudioVoice;
  std::shared_ptr<detail::MixerCore> core_;
};

}  // namespace cr
